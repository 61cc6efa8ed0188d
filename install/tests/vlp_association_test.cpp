// The association tool: hand-over to the remaining tool set, removal of our
// own association only, the exact switches, a registry failure half-way.
#include "vlp_association.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "association_fixture.h"
#include "platform/base/faults.h"
#include "platform/registry/registry.h"

namespace install {
namespace {

using namespace testing;
using platform::RegistryRoot;
using platform::RegistryStatus;

using VlpAssociationTest = AssociationTest;

TEST_F(VlpAssociationTest, SwitchesAreTheWholeCommandLineExactly) {
  struct Case {
    const char* commandLine;
    std::optional<UninstalledToolSet> removed;
  };
  const Case cases[] = {
      {"-315uninst", UninstalledToolSet::Px315}, {"-208uninst", UninstalledToolSet::Generic},
      {"-315UNINST", std::nullopt},             {"-315uninst now", std::nullopt},
      {" -208uninst", std::nullopt},            {"", std::nullopt},
      {"-315", std::nullopt},
  };
  for (const Case& c : cases) {
    UninstalledToolSet removed{};
    EXPECT_EQ(ParseUninstallSwitch(c.commandLine, removed), c.removed.has_value()) << c.commandLine;
    if (c.removed) {
      EXPECT_EQ(removed, *c.removed) << c.commandLine;
    }
  }
}

// Each tool set removed, with the other set's viewer installed (as a file or
// a folder) or not: the association follows the other viewer or is gone.
TEST_F(VlpAssociationTest, HandsOverToTheRemainingSetOrRemoves) {
  struct Case {
    const char* name;
    UninstalledToolSet removed;
    bool otherInstalled;
    bool otherAsFolder;
  };
  const Case cases[] = {
      {"315 removed, generic installed", UninstalledToolSet::Px315, true, false},
      {"315 removed, generic viewer a folder", UninstalledToolSet::Px315, true, true},
      {"315 removed, generic missing", UninstalledToolSet::Px315, false, false},
      {"generic removed, 315 installed", UninstalledToolSet::Generic, true, false},
      {"generic removed, 315 missing", UninstalledToolSet::Generic, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool px315Removed = c.removed == UninstalledToolSet::Px315;
    const std::string& ownViewer = px315Removed ? kPx315Viewer : kGenericViewer;
    const std::string& ownIcon = px315Removed ? kPx315Icon : kGenericIcon;
    const std::string& otherViewer = px315Removed ? kGenericViewer : kPx315Viewer;
    const std::string& otherIcon = px315Removed ? kGenericIcon : kPx315Icon;
    platform::DeleteRegistryKey(RegistryRoot::ClassesRoot, ".vlp");
    platform::DeleteRegistryKey(RegistryRoot::ClassesRoot, "VLPFile");
    RegisterAsToolSet(ownViewer, ownIcon);
    if (c.otherInstalled) InstallViewer(otherViewer, c.otherAsFolder);

    HandOverAssociation(c.removed);

    if (c.otherInstalled) {
      EXPECT_EQ(Default(".vlp"), "VLPFile");
      EXPECT_EQ(Default(kCommandKey), "\"" + otherViewer + "\" \"%1\"");
      EXPECT_EQ(Default("VLPFile\\DefaultIcon"), otherIcon);
      EXPECT_TRUE(KeyExists("VLPFile\\shell\\open"));
    } else {
      EXPECT_FALSE(KeyExists(".vlp"));
      EXPECT_FALSE(KeyExists("VLPFile"));
    }
    // The hive stays readable whatever happened.
    std::vector<std::string> keys;
    EXPECT_EQ(platform::ListRegistrySubkeys(RegistryRoot::ClassesRoot, "", keys), RegistryStatus::Ok);
    std::error_code ec;
    std::filesystem::remove_all(root() / "c" / "Program Files" / "Quorvex", ec);
  }
}

TEST_F(VlpAssociationTest, CommandValueIsTheQuotedViewerAndQuotedArgument) {
  InstallViewer(kGenericViewer);
  HandOverAssociation(UninstalledToolSet::Px315);
  EXPECT_EQ(Default(kCommandKey), R"("C:\Program Files\Quorvex\PX-Tools\PXQuick.exe" "%1")");
}

// Removal touches only what the tool sets made.
TEST_F(VlpAssociationTest, RemovalLeavesAnotherProgramsAssociation) {
  // ".vlp" taken over by another program's class: it stays; our class goes.
  RegisterAsToolSet(kPx315Viewer, kPx315Icon);
  SetDefault(".vlp", "OtherCad.Drawing");
  SetDefault("OtherCad.Drawing\\shell\\open\\command", "\"C:\\Cad\\cad.exe\" \"%1\"");
  HandOverAssociation(UninstalledToolSet::Px315);
  EXPECT_EQ(Default(".vlp"), "OtherCad.Drawing");
  EXPECT_TRUE(KeyExists("OtherCad.Drawing\\shell\\open\\command"));
  EXPECT_FALSE(KeyExists("VLPFile"));

  // A class of the same name that opens another program: all of it stays.
  SetDefault(".vlp", "VLPFile");
  SetDefault(kCommandKey, "C:\\Tools\\vlpedit.exe %1");
  HandOverAssociation(UninstalledToolSet::Px315);
  EXPECT_EQ(Default(".vlp"), "VLPFile");
  EXPECT_EQ(Default(kCommandKey), "C:\\Tools\\vlpedit.exe %1");

  // Our class without quotes and in other letter case is still ours.
  SetDefault(kCommandKey, "c:\\program files\\quorvex\\px-tools\\pxquick.exe %1");
  HandOverAssociation(UninstalledToolSet::Generic);
  EXPECT_FALSE(KeyExists(".vlp"));
  EXPECT_FALSE(KeyExists("VLPFile"));
}

TEST_F(VlpAssociationTest, NothingToRemoveIsNoError) {
  HandOverAssociation(UninstalledToolSet::Generic);
  EXPECT_FALSE(KeyExists(".vlp"));
  EXPECT_FALSE(KeyExists("VLPFile"));
}

// A refused registry step stops the registration there: what came before
// it stays, nothing after it is written, and the hive stays readable.
TEST_F(VlpAssociationTest, RegistrationStopsAtTheFirstRefusedStep) {
  platform::InjectFault(platform::Fault::RegistryWrite, "DefaultIcon");
  EXPECT_FALSE(RegisterVlpAssociation("VLPFile", ".vlp", kGenericViewer, kGenericIcon));
  EXPECT_EQ(Default(".vlp"), "VLPFile");
  EXPECT_EQ(Default(kCommandKey), "\"" + kGenericViewer + "\" \"%1\"");
  EXPECT_FALSE(KeyExists("VLPFile\\DefaultIcon"));
  platform::ClearFaults();
  EXPECT_TRUE(RegisterVlpAssociation("VLPFile", ".vlp", kGenericViewer, kGenericIcon));
  EXPECT_EQ(Default("VLPFile\\DefaultIcon"), kGenericIcon);
}

}  // namespace
}  // namespace install
