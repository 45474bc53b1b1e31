// The character codes the keyboard callback takes, from what a key typed:
// an unsigned byte, the character's code in Latin-1. Printable characters
// (32 to 126, 160 to 255) are themselves, '1' is 49 and SPACE 32; RETURN is
// 13, ESC 27, BACKSPACE 8, TAB 9 and DELETE 127, the codes their keys type.
// A key that types no character, or one beyond Latin-1, gives none.
#pragma once

// The code for `utf8`, the text one key press typed, as a window system's
// keyboard library or a browser gives it; -1 for none.
int keyByteOfText(const char* utf8);
// The same for a character given by its number (a code point).
int keyByteOfCharacter(unsigned int codePoint);
