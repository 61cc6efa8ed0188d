// Libraries loaded by shipped name from a named folder, and their exports.
#include "platform/modules/module_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/com/com.h"
#include "platform/modules/export_names.h"
#include "platform/base/faults.h"
#include "platform/base/last_error.h"
#include "platform/modules/module_location.h"
#include "platform/testing/platform_fixture.h"
#include "platform/files/windows_path.h"

// Loads real probe libraries by three routes (a known folder, a folder given by path and the
// folder of a module already loaded) and checks the result, the exports and the last error. The
// fixture finds the build folder through the loaded PxProbe.dll and copies the dialog probe from
// there into the system folder for the tests that need it installed. Injected faults then make a
// library or an export that is present look missing.
extern "C" int PxProbeAnswer();

namespace platform {
namespace {

constexpr const char* kDialog = "PxProbeDebugDlg.dll";
using DebugDialogFn = void (*)(void*);

class ModuleLoaderTest : public testing::PlatformTest {
 protected:
  // The folder the test binary's libraries were built into.
  static std::filesystem::path BuildFolder() {
    // The call refers to the linked probe library, so that it is loaded when LoadedModulePath()
    // looks for it.
    EXPECT_EQ(PxProbeAnswer(), 42);
    return std::filesystem::path(LoadedModulePath("PxProbe.dll").value()).parent_path();
  }
  // Installs the dialog probe into the system folder of the root.
  void InstallDialog() const {
    // copy_file() throws if the target exists, so a test can install the probe only once in its
    // root.
    std::filesystem::copy_file(BuildFolder() / HostModuleFileName(kDialog),
                               HostPath("C:\\Windows\\System32") / HostModuleFileName(kDialog));
  }
};

TEST_F(ModuleLoaderTest, LoadsFromAKnownFolderAndFindsDecoratedExports) {
  // The leading underscore and the "@4" suffix are stdcall decoration and are dropped; a name
  // without them passes unchanged.
  EXPECT_EQ(LinkableExportName("_PXQuick@4"), "PXQuick");
  EXPECT_EQ(LinkableExportName("_KQVLDebugDlg@4"), "KQVLDebugDlg");
  EXPECT_EQ(LinkableExportName("AdvancedDlg"), "AdvancedDlg");

  InstallDialog();
  LoadedLibrary library = LoadLibraryFromKnownFolder(KnownFolder::System, "pxprobedebugdlg.DLL");
  ASSERT_TRUE(library.loaded()) << "the name matches ignoring case";
  auto dialog = library.FindExportAs<DebugDialogFn>("_KQVLDebugDlg@4");
  ASSERT_NE(dialog, nullptr);
  // The export writes a mark into the first word of the block, which shows that the pointer found
  // leads to working code.
  std::uint32_t block[4] = {};
  dialog(block);
  EXPECT_EQ(block[0], 0x44424721u);
  EXPECT_EQ(library.FindExport("_Missing@4"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // A fault matches on part of a name: "KQVL" hides the export that was found above.
  InjectFault(Fault::ExportMissing, "KQVL");
  EXPECT_EQ(library.FindExport("_KQVLDebugDlg@4"), nullptr);
  library.Unload();
  EXPECT_FALSE(library.loaded());
  EXPECT_EQ(library.FindExport("_PXQuick@4"), nullptr);
}

TEST_F(ModuleLoaderTest, NeverFromTheCurrentDirectoryOrBySearch) {
  // The library lies in the build folder, which is also made the current
  // directory: only a load that names that folder finds it.
  const std::filesystem::path build = BuildFolder();
  // The current directory belongs to the whole process, so it is put back at the end for later
  // tests.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(build);
  // The first four cases are refused for their form, a folder that is not absolute or a name with
  // path parts. Only the last is well formed and gets as far as a missing file.
  struct Case {
    std::string folder;
    const char* name;
    std::uint32_t error;
  } cases[] = {
      {".", kDialog, ERROR_INVALID_PARAMETER},
      {"", kDialog, ERROR_INVALID_PARAMETER},
      {"Windows\\System32", kDialog, ERROR_INVALID_PARAMETER},
      {"C:\\Windows\\System32", "..\\..\\PxProbeDebugDlg.dll", ERROR_INVALID_PARAMETER},
      {"C:\\Windows\\System32", kDialog, ERROR_MOD_NOT_FOUND},  // not installed there
  };
  for (const Case& c : cases) {
    // Cleared for each case, since several in a row expect the same error and a stale one would
    // pass.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(LoadLibraryFrom(c.folder, c.name).loaded()) << c.folder << " " << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.folder << " " << c.name;
  }
  EXPECT_TRUE(LoadLibraryFrom(build.string(), kDialog).loaded());
  EXPECT_TRUE(LoadLibraryBeside("PxProbe.dll", kDialog).loaded()) << "a module's own folder";
  std::filesystem::current_path(before);
}

TEST_F(ModuleLoaderTest, AMissingLibraryCanBeInjected) {
  InstallDialog();
  InjectFault(Fault::ModuleMissing, "DebugDlg");
  EXPECT_FALSE(LoadLibraryFromKnownFolder(KnownFolder::System, kDialog).loaded());
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // The fault covers this route too, although the library does lie beside PxProbe.dll.
  EXPECT_FALSE(LoadLibraryBeside("PxProbe.dll", kDialog).loaded());
  ClearFaults();
  LoadedLibrary first = LoadLibraryFromKnownFolder(KnownFolder::System, kDialog);
  LoadedLibrary moved = std::move(first);
  EXPECT_FALSE(first.loaded());
  EXPECT_TRUE(moved.loaded());
  EXPECT_EQ(moved.shippedName(), kDialog);
}

}  // namespace
}  // namespace platform
