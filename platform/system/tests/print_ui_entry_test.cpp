// The printer set-up entry: its arguments, a driver installed from a set-up
// information file, and the same through rundll32 in another process.
#include "print_ui_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/spooler/driver_folder.h"
#include "platform/files/files.h"
#include "platform/base/last_error.h"
#include "platform/process/process.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/platform_fixture.h"
#include "platform/files/windows_path.h"

namespace platform::printui {
namespace {

// Checks the printer set-up entry from its arguments to the driver the spooler lists. A small
// package is written through the platform's file calls, installed, and then looked for in the
// driver folder, the INF folder and the driver list. The last test takes the same way through
// rundll32, so what another process installs must be visible in this one. The blank in the package
// path makes the quoting of arguments matter.
const std::string kPackage = "C:\\Users\\Public\\PX-315 Driver";
// Has a comment, CR LF line ends and a quoted key. Only x64 is listed, which gives the "Intel"
// case below nothing to find.
const std::string kInf =
    "; Set-up PX315.inf\r\n[Models.x64]\r\n\"Quorvex PX-315\"=PX315\r\n[PX315]\r\nDriverFile=K315Uni.dll\r\n"
    "DataFile=K315.vlpi\r\nCopyFiles=Files\r\n[Files]\r\nK315Uni.dll\r\nK315.vlpi\r\n";

class PrintUiEntryTest : public testing::PlatformTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it; the failure is still
  // recorded.
  static void Write(const std::string& path, const std::string& text) {
    ASSERT_TRUE(CreateFolders(path.substr(0, path.rfind('\\'))));
    ASSERT_TRUE(WriteWholeFile(path, std::vector<std::uint8_t>(text.begin(), text.end())));
  }
  static void WritePackage() {
    Write(kPackage + "\\PX-315.inf", kInf);
    // The .inf lists K315Uni.dll, but the installer looks for a module under its host file name.
    Write(kPackage + "\\libK315Uni.so", "plug-in");
    Write(kPackage + "\\K315.vlpi", "platen table");
  }
  // The driver "Quorvex PX-315" as the spooler lists it, if installed.
  static std::optional<std::string> InstalledDriverPath() {
    std::uint32_t needed = 0, count = 0;
    // The first call passes no buffer and serves only to learn the size, so its result is ignored.
    EnumPrinterDrivers({}, {}, 2, {}, &needed, &count);
    // Words of 64 bits give the alignment that the pointers in DriverInfo2 need. The size is
    // rounded up: 20 bytes needed give 3 words, or 24 bytes.
    std::vector<std::uint64_t> buffer(needed / 8 + 1);
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(buffer.data()), needed);
    if (needed == 0 || !EnumPrinterDrivers({}, {}, 2, bytes, &needed, &count)) return std::nullopt;
    const auto* drivers = reinterpret_cast<const DriverInfo2*>(buffer.data());
    // The path is returned as a copy because the buffer ends with this function.
    for (std::uint32_t i = 0; i < count; ++i)
      if (std::string_view(drivers[i].name) == "Quorvex PX-315") return std::string(drivers[i].driverPath);
    return std::nullopt;
  }
};

TEST_F(PrintUiEntryTest, ArgumentsAreReadAsTheInstallerWritesThem) {
  std::string error;
  const auto request =
      ParsePrintUiArguments(R"(/ia /m "Quorvex PX-315" /f "C:\Pkg Dir\PX-315.inf" /h "Intel" /v "Windows 2000")", &error);
  ASSERT_TRUE(request.has_value()) << error;
  EXPECT_EQ(request->model, "Quorvex PX-315");
  EXPECT_EQ(request->infPath, R"(C:\Pkg Dir\PX-315.inf)");
  EXPECT_EQ(request->architecture, "Intel");
  EXPECT_EQ(request->version, "Windows 2000");
  // In turn: no arguments, no /ia, no /h, /h without its value, and a switch that is not served.
  const char* refused[] = {"", "/m x /f y /h x64", "/ia /m x /f y", "/ia /m x /f y /h", "/ia /dl /m x /f y /h x64"};
  for (const char* args : refused) EXPECT_FALSE(ParsePrintUiArguments(args, &error).has_value()) << args;
}

