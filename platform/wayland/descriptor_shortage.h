// Running out of descriptors shows in the libraries below as failures about
// something else: EGL finds no Wayland platform where it cannot open its
// drivers, libwayland fails the connection where it cannot take a copy of
// one it sends. These name the real cause.
#pragma once

#include <string>

namespace wayland {

// Whether the process can open no descriptor more: a file that cannot be
// opened for that reason (EMFILE).
bool descriptorsRunOut();
// "too many open files (the limit is N)", N the process's limit.
std::string tooManyOpenFiles();

}  // namespace wayland
