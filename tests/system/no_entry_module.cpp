// A loadable module that is not a library: it lacks the entry point.
extern "C" [[gnu::visibility("default")]] int somethingElse() { return 42; }
