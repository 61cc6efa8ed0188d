// The simulated printer as its own process behind the spooler: print files
// checked, command jobs carried out and answered, faults, bad input, stop.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/base/last_error.h"
#include "platform/spooler/printer_data.h"
#include "platform/spooler/spool_device.h"
#include "platform/spooler/spool_jobs.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/platform_fixture.h"
#include "platform/testing/run_command.h"
#include "command_job.h"

namespace sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::testing::BackgroundProcess;
using platform::testing::RunCommand;
using platform::testing::Tool;

constexpr const char* kPrinter = "Quorvex PX-315";
constexpr const char* kPort = "USB001";

// Hand-laid command jobs.
const Bytes kDateRequest = {0x1B, '|', '1', '0', '@', 0x01, 'D', 0x00, 0x40, 0x1B, 0x00, 0x01,
                            0x04, 0x00, 0x00, 0x00, 0x1B, '|',  '1', '0', '$',  0x00, 0x00, 0x00};
// The record is code 0x1C (28) with length 4, and its payload is the block code as a word with the
// high byte first: 0x80, 0x02 asks for block 0x8002.
Bytes BlockRequest(std::uint8_t high, std::uint8_t low) {
  return {0x1B, '|', '1', '0', '@', 0x01, 'D', 0x00, 0x40, 0x1C, 0x00, 0x04,
          0x00, 0x00, high, low, 0x1B, '|', '1', '0', '$', 0x00, 0x00, 0x00};
}
// Colour heads, right platen: K 2, M 0, C -4, Y 4 (patterns 3, 5, 9, 1).
const Bytes kFiringAdjust = {
    0x1B, '|',  '1',  '0',  '@',  0x02, 'D',  0x01, 0x00, 0x00, 0x00, 0x65,  // adjustment start, colour heads
    0x40, 0x16, 0x00, 0x00,                                                  // CmdAdjustBegin
    0x40, 0x2E, 0x00, 0x20,                                                  // CmdFiringAdjust
    0,    0,    0,    5,    0,    0,    0,    2,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFC,
    0,    0,    0,    4,    0,    0,    0,    1,    0,    0,    0,    0,    0,    0,    0,    0,
    0x1B, '|',  '1',  '0',  '$',  0x00, 0x00, 0x00};
// Left platen, X shown as -6 (coded -12), Y shown as 3 (coded 6).
const Bytes kAdjustPos = {0x1B, '|',  '1',  '0',  '@',  0x02, 'D',  0x00, 0x00, 0x00, 0x00, 0x65,
                          0x40, 0x16, 0x00, 0x00, 0x40, 0x3F, 0x00, 0x04, 0x00, 0xF4, 0x06, 0x00,
                          0x1B, '|',  '1',  '0',  '$',  0x00, 0x00, 0x00};

