// Print jobs: they reach the port only when their document ends, whole,
// from several processes at once; dead writers leave nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/base/faults.h"
#include "platform/base/last_error.h"
#include "platform/spooler/printer_data.h"
#include "platform/spooler/spool_device.h"
#include "platform/spooler/spool_jobs.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/helper_process.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

// Follows print jobs from StartDocPrinter to the port and checks that only ended documents arrive,
// with their bytes intact. SendJob and the helper processes feed the printers; TakeAll empties the
// device port as its reader would, and Queue lists what a printer still holds. SetUp makes two
// printers: Device, on a device port whose jobs wait to be taken, and ToFile, on a port that
// writes to a file. Several tests look past the calls into the spooler's folders, at the state
// file, the inbox and the held jobs.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The data of job `i` of writer `tag`: its name, then bytes that depend on both.
std::string JobData(const std::string& tag, int i) {
  // The length grows by 97 bytes a job and the letters shift with i, so mixed-up or cut jobs don't
  // compare equal. For i = 2 the letters start c, j, q (2, 9 and 16 into the alphabet).
  std::string data = tag + "-" + std::to_string(i) + ":";
  for (int k = 0; k < 3000 + 97 * i; ++k) data += static_cast<char>('a' + (k * 7 + i) % 26);
  return data;
}

// Prints one whole RAW job and tells whether the calls succeeded. After a failure the later steps
// are skipped but the handle is still closed, which aborts a document left open. Tests read the
// last error after this returns, so ClosePrinter must not disturb it.
bool SendJob(const std::string& printer, const std::string& document, const std::string& data) {
  PrinterHandle h = nullptr;
  if (!OpenPrinter(printer, &h, nullptr)) return false;
  const DocInfo1 info{document.c_str(), nullptr, "RAW"};
  bool ok = StartDocPrinter(h, 1, &info) != 0 && StartPagePrinter(h);
  // In two writes, as senders do.
  const std::size_t half = data.size() / 2;
  std::uint32_t written = 0;
  ok = ok && WritePrinter(h, data.data(), static_cast<std::uint32_t>(half), &written) && written == half;
  ok = ok && WritePrinter(h, data.data() + half, static_cast<std::uint32_t>(data.size() - half), &written);
  ok = ok && EndPagePrinter(h) && EndDocPrinter(h);
  ClosePrinter(h);
  return ok;
}

PX_TEST_HELPER(SpoolJobWriter) {
  const std::string tag = args.at(0);
  const int count = std::stoi(args.at(1));
  PrinterHandle h = nullptr;
  // Used for SetPrinterData; each SendJob opens a handle of its own. The exit code tells the
  // parent which step failed: 2 open, 3 job, 4 printer data.
  const PrinterDefaults all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinter("Device", &h, &all)) return 2;
  for (int i = 0; i < count; ++i) {
    if (!SendJob("Device", tag + "-" + std::to_string(i), JobData(tag, i))) return 3;
    // Records the job's number under the job's name, so the parent can check the state as well as
    // the jobs.
    const std::uint8_t value[] = {static_cast<std::uint8_t>(i)};
    if (SetPrinterData(h, tag + "-" + std::to_string(i), REG_BINARY, value) != ERROR_SUCCESS) return 4;
  }
  ClosePrinter(h);
  return 0;
}

// Starts a job, writes part of it and stops there.
PX_TEST_HELPER(SpoolHangingJobWriter) {
  PrinterHandle h = nullptr;
  const DocInfo1 info{"unfinished", nullptr, "RAW"};
  if (!OpenPrinter(args.at(0), &h, nullptr) || !StartDocPrinter(h, 1, &info)) return 2;
  const std::string data(5000, 'x');
  std::uint32_t written = 0;
  if (!WritePrinter(h, data.data(), 5000, &written)) return 3;
  // Said only after the write has returned, so the parent can rely on the job being partly
  // written.
  testing::HelperSay("writing");
  // pause returns after a handled signal, so it is repeated until the parent kills the process.
  for (;;) ::pause();
}

