// What users read about the keys lists every solid of the solid table, in
// its order: the manual page and the desktop entry. A solid added to the
// table and not to them fails here.
#include <gtest/gtest.h>

#include <string>

#include "app/solid_table.h"
#include "harness/files.h"
#include "tests/unit/expected_solids.h"

namespace {

// "1 2 3" for three solids.
std::string digits(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? " " : "") + std::to_string(i);
  return text;
}

// "a, b or c".
std::string names(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += std::string(i == 1 ? "" : i == count ? " or " : ", ") + expectedSolid(i).name;
  return text;
}

TEST(SolidListings, ExpectationsCoverTheWholeTable) {
  EXPECT_EQ(static_cast<int>(expectedSolids().size()), solidCount)
      << "tests/unit/expected_solids.h describes every solid of app/solid_table.cpp";
}

TEST(SolidListings, TheManualPageNamesEverySolidKey) {
  const std::string page = readFile(PLENARA_MANUAL_PAGE);
  const std::string keys = ".SH KEYS\n.TP\n.B " + digits(solidCount) + "\nShow the " + names(solidCount) + ".\n";
  EXPECT_NE(page.find(keys), std::string::npos) << "data/plenara.1 should hold:\n" << keys;
}

TEST(SolidListings, TheDesktopEntryNamesTheSolidKeys) {
  const std::string entry = readFile(PLENARA_DESKTOP_ENTRY);
  const std::string keys = "keys 1 to " + std::to_string(solidCount) + " choose one";
  EXPECT_NE(entry.find(keys), std::string::npos) << "data/plenara.desktop should say: " << keys;
}

}  // namespace