// Binary mode keeps the bytes as they are, which the comparison of print files needs. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream closes on return, so the bytes are written out before another process is told to read
// the file.
void WriteFile(const std::filesystem::path& p, const Bytes& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// "key: value" lines of px-vlp-check.
std::map<std::string, std::string> ReportLines(const std::string& text) {
  // The first ": " splits the line, so a value may hold further colons. Lines without one are
  // skipped, and a key that comes twice keeps its last value.
  std::map<std::string, std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (const auto colon = line.find(": "); colon != std::string::npos)
      lines[line.substr(0, colon)] = line.substr(colon + 2);
  return lines;
}

class SimPrinterTest : public platform::testing::PlatformTest {
 protected:
  void SetUp() override {
    // Driver and port come before the printer that names them. The handle from AddPrinter is
    // closed, and printer_ is opened by name and kept for the whole test. No simulated printer
    // runs yet; a test starts its own, so it can also look at a port with nothing behind it.
    const platform::DriverInfo2 driver{3, kPrinter, platform::kSpoolEnvironment, "", "", ""};
    ASSERT_TRUE(platform::AddPrinterDriver({}, 2, &driver));
    ASSERT_TRUE(platform::AddLocalPort({}, {kPort, "Local Port", platform::PortKind::Device, {}}));
    platform::PrinterInfo2 info{};
    info.printerName = kPrinter;
    info.portName = kPort;
    info.driverName = kPrinter;
    info.printProcessor = "WinPrint";
    platform::PrinterHandle h = platform::AddPrinter({}, 2, &info);
    ASSERT_NE(h, nullptr);
    platform::ClosePrinter(h);
    ASSERT_TRUE(platform::OpenPrinter(kPrinter, &printer_, nullptr));
  }
  void TearDown() override { platform::ClosePrinter(printer_); }

  std::vector<std::string> Sim(std::vector<std::string> args) {
    args.insert(args.begin(), {Tool("px-sim-printer"), "--root", root().string()});
    return args;
  }
  std::unique_ptr<BackgroundProcess> Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"run", "--port", kPort};
    args.insert(args.end(), extra.begin(), extra.end());
    // Waits until the value can be read at all, not until it says ready, so a start with
    // "not-ready" passes too. The check is an EXPECT because ASSERT works only in functions that
    // return void. The caller owns the process.
    auto sim = std::make_unique<BackgroundProcess>(Sim(args));
    for (int i = 0; i < 1000 && !Value("KqLemCheck"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Value("KqLemCheck").has_value()) << "the printer serves its ready value";
    return sim;
  }
  nlohmann::json Status() {
    const auto r = RunCommand(Sim({"status", "--port", kPort}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Text that is not JSON throws here and so fails the test.
    return nlohmann::json::parse(r.out);
  }
  // Waits until the printer has taken `n` jobs; its status then.
  nlohmann::json WaitForJobs(std::uint64_t n) {
    // 500 rounds with 20 ms between them, so the limit is at least 10 seconds. Dropped, empty and
    // faulty jobs count as taken too, so n is the number of jobs submitted, whatever became of
    // them.
    for (int i = 0; i < 500; ++i) {
      auto status = Status();
      if (status.at("jobs_taken").get<std::uint64_t>() >= n) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the printer did not take " << n << " jobs";
    return Status();
  }
  void Submit(const Bytes& job, const char* name) {
    // The file's name without its extension becomes the document name in the job log: "date.job"
    // shows up as "date". A failing ASSERT below leaves only Submit; the test that called it runs
    // on.
    const auto file = root() / name;
    WriteFile(file, job);
    const auto r = RunCommand({Tool("px-spool"), "--root", root().string(), "submit", kPrinter, file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  std::optional<Bytes> Value(const char* name) {
    // 516 bytes hold the largest piece, 4 of status and 512 of data. The result is then cut to the
    // size the call reports. Any error gives no value, which is also how a printer that is off
    // shows itself.
    Bytes out(516);
    std::uint32_t needed = 0, type = 0;
    if (platform::GetPrinterData(printer_, name, &type, out, &needed) != platform::ERROR_SUCCESS) return std::nullopt;
    out.resize(needed);
    return out;
  }
  // Reads "KqLemRawReadTest" until `count` answers that are not empty came,
  // or the time is up (empty answers are skipped, as the tool skips them).
  std::vector<Bytes> ReadAnswers(std::size_t count, int timeoutMs = 5000) {
    // A successful read uses the piece up, so each answer is kept here and cannot be read again.
    // After the time limit there may be fewer than `count`; callers check the size before they
    // index.
    std::vector<Bytes> answers;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (answers.size() < count && std::chrono::steady_clock::now() < deadline) {
      auto v = Value("KqLemRawReadTest");
      // Four zero bytes mean a good status with nothing to read, and these are skipped. Four bytes
      // such as 1 0 0 0 are a status error and count as an answer.
      if (v && (v->size() > 4 || (v->size() == 4 && (*v)[0] != 0))) answers.push_back(*v);
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return answers;
  }

  platform::PrinterHandle printer_ = nullptr;
};

TEST_F(SimPrinterTest, APrintFileIsCheckedWithTheCheckersDotTotals) {
  const auto vlp = root() / "coffee.vlp";
  ASSERT_EQ(RunCommand({Tool("px-print"), "--root", root().string(), "--install-driver"}).exitCode, 0);
  ASSERT_EQ(RunCommand({Tool("px-print"), "--root", root().string(), std::string(PX_SAMPLE_IMAGES) + "coffee.png",
                        vlp.string()})
                .exitCode,
            0);
  // The checker runs by itself on the same file first. Its report is the reference, so the test
  // needs no dot totals written into it.
  const auto checked = RunCommand({Tool("px-vlp-check"), vlp.string()});
  ASSERT_EQ(checked.exitCode, 0);
  const auto expected = ReportLines(checked.out);
  auto sim = Start();
  const auto r = RunCommand({Tool("px-spool"), "--root", root().string(), "submit", kPrinter, vlp.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto job = WaitForJobs(1).at("jobs").at(0);
  EXPECT_EQ(job.at("kind"), "print");
  EXPECT_EQ(job.at("document"), "coffee");
  EXPECT_EQ(job.at("datatype"), "RAW");
  EXPECT_EQ(job.at("result"), 0);
  // The printer's log holds the report's values as text under the same keys, so they compare as
  // strings. at() throws if either side lacks a key.
  for (const char* key : {"result", "color_dot_total", "white_dot_total", "density_c", "density_m", "density_y",
                          "density_k", "density_white", "job_name", "dot_totals"})
    EXPECT_EQ(job.at("check").at(key).get<std::string>(), expected.at(key)) << key;
  // Without this, a blank page would pass: two totals of zero are equal as well.
  EXPECT_NE(expected.at("color_dot_total"), "0");
  EXPECT_EQ(ReadFile(job.at("file").get<std::string>()), ReadFile(vlp)) << "the job's exact bytes are kept";
  EXPECT_EQ(job.at("size"), std::filesystem::file_size(vlp));
}

TEST_F(SimPrinterTest, CommandJobsChangeTheStateAndTheRepliesReadBackOnce) {
  auto sim = Start();
  // The order counts: jobs are carried out as they come, and the block reply shows the state at
  // its turn. Asked first, it would hold zeros in place of the new firing values.
  Submit(kFiringAdjust, "firing.job");
  Submit(kAdjustPos, "align.job");
  Submit(BlockRequest(0x80, 0x02), "block.job");
  const auto status = WaitForJobs(3);
  EXPECT_EQ(status.at("printer").at("firing").at("colour").at("right"),
            nlohmann::json({{"K", 2}, {"M", 0}, {"C", -4}, {"Y", 4}}));
  // The status holds the coded bytes, 0xF4 as -12 and 6, not the halved figures that are shown to
  // people.
  EXPECT_EQ(status.at("printer").at("alignment").at("left"), nlohmann::json({{"x", -12}, {"y", 6}}));
  EXPECT_EQ(status.at("printer").at("clock_set"), 0x65000000) << "the adjustment jobs set the printer's clock";

  // The block reply: one piece of a good status and 512 bytes: the frame
  // ("@", 7, length 80: code, side 0, 64 data bytes, checksum), then zeros.
  const auto answers = ReadAnswers(1);
  // ASSERT, since the lines below index into the answer.
  ASSERT_EQ(answers.size(), 1u);
  const Bytes& piece = answers[0];
  ASSERT_EQ(piece.size(), 516u);
  EXPECT_EQ(Bytes(piece.begin(), piece.begin() + 16), (Bytes{0, 0, 0, 0, '@', 7, 0, 80, 0, 0, 0x80, 0x02, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(piece.begin() + 16, piece.begin() + 20), (Bytes{0, 0, 0, 64}));
  // Data bytes 4..7: right platen K M C Y; the sum is that one word.
  EXPECT_EQ(Bytes(piece.begin() + 20, piece.begin() + 28), (Bytes{0, 0, 0, 0, 2, 0, 0xFC, 4}));
  // The data starts at 4 + 16 = 20 and is 64 bytes long, so the sum stands at 84. Of the sixteen
  // words only one is not zero, which makes the sum equal to it.
  EXPECT_EQ(Bytes(piece.begin() + 84, piece.begin() + 88), (Bytes{0x02, 0x00, 0xFC, 0x04}));
  EXPECT_EQ(Value("KqLemRawReadTest"), (Bytes{0, 0, 0, 0})) << "read once: nothing more";

  // The alignment reads back through block 0x8001 (X of the left platen at 54).
  Submit(BlockRequest(0x80, 0x01), "x.job");
  const auto x = ReadAnswers(1);
  ASSERT_EQ(x.size(), 1u);
  // 4 status bytes, 4 of frame head and 12 of code, side and count come before the data.
  EXPECT_EQ(x[0][4 + 16 + 54], 0xF4);
}

TEST_F(SimPrinterTest, FaultsSwitchAtStartAndWhileRunning) {
  // The fault is in force from the first value served, so the check right after Start needs no
  // wait.
  auto sim = Start({"--fault", "not-ready"});
  EXPECT_EQ(Value("KqLemCheck"), (Bytes{1, 0, 0, 0}));
  auto r = RunCommand(Sim({"fault", "--port", kPort, "not-ready=off", "status-error=2", "bad-length"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The command prints the switches now in force. not-ready was turned off and is left out.
  EXPECT_EQ(r.out, "status-error=2\nbad-length=on\n");
  // The running printer reads its switches on its next poll, so the change shows only after a
  // while. The check after the loop reports a printer that never got there.
  for (int i = 0; i < 500 && Value("KqLemCheck") != Bytes{0, 0, 0, 0}; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Value("KqLemCheck"), (Bytes{0, 0, 0, 0}));

  // Two status errors, then the date frame with a length one too long.
  Submit(kDateRequest, "date.job");
  // Three reads for one request: the two status errors are handed out before the frame and do not
  // replace it. The date frame's true length is 8 and reads 9.
  const auto answers = ReadAnswers(3);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(answers[1], (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(Bytes(answers[2].begin(), answers[2].begin() + 10), (Bytes{0, 0, 0, 0, '@', 5, 0, 9, 0x07, 0xD0}))
      << "2000, the fresh printer's year";

  // Switches apply from left to right, so "clear" has to stand first; at the end it would wipe out
  // the other two. It also removes the bad length left from above.
  ASSERT_EQ(RunCommand(Sim({"fault", "--port", kPort, "clear", "no-reply", "drop-jobs=1"})).exitCode, 0);
  // Gives the printer time to read the new switches. A job taken before that would be answered as
  // usual and the counts below would be off.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Submit(kDateRequest, "dropped.job");
  Submit(kDateRequest, "unanswered.job");
  const auto status = WaitForJobs(3);
  // Index 0 is the date request from above. drop-jobs=1 takes the next job only, so the one after
  // it is carried out and just gets no reply.
  EXPECT_EQ(status.at("jobs").at(1).at("kind"), "dropped");
  EXPECT_EQ(status.at("jobs").at(2).at("kind"), "command");
  // Nothing is expected, so this read runs its full time; a short limit keeps the test quick.
  EXPECT_TRUE(ReadAnswers(1, 300).empty()) << "no reply: the tool times out";
  // The count goes down with each dropped job and is used up here.
  EXPECT_EQ(status.at("faults").at("drop_jobs"), 0);
}

TEST_F(SimPrinterTest, BadInputGetsClearCodesAndThePrinterGoesOn) {
  auto sim = Start();
  // A job of zero bytes, through the spooler's calls.
  const platform::DocInfo1 doc{"nothing", nullptr, "RAW"};
  // Starting and ending a document with no write between them gives a job of zero bytes, without a
  // file to submit.
  ASSERT_NE(platform::StartDocPrinter(printer_, 1, &doc), 0u);
  ASSERT_TRUE(platform::EndDocPrinter(printer_));
  // The record claims 65535 bytes and none follow. It is still logged as a command job, since the
  // start alone decides the kind.
  Submit({0x1B, '|', '1', '0', '@', 0x01, 'D', 0x00, 0x40, 0x1C, 0xFF, 0xFF}, "cut.job");
  // The letter H sends this to the print checker, which reports its failures as negative codes.
  Submit({0x1B, '|', '1', '0', '@', 0x02, 'H', 0x00, 0x00, 0x00, 0x00, 0x00, 0xEE}, "garbage.vlp");
  const auto jobs = WaitForJobs(3).at("jobs");
  EXPECT_EQ(jobs.at(0).at("kind"), "empty");
  EXPECT_EQ(jobs.at(0).at("result"), kJobEmpty);
  EXPECT_EQ(jobs.at(1).at("kind"), "command");
  EXPECT_EQ(jobs.at(1).at("result"), kCommandJobRecordCut);
  EXPECT_EQ(jobs.at(2).at("kind"), "print");
  EXPECT_LT(jobs.at(2).at("result").get<int>(), 0);
  Bytes out(516);
  std::uint32_t needed = 0;
  // The printer is running here, so the error speaks of the name and not of a printer that is off.
  EXPECT_EQ(platform::GetPrinterData(printer_, "KqLemNoSuchValue", nullptr, out, &needed),
            platform::ERROR_FILE_NOT_FOUND);
  // A good request after all the bad ones shows that none of them stopped the printer or left it
  // unable to reply.
  Submit(kDateRequest, "date.job");
  EXPECT_EQ(ReadAnswers(1).size(), 1u) << "still answering";
}

TEST_F(SimPrinterTest, ASignalStopsItCleanlyAndWaitingJobsAreTakenOnTheNextStart) {
  auto sim = Start();
  sim->Signal(SIGTERM);
  // Compares the exit code, so a process killed by force or still running after 10 seconds fails
  // here.
  EXPECT_EQ(sim->Wait(10000), 0);
  EXPECT_FALSE(platform::SpoolDeviceAttached(kPort));
  EXPECT_FALSE(Value("KqLemCheck").has_value()) << "a printer that is off is not ready";
  // The status stays readable after the process is gone, because the printer writes it a last time
  // as it ends.
  EXPECT_EQ(Status().at("running"), false);
  // Nothing is attached to the port now, so the job waits in the spooler until the second start
  // takes it.
  Submit(kDateRequest, "date.job");
  auto again = Start();
  EXPECT_EQ(WaitForJobs(1).at("jobs").at(0).at("document"), "date");
  EXPECT_EQ(ReadAnswers(1).size(), 1u);
}

TEST_F(SimPrinterTest, TheCommandLineNamesWhatIsWrong) {
  // Code 2 stands for a wrong command line, code 1 for a correct one that fails on the port. The
  // last case needs a port that has had no printer yet, so the table runs before Start below; a
  // stopped printer would still have a status.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{}, 2, "no command given"},
      {{"serve"}, 2, "unknown command \"serve\""},
      {{"run"}, 2, "run needs --port"},
      {{"run", "--port", kPort, "--fault", "on-fire"}, 2, "unknown fault \"on-fire\""},
      {{"run", "--port", kPort, "--fault", "slow-reply=soon"}, 2, "does not take the value \"soon\""},
      {{"fault", "--port", kPort}, 2, "fault needs at least one switch"},
      {{"status", "--verbose"}, 2, "unknown option \"--verbose\" for status"},
      {{"run", "--port", "LPT9:"}, 1, "no such device port"},
      {{"status", "--port", kPort}, 1, "no status of port"},
  };
  for (const auto& c : cases) {
    const auto r = RunCommand(Sim(c.args));
    EXPECT_EQ(r.exitCode, c.code) << c.message;
    // The message only has to occur somewhere in the error output, so the tool may print more
    // around it.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The first printer has to hold the port while the second one tries; a port takes one printer at
  // a time.
  auto sim = Start();
  const auto second = RunCommand(Sim({"run", "--port", kPort}));
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("another printer is attached"), std::string::npos) << second.err;
  // Help that was asked for is no error: it goes to standard output and ends with 0, while a call
  // with no command at all ends with 2.
  const auto help = RunCommand(Sim({"--help"}));
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: px-sim-printer"), std::string::npos);
}

}  // namespace
}  // namespace sim
