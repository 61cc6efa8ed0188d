// px-print as a user meets it: every setting checked before anything is
// written, with a message naming it; a failed print leaves no print and
// keeps an existing one; "wrote:" only on success.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "../earlier_print.h"
#include "cli_case.h"
#include "driver_common/devmode_handler.h"
#include "driver_common/private_devmode.h"
#include "platform/testing/platform_fixture.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using px::testing::CliCase;

// PX_SAMPLE_IMAGES is joined to the name with nothing between, so the macro has to end in a slash.
// The path is passed as it stands because the cases run px-print in a folder of their own. Sizes
// expected in the table depend on this picture: 3758 x 2500 dots at 600 dpi are the 6.26 x 4.17 in
// of PrintSizeInInches, so another image here means new expected texts there.
const std::string kImage = std::string(PX_SAMPLE_IMAGES) + "chelsea.png";

// Installs through px-print's own --install-driver, so the cases that name this setup rely on that
// step as much as on the print. The unused first parameter gives it the (dir, root) shape that a
// case's setup takes; the setups below share that shape and call one another directly. They return
// void because ASSERT_* can only be used in a function without a result.
void InstallDriver(const fs::path&, const fs::path& root) {
  // The single quotes keep a root with spaces in it as one word for the shell. Only standard
  // output is dropped, so an error message of the installation still appears in the test's log.
  const std::string command =
      std::string(PX_TOOL_FOLDER) + "px-print --root '" + root.string() + "' --install-driver >/dev/null";
  // std::system gives the shell's wait status, not a plain exit code, but zero still means that
  // the command ran and ended with 0. A failed ASSERT leaves this function only: a setup that
  // called it goes on with its next line.
  ASSERT_EQ(std::system(command.c_str()), 0);
}
using px::testing::kEarlierPrint;
// Puts the earlier print at out.vlp, the name that Print() gives as the output. Cases use it both
// ways: a failed or stopped job has to leave these bytes alone, a good one has to replace them.
void InstallDriverAndOldPrint(const fs::path& dir, const fs::path& root) {
  InstallDriver(dir, root);
  px::testing::WriteTextFile(dir / "out.vlp", kEarlierPrint);
}
// Compares sizes only. The bound is strict, so an out.vlp still holding kEarlierPrint fails, and
// so does one still empty in the EmptyOutputReplaced case. If kEarlierPrint ever grows beyond a
// real print of kImage, this check fails although the print was replaced.
void ReplacedByANewPrint(const fs::path& dir, const fs::path&) {
  EXPECT_GT(fs::file_size(dir / "out.vlp"), kEarlierPrint.size());
}
// An empty file holds nothing that marks it as print data, yet the table expects it to be replaced
// like an earlier print, unlike the photograph below.
void InstallDriverAndEmptyFile(const fs::path& dir, const fs::path& root) {
  InstallDriver(dir, root);
  px::testing::WriteTextFile(dir / "out.vlp", "");
}
// A photograph where the print data should go.
const std::string kPhotograph = std::string(PX_SAMPLE_IMAGES) + "coffee.png";
// The copy keeps the name coffee.png, which the case passes as its output and PhotographUntouched
// reads back; the three have to agree. copy_file throws if the target exists already, so the
// case's folder has to start without one.
void InstallDriverAndPhotograph(const fs::path& dir, const fs::path& root) {
  InstallDriver(dir, root);
  fs::copy_file(kPhotograph, dir / "coffee.png");
}
// Reads the whole file in binary, so the bytes compare exactly. A file that cannot be opened gives
// an empty string and no error: a photograph deleted by the job therefore reads as "" and differs
// from the original's bytes.
std::string FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  // The empty braces make a default istreambuf_iterator, which is the end-of-stream mark.
  return std::string(std::istreambuf_iterator<char>(file), {});
}
// Compares with the sample the copy was made from, byte for byte, so a truncated, rewritten or
// deleted output shows up alike.
void PhotographUntouched(const fs::path& dir, const fs::path&) {
  EXPECT_EQ(FileBytes(dir / "coffee.png"), FileBytes(kPhotograph));
}
// Print data given where the image should be.
void InstallDriverAndPrintData(const fs::path& dir, const fs::path& root) {
  // The driver is installed first so that the expected refusal of job.vlp can only come from what
  // the file holds, not from a machine without the driver.
  InstallDriver(dir, root);
  px::testing::WriteTextFile(dir / "job.vlp", kEarlierPrint);
}

