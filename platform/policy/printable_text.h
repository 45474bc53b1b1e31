// Outside input (a display's name, a path, an environment variable, the
// words of a server or of a library below) shown in a line of the
// program's: each control character escaped, so that the line stays one
// line and a terminal shows the text rather than obeying it.
#pragma once

#include <string>
#include <string_view>

// `text` with newline, carriage return and tab shown as \n, \r and \t, and
// every other control character (C0, DEL, and C1 as UTF-8 gives it) as \xHH,
// byte by byte. Everything else, backslashes and UTF-8 among it, is kept as
// it is.
std::string printableText(std::string_view text);
