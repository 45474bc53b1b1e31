// Windows programs run from the Linux tests under Wine, in the session
// tests/windows/wine_session.sh made for the run: its prefix, made once,
// and Wine's own lines kept off standard error. Each test gives the
// programs its own X display.
#pragma once

#include <string>
#include <vector>

// Whether the tests run in such a session.
bool inWineSession();
// What a Windows program needs of the session in its environment, then `more`.
std::vector<std::string> wineEnvironment(std::vector<std::string> more = {});
// The command that runs the Windows program at `path` (a Linux path) under Wine.
std::vector<std::string> underWine(const std::string& path, const std::vector<std::string>& arguments = {});
// A fresh folder on the prefix's drive C:, removed when the process ends.
// The program takes its library only from folders that no one else may
// change, and under Wine /tmp is one that everyone may: drive C: is the
// prefix's own.
std::string makeWineFolder(const std::string& name);
// The Windows path of a Linux path, through Wine's drive Z:, which is /.
std::string windowsPathOf(const std::string& path);
// Types the key named `key` (an X keysym's name, "shift+a" with SHIFT)
// into `window` of the X display `display` with xdotool, as an event sent
// to the window: under Wine without a window manager, keys reach the
// window only so, or with the pointer inside it.
void sendKeyWithXdotool(const std::string& display, unsigned long window, const std::string& key);
// Windows' line ends, CR LF, for the lines of `text`: what a Windows
// program writes to a text stream.
std::string withWindowsLineEnds(const std::string& text);