// A spooler printer "Shirts" on a file-output port writing C:\Spool\shirts.prn,
// with the given driver.
void PrinterWithDriver(const fs::path& root, const std::string& driver) {
  const std::string r = root.string();
  // The order matters: the printer names both the port and the driver, so those two are added
  // before it. ASSERT_EQ stops at the first step that fails, and step[2] puts its subcommand in
  // the message, since words 0 and 1 are "--root" and the root: a failed second step reports
  // "add-port".
  for (const std::vector<std::string>& step :
       {std::vector<std::string>{"--root", r, "add-driver", driver},
        std::vector<std::string>{"--root", r, "add-port", "SHIRTS", "--file", "C:\\Spool\\shirts.prn"},
        std::vector<std::string>{"--root", r, "add-printer", "Shirts", "--port", "SHIRTS", "--driver", driver}})
    ASSERT_EQ(px::testing::RunTool("px-spool", step).exitCode, 0) << step[2];
}
// With this model's driver installed as well, the printer's own driver name is the one thing
// wrong. "Other Model" has to stay the same as in the messages the table expects.
void InstallDriverAndAnotherModelsPrinter(const fs::path& dir, const fs::path& root) {
  InstallDriver(dir, root);
  PrinterWithDriver(root, "Other Model");
}
// The counterpart of the setup above: the name equals the model name that px-print's refusal
// quotes, so the job is accepted and reaches the port's file.
void InstallDriverAndModelPrinter(const fs::path& dir, const fs::path& root) {
  InstallDriver(dir, root);
  PrinterWithDriver(root, "Quorvex PX-315");
}
// Drive C: of the emulated machine is the folder "c" below the root, so the port's
// C:\Spool\shirts.prn is root/c/Spool/shirts.prn. The path here has to follow the one given to
// add-port in PrinterWithDriver. Only the file's existence is looked at, not its content.
bool PrinterPortWrote(const fs::path& root) { return fs::exists(root / "c" / "Spool" / "shirts.prn"); }
void NothingPrinted(const fs::path&, const fs::path& root) { EXPECT_FALSE(PrinterPortWrote(root)); }
void Printed(const fs::path&, const fs::path& root) { EXPECT_TRUE(PrinterPortWrote(root)); }
// No settings stored for the printer "Nowhere" anywhere in the registry.
void NoSettingsStored(const fs::path&, const fs::path& root) {
  // The error_code forms keep the walk from throwing. A root with no registry folder sets ec at
  // once, the loop body never runs and the check passes, which is right: without a registry
  // nothing was stored.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root / "registry", ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file()) {
      // Searches the raw bytes of each file, so the check needs no knowledge of how the registry
      // is laid out on disk. It does rest on the name being distinctive: "Nowhere" must not turn
      // up in the registry for any other reason.
      EXPECT_EQ(FileBytes(it->path()).find("Nowhere"), std::string::npos) << it->path();
    }
  }
}
// A driver folder that lacks one of the engine's data files.
void InstallDriverWithoutLookUpTable(const fs::path& dir, const fs::path& root) {
  // Starts from a complete installation and takes one file away, so the platen table is still
  // found and the job gets as far as the engine, which then reports -701. The earlier print is
  // there to show that such a late failure leaves it alone.
  InstallDriverAndOldPrint(dir, root);
  // fs::remove only returns false when the file is not there. If the table file is renamed, this
  // line quietly does nothing, and the case fails because the job then succeeds.
  fs::remove(root / "c/Windows/System32/spool/drivers/x64/3/K315N_WCMYK.vll");
}
// The SameFile case names this one copy twice, as "image.png" and "./image.png". The spellings
// differ, so comparing the two arguments as text would not find the clash.
void CopyImage(const fs::path& dir, const fs::path& root) {
  InstallDriver(dir, root);
  fs::copy_file(kImage, dir / "image.png");
}
// A stored private part shorter than its own header.
void InstallDriverAndShortDevmode(const fs::path& dir, const fs::path& root) {
  // Three bytes against a header of 12: the message expected in the table quotes both numbers, so
  // changing the text "abc" to another length changes the message too.
  InstallDriver(dir, root);
  px::testing::WriteTextFile(dir / "short.devmode", "abc");
}