// Starts a change of the spooler's state and stops halfway through writing it.
PX_TEST_HELPER(SpoolHangingStateWriter) {
  InjectFault(Fault::SpoolWriterHang);
  PrinterHandle h = nullptr;
  const PrinterDefaults all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinter("Device", &h, &all)) return 2;
  // Said before the change starts; the parent must still look for the unfinished file.
  testing::HelperSay("writing");
  const std::uint8_t value[] = {1};
  SetPrinterData(h, "Lost", REG_BINARY, value);
  return 1;  // never reached
}

class SpoolJobsTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    const DriverInfo2 driver{3, "Quorvex PX-315", kSpoolEnvironment, "", "", ""};
    ASSERT_TRUE(AddPrinterDriver({}, 2, &driver));
    ASSERT_TRUE(AddLocalPort({}, {"USB001", "Local Port", PortKind::Device, {}}));
    ASSERT_TRUE(AddLocalPort({}, {"FILE1", "Local Port", PortKind::FileOutput, "C:\\Out\\job.prn"}));
    // A printer names its driver and port, so those are added first.
    AddOn("Device", "USB001");
    AddOn("ToFile", "FILE1");
  }
  static void AddOn(const char* name, const char* port) {
    PrinterInfo2 info{};
    info.printerName = name;
    info.portName = port;
    info.driverName = "Quorvex PX-315";
    info.printProcessor = "WinPrint";
    PrinterHandle h = AddPrinter({}, 2, &info);
    ASSERT_NE(h, nullptr);
    ClosePrinter(h);
  }
  // Every job waiting at the device port: document name -> data.
  std::map<std::string, std::string> TakeAll(SpoolDevice& device) {
    // Jobs are keyed by document name, so two of the same name would leave one entry. Each job's
    // data is read before the next overwrites the file.
    std::map<std::string, std::string> jobs;
    const auto file = root() / "taken.bin";
    while (auto job = device.TakeNextJob(file)) {
      EXPECT_EQ(job->datatype, "RAW");
      EXPECT_EQ(job->printer, "Device");
      const std::string data = ReadText(file);
      EXPECT_EQ(data.size(), job->size);
      jobs[job->document] = data;
    }
    return jobs;
  }
  std::vector<std::string> Queue(const char* printer) {
    PrinterHandle h = nullptr;
    EXPECT_TRUE(OpenPrinter(printer, &h, nullptr));
    // 8192 bytes, held as 64-bit words so that JobInfo1 is aligned when the buffer is read as an
    // array of it.
    std::vector<std::uint64_t> words(1024);
    std::uint32_t needed = 0, returned = 0;
    EXPECT_TRUE(EnumJobs(h, 0, 100, 1, {reinterpret_cast<std::uint8_t*>(words.data()), 8192}, &needed, &returned));
    ClosePrinter(h);
    std::vector<std::string> out;
    const auto* jobs = reinterpret_cast<const JobInfo1*>(words.data());
    // Copied into strings, since the records live in a buffer local to this call.
    for (std::uint32_t i = 0; i < returned; ++i) out.push_back(std::string(jobs[i].document) + ":" + jobs[i].statusText);
    return out;
  }
};