TEST_F(PrintUiEntryTest, InstallsTheFilesTheSetUpInformationLists) {
  WritePackage();
  std::string error;
  // Copying char by char into UTF-16 is right only because the path is plain ASCII.
  EXPECT_EQ(RunPrintUi(u"/ia /m \"Quorvex PX-315\" /f \"" + std::u16string(kPackage.begin(), kPackage.end()) +
                           u"\\PX-315.inf\" /h \"x64\"",
                       &error),
            ERROR_SUCCESS)
      << error;
  const std::string folder = PrinterDriverFolder();
  // The stored module has the host file name, while the spooler's entry checked below keeps the
  // .dll name.
  EXPECT_EQ(ReadWholeFile(folder + "\\libK315Uni.so"), (std::vector<std::uint8_t>{'p', 'l', 'u', 'g', '-', 'i', 'n'}));
  EXPECT_TRUE(FileExists(folder + "\\K315.vlpi"));
  EXPECT_TRUE(FileExists("C:\\Windows\\INF\\oem0.inf"));
  EXPECT_EQ(InstalledDriverPath(), folder + "\\K315Uni.dll");
  // Again: the driver is replaced, the next copy of the set-up information kept.
  EXPECT_EQ(InstallDriverFromSetupInformation({"Quorvex PX-315", kPackage + "\\PX-315.inf", "x64", ""}, &error),
            ERROR_SUCCESS);
  EXPECT_TRUE(FileExists("C:\\Windows\\INF\\oem1.inf"));
}

TEST_F(PrintUiEntryTest, NothingIsAddedWhenTheDriverCannotBeInstalledWhole) {
  WritePackage();
  // This file comes second in [Files], so the module has already been copied when the install
  // fails. The driver must still not be listed.
  ASSERT_TRUE(DeleteFile(kPackage + "\\K315.vlpi"));
  std::string error;
  EXPECT_EQ(InstallDriverFromSetupInformation({"Quorvex PX-315", kPackage + "\\PX-315.inf", "x64", ""}, &error),
            ERROR_FILE_NOT_FOUND);
  EXPECT_NE(error.find("K315.vlpi"), std::string::npos) << error;
  EXPECT_FALSE(InstalledDriverPath().has_value());
  // The model is not in the file for that architecture.
  EXPECT_EQ(InstallDriverFromSetupInformation({"Quorvex PX-315", kPackage + "\\PX-315.inf", "Intel", ""}, &error),
            ERROR_UNKNOWN_PRINTER_DRIVER);
  // The same code as for the missing data file, but from an earlier step: here the .inf itself
  // cannot be read.
  EXPECT_EQ(InstallDriverFromSetupInformation({"Quorvex PX-315", kPackage + "\\missing.inf", "x64", ""}, &error),
            ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(InstalledDriverPath().has_value());
}

// rundll32 and printui.dll in the system folder, run as another process.
TEST_F(PrintUiEntryTest, RundllRunsTheEntryOfTheSystemFoldersLibraryInAnotherProcess) {
  WritePackage();
  // std::filesystem works on host paths, so the Windows folder has to be mapped first.
  const std::filesystem::path system = HostPath("C:\\Windows\\System32");
  std::filesystem::copy_file(PX_BIN_FOLDER "rundll32", system / "rundll32");
  std::filesystem::copy_file(PX_BIN_FOLDER "libprintui.so", system / "libprintui.so");
  // The program is stored as "rundll32" but started by its Windows name with .exe. The entry is
  // given without its W, which rundll32 adds for its first lookup.
  auto process = StartProcess("C:\\Windows\\System32\\rundll32.exe",
                              "rundll32 printui.dll,PrintUIEntry /ia /m \"Quorvex PX-315\" /f \"" + kPackage +
                                  "\\PX-315.inf\" /h \"x64\"",
                              kPackage);
  ASSERT_TRUE(process.has_value());
  ASSERT_TRUE(process->Wait(30000));
  // Shows only that the entry was found and returned: rundll32 does not pass on the entry's last
  // error. The driver list below is what proves the install.
  EXPECT_EQ(process->ExitCode(), 0);
  EXPECT_EQ(InstalledDriverPath(), PrinterDriverFolder() + "\\K315Uni.dll");
}

}  // namespace
}  // namespace platform::printui