// A pipe where the image should be: reading it would wait for ever.
void PipeForImage(const fs::path& dir, const fs::path&) { ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0); }
// Whether a job's temporary layer file ("KQV....tmp") is in the root.
bool HasLayerFile(const fs::path&, const fs::path& root) {
  // The walk runs over a root in which a job may be creating and deleting files, so an entry can
  // vanish under it. With the error_code forms this ends the walk and gives false instead of
  // throwing; as the condition for the interrupt, false just means that no layer file has been
  // seen yet.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Both ends of the name are tested: "KQV12.tmp" counts, while "KQV12.lay" or "other.tmp" does
    // not. The whole root is searched, so the temporary folder's place need not be known here.
    if (name.starts_with("KQV") && name.ends_with(".tmp")) return true;
  }
  return false;
}
// The same search as the interrupt condition of StoppedJobCleansUp, now asked after the job has
// ended. The case therefore proves that a file of this pattern existed and that it is gone.
void NoLayerFileLeft(const fs::path& dir, const fs::path& root) { EXPECT_FALSE(HasLayerFile(dir, root)); }

// A Japanese machine: its code page is 932.
void JapaneseMachine(const fs::path&, const fs::path& root) {
  // Sets the ACP value that names the machine's code page. Without it the table expects page 1252,
  // which lacks the two Japanese characters of the comment; with 932 the loss is reversed, and of
  // "Café" and a Japanese character only the accented letter is reported. No driver is installed,
  // so the job still ends with 1 after the warning.
  ASSERT_EQ(px::testing::RunTool("px-reg", {"--root", root.string(), "set", "HKLM",
                                            "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP", "text",
                                            "932"})
                .exitCode,
            0);
}
// A stored private part whose engineering block asks for a layer file
// C:\Layers\shirt.lay in place of print data, beside an earlier print.
void LayerFileSettings(const fs::path& dir, const fs::path& root) {
  // The earlier print is needed here because the case expects a successful job to leave out.vlp
  // unchanged: the output goes to the layer file instead.
  InstallDriverAndOldPrint(dir, root);
  // The buffer has exactly kPrivateDevmodeSize bytes, as the fixed-size span below requires; a
  // shorter one would let the defaults be written past its end.
  std::vector<std::uint8_t> part(driver::kPrivateDevmodeSize);
  driver::WriteDevmodeDefaults(std::span<std::uint8_t, driver::kPrivateDevmodeSize>(part.data(), part.size()));
  driver::PrivateDevmode devmode;
  // The bytes are copied into a real PrivateDevmode, changed there and copied back, because a byte
  // buffer must not simply be read through a pointer to the struct: alignment and aliasing rules
  // forbid it. The defaults have to be written before this copy, or the struct would carry zeros
  // in every other setting.
  std::memcpy(&devmode, part.data(), sizeof devmode);
  // The path takes 19 characters and its closing zero, 20 bytes in all, and has to fit the field,
  // since strcpy does not check. The other engineering fields keep their defaults.
  std::strcpy(devmode.engineering.layerFileOutPath, "C:\\Layers\\shirt.lay");
  std::memcpy(part.data(), &devmode, sizeof devmode);
  // Building the string from two iterators keeps the zero bytes inside the part. Made from a char
  // pointer, it would end at the first zero and the stored part would come out too short.
  px::testing::WriteTextFile(dir / "layer.devmode", std::string(part.begin(), part.end()));
  // The folder has to exist before the job: the driver does not get a layer file open in a folder
  // that is missing. It is the C:\Layers of the path above, below the root's "c".
  fs::create_directories(root / "c" / "Layers");
}
// Shows that the Windows path in the settings was resolved inside the root. Together with the
// unchanged out.vlp of the case, it proves which of the two places received the output.
void LayerFileWritten(const fs::path&, const fs::path& root) {
  EXPECT_TRUE(fs::is_regular_file(root / "c" / "Layers" / "shirt.lay"));
}
// A plain file where the system root should be.
void FileForRoot(const fs::path& dir, const fs::path&) { px::testing::WriteTextFile(dir / "machine", "not a folder"); }

// No display, and the window layer left to choose.
const std::vector<std::string> kNoDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "PX315_UI="};

// The fixture holds no state. Whatever a run needs is in its CliCase, so a new check is normally a
// new entry in the table, with a setup or check function where files are involved.
class PxPrintCli : public ::testing::TestWithParam<CliCase> {};

TEST_P(PxPrintCli, Runs) { px::testing::RunCliCase("px-print", GetParam()); }