TEST_F(SpoolJobsTest, AJobReachesItsPortOnlyWhenItsDocumentEnds) {
  auto device = SpoolDevice::Attach("USB001");
  ASSERT_TRUE(device.has_value());
  PrinterHandle h = nullptr;
  ASSERT_TRUE(OpenPrinter("Device", &h, nullptr));
  const DocInfo1 info{"Photo", nullptr, "RAW"};
  const std::uint32_t id = StartDocPrinter(h, 1, &info);
  ASSERT_NE(id, 0u);
  // One handle holds one open document at a time.
  EXPECT_EQ(StartDocPrinter(h, 1, &info), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_STATE);
  std::uint32_t written = 0;
  // No page was started: writing and ending the document work without one.
  ASSERT_TRUE(WritePrinter(h, "abc", 3, &written));
  EXPECT_EQ(device->WaitingJobs(), 0u);
  EXPECT_EQ(Queue("Device"), std::vector<std::string>{"Photo:spooling"});
  ASSERT_TRUE(EndDocPrinter(h));
  EXPECT_EQ(Queue("Device"), std::vector<std::string>{"Photo:at the port"});
  EXPECT_FALSE(WritePrinter(h, "abc", 3, &written));
  EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);

  // Aborted: nothing reaches the port. Zero bytes: a job of zero bytes.
  ASSERT_NE(StartDocPrinter(h, 1, &info), 0u);
  ASSERT_TRUE(WritePrinter(h, "zzz", 3, &written));
  ASSERT_TRUE(AbortPrinter(h));
  // With no datatype given the job counts as RAW, which TakeAll checks.
  const DocInfo1 empty{"Empty", nullptr, nullptr};
  ASSERT_NE(StartDocPrinter(h, 1, &empty), 0u);
  ASSERT_TRUE(EndDocPrinter(h));
  // A handle closed with its document open aborts it.
  ASSERT_NE(StartDocPrinter(h, 1, &info), 0u);
  ASSERT_TRUE(WritePrinter(h, "zzz", 3, &written));
  ClosePrinter(h);

  // The two aborted jobs are also called Photo; had one arrived, zzz would stand in place of abc.
  const auto jobs = TakeAll(*device);
  EXPECT_EQ(jobs, (std::map<std::string, std::string>{{"Photo", "abc"}, {"Empty", ""}}));
  EXPECT_TRUE(Queue("Device").empty());
}

TEST_F(SpoolJobsTest, AJobFileThatCannotBeReadIsPutAsideNamed) {
  auto device = SpoolDevice::Attach("USB001");
  ASSERT_TRUE(device.has_value());
  const auto inbox = SpoolPortFolder("USB001") / "inbox";
  {
    // %ZZ isn't a valid percent code, so the printer's name can't be decoded.
    std::ofstream out(inbox / "7.job", std::ios::binary);
    out << "PX315-JOB 1\njob id=7 printer=%ZZ\n\ndata";
  }
  std::string bad;
  // No job is returned, but the file is moved out of the inbox into bad, so it can't block the
  // jobs that follow.
  EXPECT_FALSE(device->TakeNextJob(root() / "taken.bin", &bad).has_value());
  EXPECT_EQ(bad, "7.job");
  EXPECT_TRUE(std::filesystem::exists(inbox / "bad" / "7.job")) << "kept for people to look at";
  ASSERT_TRUE(SendJob("Device", "good", "ok"));
  EXPECT_EQ(TakeAll(*device), (std::map<std::string, std::string>{{"good", "ok"}}));
}

