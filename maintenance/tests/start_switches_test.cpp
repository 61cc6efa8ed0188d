// The start-up switches: demo mode, language and service mode from the
// program's file name, the command line and the installer's setting.
#include "app/start_switches.h"

#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "platform/testing/platform_fixture.h"

namespace maint {
namespace {

constexpr const char* kToolsKey = "SOFTWARE\\Quorvex\\PX-315 Tools";

class StartSwitchesTest : public platform::testing::PlatformTest {
 protected:
  void SetSetupLanguage(std::uint32_t id) {
    ASSERT_EQ(platform::SetRegistryDword(platform::RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", id),
              platform::RegistryStatus::Ok);
  }
};

TEST_F(StartSwitchesTest, TheFileNameAndTheCommandLineDecide) {
  SetSetupLanguage(1041);
  const struct {
    const char* path;
    const char* commandLine;
    bool demo;
    bool service;
    std::uint16_t language;
  } cases[] = {
      // A tag in the name wins over the installer's language.
      {"C:\\Program Files\\Quorvex\\PX-315Maintenance_ger.exe", "", false, false, 1031},
      // The order of the tags decides, not their place in the name.
      {"C:\\Tools\\PX-315Maintenance_jpn_eng.exe", "", false, false, 1033},
      {"C:\\Tools\\PX-315Maintenance_ita_spa.exe", "", false, false, 3082},
      {"C:\\Tools\\PX-315Maintenance_fre.exe", "", false, false, 1036},
      // No tag: the installer's language.
      {"C:\\Tools\\PX-315Maintenance.exe", "", false, false, 1041},
      // Folders do not count...
      {"C:\\demo\\engineering\\PX-315Maintenance.exe", "", false, false, 1041},
      {"/opt/demo/engine/PX-315Maintenance", "", false, false, 1041},
      // ...unless the only separator is the first character.
      {"\\demo_eng_PX-315Maintenance.exe", "", true, false, 1033},
      // Demo from the name in any case, or "-demo" anywhere on the command
      // line in any case, inside a longer word too.
      {"C:\\Tools\\PX-315Maintenance_Demo.exe", "", true, false, 1041},
      {"C:\\Tools\\PX-315Maintenance.exe", "-DEMO", true, false, 1041},
      {"C:\\Tools\\PX-315Maintenance.exe", "  /x  -Demo  ", true, false, 1041},
      {"C:\\Tools\\PX-315Maintenance.exe", "--demo", true, false, 1041},
      {"C:\\Tools\\PX-315Maintenance.exe", "-demonstration", true, false, 1041},
      {"C:\\Tools\\PX-315Maintenance.exe", "x-demox", true, false, 1041},
      {"C:\\Tools\\PX-315Maintenance.exe", "demo", false, false, 1041},
      {"C:\\Tools\\PX-315Maintenance.exe", "- demo /demo", false, false, 1041},
      // The service word, lower-cased first.
      {"C:\\Tools\\PX-315Maintenance_TOLVERAB.exe", "", false, true, 1041},
      {"C:\\Tools\\PX-315Maintenance_tolvera.exe", "", false, false, 1041},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " | " + c.commandLine);
    const StartSwitches s = ReadStartSwitches(c.path, c.commandLine);
    EXPECT_EQ(s.demo, c.demo);
    EXPECT_EQ(s.service, c.service);
    EXPECT_EQ(s.language, c.language);
  }
}

TEST_F(StartSwitchesTest, TheInstallersLanguageCountsOnlyAsANumberItKnows) {
  const struct {
    std::uint32_t setting;
    std::uint16_t language;
  } cases[] = {{7, 1031},  {1031, 1031}, {10, 3082}, {1034, 3082}, {12, 1036}, {1036, 1036}, {16, 1040},
               {1040, 1040}, {17, 1041}, {1041, 1041}, {9, 1033}, {1033, 1033}, {3082, 1033}, {0, 1033}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    SetSetupLanguage(c.setting);
    EXPECT_EQ(GetSetupLangId(), c.language);
  }
}

TEST_F(StartSwitchesTest, ASettingStoredAsTextOrMissingGivesEnglish) {
  EXPECT_EQ(GetSetupLangId(), 1033) << "no key";
  ASSERT_EQ(platform::SetRegistryValue(platform::RegistryRoot::LocalMachine, kToolsKey, "SetupLangID",
                                       platform::RegistryValue::FromText(u"1031")),
            platform::RegistryStatus::Ok);
  EXPECT_EQ(GetSetupLangId(), 1033);
}

}  // namespace
}  // namespace maint