// Puts the options first, then the image and the output: Print({"--copies", "0"}) gives --copies
// 0, the path of kImage and out.vlp. The output is relative, so it lands in the folder the tool
// runs in. Cases with another output name, with a printer or with fewer words write their args out
// in full.
std::vector<std::string> Print(std::vector<std::string> options, const std::string& image = kImage) {
  options.push_back(image);
  options.push_back("out.vlp");
  return options;
}

// A full platen read in bands of 4096 rows: a band of 8400 x 4096 pixels is
// 103 MB in px-print and as much again in the image library, which 320 MiB
// of address space cannot hold beside the libraries and threads (px-print
// alone needs some 200 MiB). Two image threads keep what the threads take
// the same on every machine.
constexpr std::uint64_t kTooLittleMemoryMiB = 320;

// Exit code 2 stands for a command line or environment refused before the job, 1 for a job or step
// that failed, 0 for success and -1 for an end by signal. Many expected texts are only part of a
// message, such as "memory ran out while ". Cases without a setup have no driver, so reaching the
// "not installed" error proves that the earlier checks passed. Sizes follow from inches times dpi:
// in TracedCalls, 5.00 in at 450 dpi is 2250 dots, and the 10.00 x 12.00 in platen is 4500 x 5400.
INSTANTIATE_TEST_SUITE_P(
    Table, PxPrintCli,
    ::testing::Values(
        CliCase{.name = "Help", .args = {"--help"}, .exitCode = 0, .out = "  --highlight N      highlight white",
                .outLines = {"usage: px-print [options] IMAGE OUTPUT.vlp",
                             "  --contrast N       0 to 40 (default 5, as on the driver's page)",
                             "  --saturation N     0 to 40 (default 5, as on the driver's page)"}},
        CliCase{.name = "UnknownOption", .args = {"--bogus"}, .exitCode = 2, .out = "",
                .err = "px-print: unknown option --bogus\n"},
        CliCase{.name = "ShortHelp", .args = Print({"-h"}), .exitCode = 0, .out = "usage: px-print [options] IMAGE"},
        CliCase{.name = "UnknownShortOption", .args = Print({"-x"}), .exitCode = 2, .out = "",
                .err = "px-print: unknown option -x\nTry 'px-print --help'.\n"},
        // After "--" a word with a dash is the image: the job goes on to the
        // driver, which is not installed here.
        CliCase{.name = "OptionsEnd", .args = {"--", "-image.png", "out.vlp"}, .exitCode = 1, .out = "",
                .err = "the driver's platen table"},
        CliCase{.name = "EndlessDeviceRefused", .args = Print({}, "/dev/zero"), .exitCode = 1, .out = "",
                .err = "px-print: cannot read /dev/zero: not a regular file (a device, a pipe or a socket)\n"},
        CliCase{.name = "PipeRefused", .args = {"pipe.png", "out.vlp"}, .exitCode = 1, .out = "",
                .err = "px-print: cannot read pipe.png: not a regular file", .files = {"pipe.png"},
                .setup = PipeForImage},
        CliCase{.name = "PlacedOffThePlaten", .args = Print({"--offset", "30,30"}), .exitCode = 1, .out = "",
                .err = "px-print: the placement leaves nothing on the platen: the print (6.26 x 4.17 in) has its "
                       "top-left corner 30.00 in from the platen's left and 30.00 in from its top, and the platen "
                       "is 14.00 x 16.00 in; choose an --offset that puts part of it on the platen\n",
                .setup = InstallDriver},
        // Ctrl-C once the job has made its temporary layer file: the job is
        // cancelled, the file deleted, the earlier print kept, and px-print
        // ends by the signal.
        CliCase{.name = "StoppedJobCleansUp",
                .args = Print({"--fit"}, std::string(PX_SAMPLE_IMAGES) + "astronaut.png"), .exitCode = -1,
                .out = nullptr,
                .err = "px-print: stopped by SIGINT (Ctrl-C): the job is cancelled and nothing was written; "
                       "out.vlp stays as it was\n",
                .files = {"out.vlp"}, .contents = {{"out.vlp", kEarlierPrint}}, .setup = InstallDriverAndOldPrint,
                .interruptWhen = HasLayerFile, .signal = SIGINT, .check = NoLayerFileLeft},
        CliCase{.name = "CommentOutsideTheCodePage", .args = Print({"--comment", "\u65E5\u672C"}), .exitCode = 1,
                .out = "",
                .err = "px-print: warning: the job comment \"\u65E5\u672C\" holds \"\u65E5\u672C\", which the "
                       "machine's code page 1252 cannot store: the print data has \"?\" in its place\n"},
        CliCase{.name = "DocumentNameOutsideTheCodePage", .args = Print({"--document", "Caf\u00E9 \u65E5"}),
                .exitCode = 1, .out = "",
                .err = "px-print: warning: the document name \"Caf\u00E9 \u65E5\" holds \"\u00E9\", which the "
                       "machine's code page 932 cannot store",
                .setup = JapaneseMachine},
        CliCase{.name = "LayerFileInPlaceOfPrintData", .args = Print({"--devmode", "layer.devmode"}), .exitCode = 0,
                .out = "layer file: C:\\Layers\\shirt.lay (",
                .err = "", .files = {"layer.devmode", "out.vlp"}, .contents = {{"out.vlp", kEarlierPrint}},
                .setup = LayerFileSettings, .check = LayerFileWritten},
        CliCase{.name = "SettingsWithoutADisplay", .args = {"--settings"}, .exitCode = 1, .out = "",
                .err = "px-print: no window can be shown: there is no display", .setup = InstallDriver,
                .environment = kNoDisplay},
        CliCase{.name = "PluginPath", .args = Print({"--plugin", "/elsewhere/K315Uni.dll"}), .exitCode = 2, .out = "",
                .err = "--plugin /elsewhere/K315Uni.dll: give a file name of the driver folder "
                       "C:\\Windows\\System32\\spool\\drivers\\x64\\3, not a path"},
        CliCase{.name = "WidthAndHeight", .args = Print({"--width", "2", "--height", "3"}), .exitCode = 2, .out = "",
                .err = "give --width or --height, not both"},
        CliCase{.name = "HugeBands", .args = Print({"--band-height", "100000000"}), .exitCode = 2, .out = "",
                .err = "--band-height 100000000: not a row count from 1 to 4096"},
        // On a machine without the driver the message names the fix.
        CliCase{.name = "DriverNotInstalled", .args = Print({}), .exitCode = 1, .out = "",
                .err = "px-print: the driver's platen table C:\\Windows\\System32\\spool\\drivers\\x64\\3\\"
                       "K315.vlpi is missing or unusable: the driver is not installed (run px-print "
                       "--install-driver)\n"},
        CliCase{.name = "InstallDriver", .args = {"--install-driver"}, .exitCode = 0,
                .out = "driver installed: C:\\Windows\\System32\\spool\\drivers\\x64\\3\n"},
        CliCase{.name = "TracedCalls",
                .args = {"--trace", "--resolution", "450x450", "--platen", "201", "--width", "5", "--offset", "1,2",
                         kImage, "out.spool"},
                .exitCode = 0,
                .outLines = {"print: 5.00 x 3.33 in (2250 x 1497 dots), top-left corner 1.00 in from the platen's "
                             "left, 2.00 in from its top",
                             "platen: 201 \"Youth 10x12\", 10.00 x 12.00 in, 4500 x 5400 dots at 450 x 450 dpi",
                             "CommandCallback(103) = S_OK, result 0", "ImageProcessing(rows 0..127, blank) = S_OK, TRUE",
                             "DllCanUnloadNow = S_OK"},
                .files = {"out.spool"}, .setup = InstallDriver},
        CliCase{.name = "CutAtThePlatenEdge", .args = Print({"--fit", "--offset", "3,0"}, std::string(PX_SAMPLE_IMAGES) + "coffee.png"),
                .exitCode = 0, .out = "wrote: out.vlp (",
                .err = "px-print: warning: the print reaches beyond the platen and is cut at its edge\n",
                .files = {"out.vlp"}, .setup = InstallDriver},
        CliCase{.name = "ShortStoredPrivatePart", .args = Print({"--devmode", "short.devmode"}), .exitCode = 1,
                .out = "", .err = "short.devmode: the stored private DEVMODE part has 3 bytes, fewer than its 12-byte header",
                .files = {"short.devmode"}, .setup = InstallDriverAndShortDevmode},
        CliCase{.name = "MemoryRunsOut",
                .args = Print({"--fit", "--band-height", "4096"}, std::string(PX_SAMPLE_IMAGES) + "astronaut.png"),
                .exitCode = 1, .out = nullptr, .err = "memory ran out while ", .files = {"out.vlp"},
                .contents = {{"out.vlp", kEarlierPrint}}, .setup = InstallDriverAndOldPrint,
                .environment = {"VIPS_CONCURRENCY=2"}, .addressSpaceMiB = kTooLittleMemoryMiB},
        CliCase{.name = "HighlightOfTheTable", .args = Print({"--highlight", "250"}), .exitCode = 2, .out = "",
                .err = "px-print: --highlight 250: the highlight level is 200, 300 or 400"},
        CliCase{.name = "MaskLevel", .args = Print({"--mask-level", "6"}), .exitCode = 2, .out = "",
                .err = "--mask-level 6: the mask level is 1 to 5"},
        CliCase{.name = "Choke", .args = Print({"--choke", "-1"}), .exitCode = 2, .out = "",
                .err = "--choke -1: the choke is 0 to 10 dots"},
        CliCase{.name = "Contrast", .args = Print({"--contrast", "x"}), .exitCode = 2, .out = "",
                .err = "--contrast x: the contrast is 0 to 40"},
        CliCase{.name = "MissingValue", .args = {"--saturation"}, .exitCode = 2, .out = "",
                .err = "--saturation needs a value: the saturation is 0 to 40"},
        CliCase{.name = "NoCopies", .args = Print({"--copies", "0"}), .exitCode = 2, .out = "",
                .err = "--copies 0: a count from 1 to 999"},
        CliCase{.name = "KeyColour", .args = Print({"--key-color", "256,0,0"}), .exitCode = 2, .out = "",
                .err = "--key-color 256,0,0: give R,G,B with each 0 to 255"},
        CliCase{.name = "KeyTolerance", .args = Print({"--key-color", "1,2,3,52"}), .exitCode = 2, .out = "",
                .err = "a tolerance 1 to 51"},
        CliCase{.name = "LongComment", .args = Print({"--comment", "eighteen letters!!"}), .exitCode = 2, .out = "",
                .err = "--comment: the job comment is text of at most 17 characters"},
        CliCase{.name = "WhiteOnlyAndColourOnly", .args = Print({"--white-only", "--colour-only"}), .exitCode = 2,
                .out = "", .err = "--white-only and --colour-only exclude each other"},
        CliCase{.name = "InkVolumeWithWhite", .args = Print({"--ink-volume", "3"}), .exitCode = 2, .out = "",
                .err = "--ink-volume 3: with white the driver prints at the white's own ink volume"},
        CliCase{.name = "DitherWithWhite", .args = Print({"--dither"}), .exitCode = 2, .out = "",
                .err = "--dither: the printer dithers colour-only jobs only"},
        CliCase{.name = "SameFile", .args = {"image.png", "./image.png"}, .exitCode = 2, .out = "",
                .err = "the image and the output are the same file", .files = {"image.png"}, .setup = CopyImage},
        CliCase{.name = "PrinterAndOutput", .args = Print({"--printer", "PX-315"}), .exitCode = 2, .out = "",
                .err = "with --printer, give the image only"},
        CliCase{.name = "PrintsWithItsNotes",
                .args = Print({"--colour-only", "--dither", "--copies", "5000", "--platen", "Youth 10x12",
                               "--comment", "sample"}),
                .exitCode = 0, .out = "wrote: out.vlp (",
                .err = "px-print: note: --copies 5000: the printer prints at most 999 copies; 999 are printed\n",
                .files = {"out.vlp"}, .setup = InstallDriver},
        CliCase{.name = "PrintSizeInInches", .args = Print({"--highlight", "300"}), .exitCode = 0,
                .out = "print: 6.26 x 4.17 in (3758 x 2500 dots)", .err = nullptr, .files = {"out.vlp"},
                .setup = InstallDriver},
        CliCase{.name = "SettingsTakeNoImage", .args = {"--settings", "image.png"}, .exitCode = 2, .out = "",
                .err = "px-print: --settings takes no image or output: it opens the settings of the printer"},
        CliCase{.name = "SettingsAreNoInstallStep", .args = {"--settings", "--install-driver"}, .exitCode = 2,
                .out = "", .err = "--settings and --install-driver are separate steps"},
        CliCase{.name = "SettingsNeedTheDriver", .args = {"--settings"}, .exitCode = 1, .out = "",
                .err = "is missing or unusable: the driver is not installed (run px-print --install-driver)\n"},
        // A printer the spooler does not have gets no settings, as it gets
        // no print.
        CliCase{.name = "SettingsForAMissingPrinter", .args = {"--settings", "--printer", "Nowhere"}, .exitCode = 1,
                .out = "",
                .err = "px-print: cannot open the printer \"Nowhere\": no such printer (or an invalid printer name) "
                       "(px-spool printers lists the printers); no settings were shown or stored\n",
                .setup = InstallDriver, .environment = {"PX315_UI=headless"}, .check = NoSettingsStored},
        CliCase{.name = "SettingsForAnotherModelsPrinter", .args = {"--settings", "--printer", "Shirts"},
                .exitCode = 1, .out = "", .err = "the printer \"Shirts\" has the driver \"Other Model\"",
                .setup = InstallDriverAndAnotherModelsPrinter, .environment = {"PX315_UI=headless"}},
        // A printer of another driver takes none of this driver's print data.
        CliCase{.name = "PrinterOfAnotherDriver", .args = {"--printer", "Shirts", kImage}, .exitCode = 1, .out = "",
                .err = "px-print: the printer \"Shirts\" has the driver \"Other Model\", not this model's \"Quorvex "
                       "PX-315\": it cannot take this driver's print data or settings; choose a printer of the model "
                       "(px-spool printers lists them)\n",
                .setup = InstallDriverAndAnotherModelsPrinter, .check = NothingPrinted},
        CliCase{.name = "PrinterOfTheModel", .args = {"--printer", "Shirts", kImage}, .exitCode = 0,
                .out = "printed: job 1 on printer \"Shirts\" (", .err = "", .setup = InstallDriverAndModelPrinter,
                .check = Printed},
        // The output: an earlier print or an empty file is replaced, anything
        // else is refused before the job and left as it was.
        CliCase{.name = "PhotographAsOutput", .args = {"--width", "2", kImage, "coffee.png"}, .exitCode = 2,
                .out = "",
                .err = "px-print: OUTPUT coffee.png: it is not a print-data file; px-print replaces only an earlier "
                       "print (give another name, or remove the file first)\n",
                .files = {"coffee.png"}, .setup = InstallDriverAndPhotograph, .check = PhotographUntouched},
        CliCase{.name = "EarlierPrintReplaced", .args = Print({}), .exitCode = 0, .out = "wrote: out.vlp (", .err = "",
                .files = {"out.vlp"}, .setup = InstallDriverAndOldPrint, .check = ReplacedByANewPrint},
        CliCase{.name = "EmptyOutputReplaced", .args = Print({}), .exitCode = 0, .out = "wrote: out.vlp (", .err = "",
                .files = {"out.vlp"}, .setup = InstallDriverAndEmptyFile, .check = ReplacedByANewPrint},
        CliCase{.name = "FolderAsOutput", .args = {kImage, "."}, .exitCode = 2, .out = "",
                .err = "px-print: OUTPUT .: it is a folder; px-print replaces only an earlier print"},
        CliCase{.name = "StandardOutputAsOutput", .args = {kImage, "-"}, .exitCode = 2, .out = "",
                .err = "px-print: OUTPUT -: px-print writes print data into a file, not to standard output; give a "
                       "file name (./- for a file named \"-\")\n",
                .setup = InstallDriver},
        CliCase{.name = "PrintDataAsImage", .args = {"job.vlp", "out.vlp"}, .exitCode = 1, .out = "",
                .err = "px-print: job.vlp is print data, not an image: px-print prints PNG, JPEG, TIFF or WebP images "
                       "(px-viewer or px-vlp-check shows print data, px-spool submit sends it to a printer)\n",
                .files = {"job.vlp"}, .setup = InstallDriverAndPrintData},
        // The engine's thread count is checked before the job: the engine
        // would take these without a word.
        CliCase{.name = "EngineThreadsNotANumber", .args = Print({}), .exitCode = 2, .out = "",
                .err = "px-print: PX315_ENGINE_THREADS=abc: the engine's thread count is a number from 1 to 8 (unset "
                       "the variable for one thread per processor)\n",
                .setup = InstallDriver, .environment = {"PX315_ENGINE_THREADS=abc"}},
        CliCase{.name = "EngineThreadsZero", .args = Print({}), .exitCode = 2, .out = "",
                .err = "px-print: PX315_ENGINE_THREADS=0: the engine's thread count is a number from 1 to 8",
                .setup = InstallDriver, .environment = {"PX315_ENGINE_THREADS=0"}},
        CliCase{.name = "EngineThreadsNine", .args = Print({}), .exitCode = 2, .out = "",
                .err = "px-print: PX315_ENGINE_THREADS=9: the engine's thread count is a number from 1 to 8",
                .setup = InstallDriver, .environment = {"PX315_ENGINE_THREADS=9"}},
        // Within the range the job goes on (to the driver, not installed here).
        CliCase{.name = "EngineThreadsEight", .args = Print({}), .exitCode = 1, .out = "",
                .err = "the driver is not installed", .environment = {"PX315_ENGINE_THREADS=8"}},
        CliCase{.name = "UnknownPlatenName", .args = Print({"--platen", "Jumbo"}), .exitCode = 1, .out = "",
                .err = "platen \"Jumbo\" is not in the driver's platen table (200 \"Standard 14x16\"",
                .setup = InstallDriver},
        CliCase{.name = "FailedJobKeepsTheEarlierPrint", .args = Print({}), .exitCode = 1, .out = nullptr,
                .err = "px-print: the driver reports: Internal Error(-701)\npx-print: code -701 LutNotOpened (the look-up "
                       "table file cannot be opened)\npx-print: the engine reads its data files from the driver "
                       "folder C:\\Windows\\System32\\spool\\drivers\\x64\\3 (",
                .files = {"out.vlp"}, .contents = {{"out.vlp", kEarlierPrint}},
                .setup = InstallDriverWithoutLookUpTable},
        CliCase{.name = "RootIsAFile", .args = Print({}), .exitCode = 1, .out = "",
                .err = "px-print: the system root {dir}/machine is a file, not a folder\n", .files = {"machine"},
                .setup = FileForRoot, .environment = {"PX315_SYSTEM_ROOT=machine"}},
        CliCase{.name = "RootUnderAFile", .args = {"--root", "machine/root", "--install-driver"}, .exitCode = 1,
                .out = "",
                .err = "px-print: the system root {dir}/machine/root cannot be made: {dir}/machine is a file, not a "
                       "folder\n",
                .files = {"machine"}, .setup = FileForRoot}),
    px::testing::CliCaseName);