TEST_F(SpoolJobsTest, AFileOutputPortHoldsTheLastJobsBytes) {
  // The explicit length keeps the NUL at the front, where a C string would end.
  const std::string data("\0\x1b|10@\x02H\0", 8);
  // The first job is longer than the second, 17 bytes against 8, so a file not cut back would show
  // the first one's tail.
  ASSERT_TRUE(SendJob("ToFile", "one", "first job, longer"));
  ASSERT_TRUE(SendJob("ToFile", "two", data));
  EXPECT_EQ(ReadText(root() / "c" / "Out" / "job.prn"), data);
  EXPECT_TRUE(Queue("ToFile").empty());

  // A state edited by hand to name a host file: the job is held, nothing
  // is written outside the root.
  testing::TempDir outside("px315-outside");
  const std::filesystem::path stateFile = root() / "spooler" / "spooler.state";
  std::string state = ReadText(stateFile);
  const std::string drivePath = "file=C%3A%5COut%5Cjob.prn";
  ASSERT_NE(state.find(drivePath), std::string::npos);
  std::string hostPath = "file=";
  // Puts the path in the state file's percent form: letters and digits stay, a slash becomes %2F.
  // The char is unsigned because isalnum takes no negative values other than EOF.
  for (const unsigned char c : (outside.path() / "job.prn").string()) {
    char coded[4];
    std::snprintf(coded, sizeof coded, "%%%02X", c);
    hostPath += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(coded);
  }
  state.replace(state.find(drivePath), drivePath.size(), hostPath);
  std::ofstream(stateFile, std::ios::binary | std::ios::trunc) << state;
  EXPECT_FALSE(SendJob("ToFile", "three", "third"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  EXPECT_FALSE(std::filesystem::exists(outside.path() / "job.prn"));
  EXPECT_EQ(Queue("ToFile").size(), 1u) << "held";
}

// A pipe where the port's file should be: the job fails at once, as one to
// a file that cannot be written, and stays queued; nothing waits for a
// reader (the child's alarm would end it).
TEST_F(SpoolJobsTest, APipeAtTheFilePortsFileIsRefused) {
  std::filesystem::create_directories(root() / "c" / "Out");
  const std::filesystem::path pipe = root() / "c" / "Out" / "job.prn";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening a pipe to write can wait for a reader, so the job is sent from a child that an alarm
  // can end without taking the test run with it. The child leaves through _exit, which skips the
  // clean-up of the fixture it shares with the parent.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);
    const bool sent = SendJob("ToFile", "one", "first job");
    ::_exit(!sent && GetLastError() == ERROR_WRITE_FAULT ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << " (14: it waited for a reader)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "refused with ERROR_WRITE_FAULT";
  EXPECT_EQ(Queue("ToFile").size(), 1u) << "held";
  // lstat doesn't open the pipe; it must still be there, not replaced by an ordinary file.
  struct stat st {};
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SpoolJobsTest, RefusedWritesAndPortsAreReported) {
  PrinterHandle h = nullptr;
  ASSERT_TRUE(OpenPrinter("Device", &h, nullptr));
  const DocInfo1 info{"Short", nullptr, "RAW"};
  const DocInfo1 emf{"Emf", nullptr, "NT EMF 1.008"};
  const DocInfo1 toFile{"File", "C:\\x.prn", "RAW"};
  EXPECT_EQ(StartDocPrinter(h, 1, &emf), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATATYPE);
  EXPECT_EQ(StartDocPrinter(h, 1, &toFile), 0u);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  ASSERT_NE(StartDocPrinter(h, 1, &info), 0u);
  // The fault lets half of the ten bytes through. written starts at 99, so the 5 can only come
  // from the call.
  InjectFault(Fault::SpoolWrite, "Device");
  std::uint32_t written = 99;
  EXPECT_FALSE(WritePrinter(h, "0123456789", 10, &written));
  EXPECT_EQ(written, 5u) << "a short write says how far it got";
  EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
  ClearFaults();
  ASSERT_TRUE(AbortPrinter(h));

  // The port's monitor removed: the job is held in the queue.
  ClosePrinter(h);
  ASSERT_TRUE(OpenPrinter("ToFile", &h, nullptr));
  ASSERT_NE(StartDocPrinter(h, 1, &info), 0u);
  PrinterHandle admin = nullptr;
  const PrinterDefaults all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  // A second handle deletes the printer while h has a document open; the end of that document then
  // fails, but its job isn't thrown away.
  ASSERT_TRUE(OpenPrinter("ToFile", &admin, &all));
  ASSERT_TRUE(DeletePrinter(admin));
  ClosePrinter(admin);
  EXPECT_FALSE(EndDocPrinter(h));
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_DELETED);
  ClosePrinter(h);
  int held = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root() / "spooler" / "jobs"))
    held += entry.path().extension() == ".held";
  EXPECT_EQ(held, 1) << "the job stays in the queue, held";
}

