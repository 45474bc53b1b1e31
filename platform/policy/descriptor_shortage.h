// Running out of descriptors shows in the libraries below a backend as
// failures about something else: Xlib and Mesa fail to connect or to make
// a context, EGL finds no Wayland platform where it cannot open its
// drivers, libwayland fails the connection where it cannot take a copy of
// one it sends. These name the real cause, as the contract's line has it.
#pragma once

#include <string>

// Whether the process can open no descriptor more: a file that cannot be
// opened for that reason (EMFILE).
bool descriptorsRunOut();
// "too many open files (the limit is N)", N the process's limit.
std::string tooManyOpenFiles();
// The same where descriptors have run out, or empty.
std::string descriptorShortage();