// A relative PX315_SYSTEM_ROOT, as the README's own build/out/root, is the
// folder below the current one for px-print and for the plug-in it loads:
// the driver is installed there, found there by the print, and the print
// data is whole.
TEST(PxPrintRelativeRoot, InstallsThenPrints) {
  // The folder stands in for the place a user works in. It has to outlive both runs and the check
  // at the end, which read what the run before left there.
  const platform::testing::TempDir work("px315-cli");
  px::testing::ToolRunOptions options;
  // This is what the relative root is resolved against. Both runs get the same options, so the
  // print looks for the driver where the installation put it.
  options.workingFolder = work.path().string();
  // Neither run is given --root, so this variable alone decides the root. It is the one way the
  // plug-in, loaded into px-print, can be seen to agree with it on a path that is not absolute.
  options.environment = {"PX315_SYSTEM_ROOT=build/out/root"};
  const px::testing::ToolRun install = px::testing::RunTool("px-print", {"--install-driver"}, options);
  // Asserted, not just expected: without the driver the print below would fail for a reason that
  // has nothing to do with relative roots.
  ASSERT_EQ(install.exitCode, 0) << install.err;
  // Looks from the test's side, through the absolute path of the working folder. A root resolved
  // against some other folder would let the installation report success and still fail here.
  EXPECT_TRUE(fs::is_regular_file(work.path() / "build/out/root/c/Windows/System32/spool/drivers/x64/3/libK315Uni.so"));
  // Print() adds kImage as an absolute path and out.vlp as a relative one, so the print data is
  // written directly in the working folder, beside "build" and not inside the root.
  const px::testing::ToolRun print = px::testing::RunTool("px-print", Print({"--width", "2"}), options);
  ASSERT_EQ(print.exitCode, 0) << print.err;
  EXPECT_NE(print.out.find("wrote: out.vlp ("), std::string::npos) << print.out;
  // This run gets no options and so does not start in the working folder; the print is therefore
  // named by its full path, where "out.vlp" alone would not be found.
  const px::testing::ToolRun check =
      px::testing::RunTool("px-vlp-check", {"--strict", (work.path() / "out.vlp").string()});
  // The checker's output goes into the failure message, since the exit code alone would not tell
  // what is wrong with the print data.
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  // Asks for the result line as well as the exit code. The line break belongs to the search:
  // without it, a result such as "0x1" or "01" would match too.
  EXPECT_NE(check.out.find("result: 0\n"), std::string::npos) << check.out;
}

}  // namespace
