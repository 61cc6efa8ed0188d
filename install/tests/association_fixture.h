// Test support of the association tool: the two tool sets' viewers and
// icons, a viewer put in place, the association as a set's set-up leaves
// it, and the classes root's default values read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/testing/platform_fixture.h"
#include "platform/text/text_encoding.h"

namespace install::testing {

inline const std::string kGenericViewer = "C:\\Program Files\\Quorvex\\PX-Tools\\PXQuick.exe";
inline const std::string kGenericIcon = "C:\\Program Files\\Quorvex\\PX-Tools\\File_Viewer.ico";
inline const std::string kPx315Viewer = "C:\\Program Files\\Quorvex\\PX-315 Tools\\PXQuick.exe";
inline const std::string kPx315Icon = "C:\\Program Files\\Quorvex\\PX-315 Tools\\File_Viewer.ico";
inline const std::string kCommandKey = "VLPFile\\shell\\open\\command";

class AssociationTest : public platform::testing::PlatformTest {
 protected:
  static void InstallViewer(const std::string& path, bool asFolder = false) {
    if (asFolder) {
      ASSERT_TRUE(platform::CreateFolders(path));
      return;
    }
    ASSERT_TRUE(platform::CreateFolders(path.substr(0, path.rfind('\\'))));
    const std::vector<std::uint8_t> bytes{'M', 'Z'};
    ASSERT_TRUE(platform::WriteWholeFile(path, bytes));
  }
  static void SetDefault(const std::string& key, const std::string& text) {
    ASSERT_EQ(platform::SetRegistryText(platform::RegistryRoot::ClassesRoot, key, "", *platform::Utf8ToUtf16(text)),
              platform::RegistryStatus::Ok);
  }
  // The association as a tool set's own set-up leaves it.
  static void RegisterAsToolSet(const std::string& viewer, const std::string& icon) {
    SetDefault(".vlp", "VLPFile");
    SetDefault(kCommandKey, "\"" + viewer + "\" \"%1\"");
    SetDefault("VLPFile\\DefaultIcon", icon);
  }
  static std::optional<std::string> Default(const std::string& key) {
    std::u16string text;
    if (platform::QueryRegistryText(platform::RegistryRoot::ClassesRoot, key, "", text) != platform::RegistryStatus::Ok)
      return std::nullopt;
    return platform::Utf16ToUtf8(text);
  }
  static bool KeyExists(const std::string& key) {
    return platform::OpenRegistryKey(platform::RegistryRoot::ClassesRoot, key) == platform::RegistryStatus::Ok;
  }
};

}  // namespace install::testing
