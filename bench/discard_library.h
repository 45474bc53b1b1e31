// A GL library that takes every call and does nothing with it, to measure
// the program's own work without a GL behind it.
#pragma once

struct Library;

Library* discardingLibrary();
