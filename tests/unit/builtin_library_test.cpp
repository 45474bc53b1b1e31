// Where libraries are linked into the program (the web build), OpenLibrary
// finds them in a table by name, and refuses them as it refuses a module
// from a folder: another library, one too old, one without operations.
#include <gtest/gtest.h>

#include "platform/libraries/builtin_libraries.h"
#include "platform/tinygl/tinygl.h"

namespace {

// The tests supply the table of linked-in libraries themselves and ask OpenLibrary for its rows by
// name. The headers other than current are each wrong in one respect, and every refusal is read
// back through lastLibrarySearch, which describes the latest search.
const int table = 1;  // any operations: OpenLibrary looks only at the header
constexpr LibraryHeader current = {libraryMagic, tinyglLibraryName, tinyglInterfaceVersion, &table};
constexpr LibraryHeader old = {libraryMagic, "old.library", tinyglInterfaceVersion - 1, &table};
// Listed below as pretender.library: the row is found by that name, but the header gives another,
// and the two must agree.
constexpr LibraryHeader impostor = {libraryMagic, "another.library", tinyglInterfaceVersion, &table};
constexpr LibraryHeader hollow = {libraryMagic, "hollow.library", tinyglInterfaceVersion, nullptr};
constexpr LibraryHeader foreign = {0x12345678, "foreign.library", tinyglInterfaceVersion, &table};

const LibraryHeader* currentEntry() { return &current; }
const LibraryHeader* oldEntry() { return &old; }
const LibraryHeader* impostorEntry() { return &impostor; }
const LibraryHeader* hollowEntry() { return &hollow; }
const LibraryHeader* foreignEntry() { return &foreign; }

}  // namespace

// Outside the unnamed namespace, so that OpenLibrary can link to it from its own source file.
const BuiltinLibrary builtinLibraries[] = {{tinyglLibraryName, &currentEntry},   {"old.library", &oldEntry},
                                           {"pretender.library", &impostorEntry}, {"hollow.library", &hollowEntry},
                                           {"foreign.library", &foreignEntry}};
// Must follow the table: a smaller number hides the last rows, a larger one reads past the end.
const int builtinLibraryCount = 5;

namespace {

TEST(BuiltinLibrary, OpensTheLibraryOfItsNameAndVersion) {
  Library* library = OpenLibrary(tinyglLibraryName, tinyglInterfaceVersion);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->header, &current);
  // No module was loaded from a file, so there is no handle to close.
  EXPECT_EQ(library->moduleHandle, nullptr);
  EXPECT_EQ(lastLibrarySearch().reason, "");
  CloseLibrary(library);
}

TEST(BuiltinLibrary, RefusesWhatTheDesktopRefuses) {
  struct Refusal {
    const char* name;
    int version;
    const char* reason;
  };
  // A name not in the table gives no reason, since nothing was found to be at fault. The last row
  // asks a good library of version 50 for 51, so "too old" is measured against the version asked
  // for.
  const Refusal refusals[] = {{"missing.library", tinyglInterfaceVersion, ""},
                              {"old.library", tinyglInterfaceVersion, "too old: version 49"},
                              {"pretender.library", tinyglInterfaceVersion, "another library"},
                              {"hollow.library", tinyglInterfaceVersion, "a library without operations"},
                              {"foreign.library", tinyglInterfaceVersion, "not a library"},
                              {tinyglLibraryName, tinyglInterfaceVersion + 1, "too old: version 50"}};
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    EXPECT_EQ(OpenLibrary(refusal.name, refusal.version), nullptr);
    EXPECT_EQ(lastLibrarySearch().reason, refusal.reason);
    EXPECT_EQ(lastLibrarySearch().folders, "the program's built-in libraries");
  }
}

}  // namespace
