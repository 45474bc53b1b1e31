// The program's resources, read as Windows reads them: its version, which
// Explorer shows in the file's properties, its icon in every size of the
// project's icons, and its manifest, which makes it aware of each
// monitor's DPI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows_api.h"
#include "tests/windows/windows_process.h"

namespace {

// The program's file, its resources readable and none of its code run.
class ProgramResources : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(image, nullptr) << GetLastError(); }
  void TearDown() override {
    if (image != nullptr) FreeLibrary(image);
  }

  std::string resource(LPCWSTR type, int id) const {
    const HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(image, found);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    return bytes != nullptr ? std::string(bytes, SizeofResource(image, found)) : std::string();
  }

  std::wstring path = buildFile(PLENARA_PROGRAM);
  HMODULE image = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
};

TEST_F(ProgramResources, SayTheProgramsVersion) {
  DWORD ignored = 0;
  std::vector<char> information(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  ASSERT_FALSE(information.empty());
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(information.size()), information.data()));
  const auto text = [&](const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    return VerQueryValueW(information.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) && length > 0
               ? narrow(std::wstring(value, length - 1))
               : std::string();
  };
  EXPECT_EQ(text(L"FileVersion"), PLENARA_VERSION);
  EXPECT_EQ(text(L"ProductVersion"), PLENARA_VERSION);
  EXPECT_EQ(text(L"ProductName"), "Plenara");
  EXPECT_EQ(text(L"OriginalFilename"), "plenara.exe");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(information.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const std::string version = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(version, PLENARA_VERSION);
}

// The icon group's directory: each icon's width (0 is 256) and bits.
TEST_F(ProgramResources, HoldTheIconInEachSizeOfTheProjectsIcons) {
  const std::string group = resource(MAKEINTRESOURCEW(14), 1);  // RT_GROUP_ICON
  ASSERT_GE(group.size(), 6u);
  const auto count = static_cast<std::size_t>(static_cast<unsigned char>(group[4]));
  ASSERT_EQ(group.size(), 6 + 14 * count);
  std::vector<int> sides;
  for (std::size_t i = 0; i < count; ++i) {
    const auto* entry = reinterpret_cast<const unsigned char*>(group.data() + 6 + 14 * i);
    sides.push_back(entry[0] == 0 ? 256 : entry[0]);
    EXPECT_EQ(entry[0], entry[1]) << "a square icon";
    EXPECT_EQ(entry[6], 32) << "with its transparency";
  }
  EXPECT_EQ(sides, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
  for (int side : {16, 32, 48, 256}) {
    const auto icon = static_cast<HICON>(LoadImageW(image, MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0));
    EXPECT_NE(icon, nullptr) << side;
    if (icon != nullptr) DestroyIcon(icon);
  }
}

TEST_F(ProgramResources, AskForEachMonitorsDpiAndTheUsersRights) {
  const std::string manifest = resource(MAKEINTRESOURCEW(24), 1);  // RT_MANIFEST
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
}

}  // namespace
