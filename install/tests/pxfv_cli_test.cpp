// The association tool pxfv as its uninstallers start it: the switch is the
// whole command line, compared exactly. An empty line or any other text
// ("--help" too) changes nothing, prints nothing and ends with 0; the two
// switches hand the association over or remove it, silently as well. Every
// case starts on a machine where the PX-315 set registered itself and the
// generic set's viewer is installed, so a text taken for either switch
// would show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "association_fixture.h"
#include "tool_run.h"

namespace install {
namespace {

using namespace testing;

enum class Association { Unchanged, HandedToGeneric, Removed };

struct PxfvCase {
  std::string name;
  std::vector<std::string> args;
  Association after;
};

void PrintTo(const PxfvCase& c, std::ostream* os) {
  *os << c.name << ":";
  for (const std::string& a : c.args) *os << " '" << a << "'";
}

std::string CaseName(const ::testing::TestParamInfo<PxfvCase>& param) { return param.param.name; }

class PxfvCli : public AssociationTest, public ::testing::WithParamInterface<PxfvCase> {};

TEST_P(PxfvCli, ChangesTheAssociationOnlyForItsSwitches) {
  RegisterAsToolSet(kPx315Viewer, kPx315Icon);
  InstallViewer(kGenericViewer);

  px::testing::ToolRunOptions options;
  options.environment = {"PX315_SYSTEM_ROOT=" + root().string()};
  const px::testing::ToolRun run = px::testing::RunTool("pxfv", GetParam().args, options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");

  switch (GetParam().after) {
    case Association::Unchanged:
      EXPECT_EQ(Default(".vlp"), "VLPFile");
      EXPECT_EQ(Default(kCommandKey), "\"" + kPx315Viewer + "\" \"%1\"");
      EXPECT_EQ(Default("VLPFile\\DefaultIcon"), kPx315Icon);
      break;
    case Association::HandedToGeneric:
      EXPECT_EQ(Default(".vlp"), "VLPFile");
      EXPECT_EQ(Default(kCommandKey), R"("C:\Program Files\Quorvex\PX-Tools\PXQuick.exe" "%1")");
      EXPECT_EQ(Default("VLPFile\\DefaultIcon"), R"(C:\Program Files\Quorvex\PX-Tools\File_Viewer.ico)");
      break;
    case Association::Removed:
      EXPECT_FALSE(KeyExists(".vlp"));
      EXPECT_FALSE(KeyExists("VLPFile"));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PxfvCli,
    ::testing::Values(PxfvCase{"NoArgument", {}, Association::Unchanged},
                      PxfvCase{"EmptyWord", {""}, Association::Unchanged},
                      PxfvCase{"AStrayWord", {"foo"}, Association::Unchanged},
                      PxfvCase{"Help", {"--help"}, Association::Unchanged},
                      PxfvCase{"ShortHelp", {"-h"}, Association::Unchanged},
                      PxfvCase{"SwitchInAnotherLetterCase", {"-315UNINST"}, Association::Unchanged},
                      PxfvCase{"SwitchAndMore", {"-315uninst", "x"}, Association::Unchanged},
                      PxfvCase{"SwitchAfterABlank", {" -315uninst"}, Association::Unchanged},
                      PxfvCase{"Px315SetRemoved", {"-315uninst"}, Association::HandedToGeneric},
                      // The PX-315 set's viewer is not installed: nothing takes over.
                      PxfvCase{"GenericSetRemoved", {"-208uninst"}, Association::Removed}),
    CaseName);

}  // namespace
}  // namespace install