TEST_F(SpoolJobsTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kJobs = 12;
  // Both children are started before either is waited for, so their writes can overlap.
  testing::ChildProcess a("SpoolJobWriter", {"a", std::to_string(kJobs)});
  testing::ChildProcess b("SpoolJobWriter", {"b", std::to_string(kJobs)});
  EXPECT_EQ(a.Wait(60000), 0);
  EXPECT_EQ(b.Wait(60000), 0);
  auto device = SpoolDevice::Attach("USB001");
  ASSERT_TRUE(device.has_value());
  const auto jobs = TakeAll(*device);
  ASSERT_EQ(jobs.size(), 2u * kJobs);
  PrinterHandle h = nullptr;
  ASSERT_TRUE(OpenPrinter("Device", &h, nullptr));
  for (const std::string tag : {"a", "b"})
    for (int i = 0; i < kJobs; ++i) {
      const std::string name = tag + "-" + std::to_string(i);
      EXPECT_EQ(jobs.at(name), JobData(tag, i)) << name;
      // 0xFF is outside 0 to 11, so a call that stored nothing fails the check.
      std::uint8_t value = 0xFF;
      std::uint32_t needed = 0;
      EXPECT_EQ(GetPrinterData(h, name, nullptr, std::span(&value, 1), &needed), ERROR_SUCCESS) << name;
      EXPECT_EQ(value, i);
    }
  ClosePrinter(h);
}

TEST_F(SpoolJobsTest, AWriterKilledMidJobLeavesNoJobAndAReadableSpooler) {
  testing::ChildProcess writer("SpoolHangingJobWriter", {"Device"});
  ASSERT_EQ(writer.ReadLine(10000), "writing");
  EXPECT_EQ(Queue("Device"), std::vector<std::string>{"unfinished:spooling"});
  writer.Kill();
  // The listing itself has to notice that the writer is gone; no other spooler call comes in
  // between.
  EXPECT_TRUE(Queue("Device").empty()) << "the dead writer's job is removed";
  auto device = SpoolDevice::Attach("USB001");
  ASSERT_TRUE(device.has_value());
  EXPECT_EQ(device->WaitingJobs(), 0u);
  ASSERT_TRUE(SendJob("Device", "after", "ok"));
  EXPECT_EQ(TakeAll(*device), (std::map<std::string, std::string>{{"after", "ok"}}));
}

TEST_F(SpoolJobsTest, AStateWriterKilledHalfwayChangesNothing) {
  const auto stateFile = root() / "spooler" / "spooler.state";
  const std::string before = ReadText(stateFile);
  testing::ChildProcess writer("SpoolHangingStateWriter");
  ASSERT_EQ(writer.ReadLine(10000), "writing");
  const auto unfinished = stateFile.string() + ".new-" + std::to_string(writer.pid());
  // Up to 5000 waits of 1 ms; the file may appear some time after the line is said.
  for (int i = 0; i < 5000 && !std::filesystem::exists(unfinished); ++i) ::usleep(1000);
  ASSERT_TRUE(std::filesystem::exists(unfinished)) << "the writer is halfway";
  // Readers go on; another writer gives up in time.
  PrinterHandle h = nullptr;
  const PrinterDefaults all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinter("Device", &h, &all));
  SetSpoolLockTimeoutMs(100);
  const std::uint8_t value[] = {2};
  EXPECT_EQ(SetPrinterData(h, "Other", REG_BINARY, value), ERROR_BUSY);
  writer.Kill();
  // Compared before the next change, while the file can only be as the dead writer left it.
  EXPECT_EQ(ReadText(stateFile), before);
  EXPECT_EQ(SetPrinterData(h, "Other", REG_BINARY, value), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(unfinished));
  std::uint8_t out[4];
  std::uint32_t needed = 0;
  EXPECT_EQ(GetPrinterData(h, "Lost", nullptr, out, &needed), ERROR_FILE_NOT_FOUND);
  ClosePrinter(h);
}

}  // namespace
}  // namespace platform
