// Everything users read that lists the solids lists every solid of the
// solid table, by its key and its name, in the table's order. The build
// makes the manual page and the desktop entry from the table; the README,
// the package's description and the usage text are written by hand, and a
// solid added to the table and not to them fails here, with what to write.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/solid_table.h"
#include "harness/files.h"
#include "tests/unit/expected_solids.h"
#include "tests/usage_text.h"

namespace {

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string nameOf(int solid) { return lowerCase(expectedSolid(solid).name); }

// "1 2 3" for three solids.
std::string keys() {
  std::string text;
  for (int i = 1; i <= solidCount; ++i) text += (i > 1 ? " " : "") + std::to_string(i);
  return text;
}

std::string keyRange() { return "1 to " + std::to_string(solidCount); }

// "a, b or c".
std::string names(const std::string& lastJoin) {
  std::string text;
  for (int i = 1; i <= solidCount; ++i) text += (i == 1 ? "" : i == solidCount ? lastJoin : ", ") + nameOf(i);
  return text;
}

// A Debian control file's fields with their continuation lines joined.
std::string unfolded(std::string text) {
  for (std::size_t at = text.find("\n "); at != std::string::npos; at = text.find("\n ", at)) text.replace(at, 2, " ");
  return text;
}

TEST(SolidListings, ExpectationsCoverTheWholeTable) {
  EXPECT_EQ(static_cast<int>(expectedSolids().size()), solidCount)
      << "tests/unit/expected_solids.h describes every solid of app/solid_table.cpp";
}

// The lists say "1 to N", and the web page's toolbar goes in key order.
TEST(SolidListings, TheKeysAreTheDigitsFromOneInTheTablesOrder) {
  ASSERT_LE(solidCount, 9) << "one digit key for each solid";
  for (int i = 0; i < solidCount; ++i)
    EXPECT_EQ(solidTable[i].key, '1' + i) << solidTable[i].name << " in entry " << i << " of app/solid_table.cpp";
}

// The usage text stays as it is; each solid it names is the table's.
TEST(SolidListings, TheUsageTextNamesEachSolidByTheTablesNameForIt) {
  int named = 0;
  for (int i = 0; i < solidCount; ++i) {
    const std::string line = std::string("  [") + solidTable[i].key + "]    - ";
    const std::size_t at = usageText.find(line);
    if (at == std::string::npos) continue;
    ++named;
    const std::size_t name = at + line.size();
    EXPECT_EQ(usageText.substr(name, usageText.find('\n', name) - name), solidTable[i].name);
  }
  EXPECT_EQ(named, 5) << "the usage text names the first five solids";
}

TEST(SolidListings, TheManualPageNamesEverySolidKey) {
  const std::string page = readFile(PLENARA_MANUAL_PAGE);
  const std::string list = ".SH KEYS\n.TP\n.B " + keys() + "\nShow the " + names(" or ") + ".\n";
  EXPECT_NE(page.find(list), std::string::npos) << PLENARA_MANUAL_PAGE " should hold:\n" << list;
}

TEST(SolidListings, TheDesktopEntryNamesTheSolidKeysAndHasTheirNamesAmongItsKeywords) {
  const std::string entry = readFile(PLENARA_DESKTOP_ENTRY);
  const std::string keysSaid = "keys " + keyRange() + " choose one";
  EXPECT_NE(entry.find(keysSaid), std::string::npos) << PLENARA_DESKTOP_ENTRY " should say: " << keysSaid;
  const std::size_t keywords = entry.find("\nKeywords=");
  ASSERT_NE(keywords, std::string::npos);
  const std::string line = entry.substr(keywords, entry.find('\n', keywords + 1) - keywords);
  for (int solid = 1; solid <= solidCount; ++solid) {
    std::string word;
    for (char c : nameOf(solid) + " ") {
      if (std::isalnum(static_cast<unsigned char>(c))) {
        word += c;
      } else if (!word.empty()) {
        EXPECT_NE(line.find(";" + word + ";"), std::string::npos) << word << " among " << line;
        word.clear();
      }
    }
  }
}

TEST(SolidListings, TheReadmesKeyTableHasARowForEverySolid) {
  const std::string readme = readFile(PLENARA_README);
  std::string rows = "| key | what it does |\n|---|---|\n";
  for (int solid = 1; solid <= solidCount; ++solid) rows += "| " + std::to_string(solid) + " | " + nameOf(solid) + " |\n";
  rows += "| SPACE |";
  EXPECT_NE(readme.find(rows), std::string::npos) << "README.md's table under \"## Keys\" should begin:\n" << rows;
}

TEST(SolidListings, ThePackagesDescriptionNamesEverySolidAndItsKeys) {
  const std::string control = unfolded(readFile(PLENARA_DEBIAN_CONTROL));
  for (const std::string& words : {"shows a " + names(" or ") + ".", "Keys " + keyRange() + " choose the solid"})
    EXPECT_NE(control.find(words), std::string::npos) << "debian/control's description should say: " << words;
}

}  // namespace
