// A GL library that takes every call and does nothing with it: for measuring
// the program's own work, and for following its clock over millions of
// frames, without a GL behind it.
#pragma once

struct Library;

Library* doNothingLibrary();
