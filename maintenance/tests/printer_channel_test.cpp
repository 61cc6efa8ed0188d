// The tool's printer channel, reader and command jobs against a simulated
// printer running as a process of its own: jobs change its state as sent,
// replies come back through the printer-data values, every fault switch
// gives its code and nothing waits without end.
#include <gtest/gtest.h>

#include <string>

#include "channel/block_frame.h"
#include "channel/printer_blocks.h"
#include "channel/printer_reader.h"
#include "channel/reply_parsers.h"
#include "jobs/alignment_jobs.h"
#include "jobs/firing_jobs.h"
#include "maintenance/maint_codes.h"
#include "patterns/check_patterns.h"
#include "platform/spooler/spooler.h"
#include "sim_printer_fixture.h"

namespace maint {
namespace {

using testing::kPort;
using testing::kPrinter;
using ChannelTest = testing::SimPrinterTest;

TEST_F(ChannelTest, FiringAndAlignmentJobsChangeThePrinterAsSent) {
  StartPrinter();
  // White heads, right platen, patterns K 3, M 5, C 9, Y 1: 5 minus each.
  EXPECT_EQ(SendFiringAdjustValues(kPrinter, true, true, 5 - 9, 5 - 5, 5 - 1, 5 - 3), 0);
  // Left platen, X shown as -6 and Y shown as 3: coded -2 times each.
  EXPECT_EQ(CAdjustCmd::SendAdjustPosJob(kPrinter, false, -6, 12), 0);
  const auto status = rig().WaitForJobs(kPort, 2);
  const auto& printer = status.at("printer");
  EXPECT_EQ(printer.at("firing").at("white").at("right"),
            nlohmann::json({{"W1", 2}, {"W2", 0}, {"W3", -4}, {"W4", 4}}));
  EXPECT_EQ(printer.at("alignment").at("left"), nlohmann::json({{"x", 12}, {"y", -6}}));
  EXPECT_EQ(status.at("jobs").at(0).at("document"), "FiringAdjust");
  EXPECT_EQ(status.at("jobs").at(1).at("document"), "AdjustPos");

  // The reset returns that combination to the defaults; the current X value
  // reads back through data block 0x8001.
  EXPECT_EQ(SendFiringAdjustReset(kPrinter, true, true), 0);
  std::int8_t x = 99;
  EXPECT_EQ(CAdjustCmd::ReadCurrentX(kPrinter, false, &x), 0);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(CAdjustCmd::ReadCurrentX(kPrinter, true, &x), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(rig().WaitForJobs(kPort, 5).at("printer").at("firing").at("white").at("right"),
            nlohmann::json({{"W1", 0}, {"W2", 0}, {"W3", 0}, {"W4", 0}}));
}

TEST_F(ChannelTest, CheckPatternsArePrintedUnchanged) {
  StartPrinter();
  CAdjustCmd service;
  service.SetServiceFlag(true);
  EXPECT_EQ(SendFiringPatternJob(kPrinter, false), 0);
  EXPECT_EQ(SendFiringPatternJob(kPrinter, true), 0);
  EXPECT_EQ(CAdjustCmd().SendAlignmentPatternJob(kPrinter), 0);
  EXPECT_EQ(service.SendAlignmentPatternJob(kPrinter), 0);
  const auto jobs = rig().WaitForJobs(kPort, 4).at("jobs");
  ASSERT_EQ(jobs.size(), 4u);
  const struct {
    const char* document;
    std::int32_t pattern;
  } expected[] = {{"Firing Adjustment", 191}, {"Firing Adjustment", 192}, {"Set Pos", 193}, {"Set Pos", 198}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].pattern);
    EXPECT_EQ(jobs[i].at("kind"), "print");
    EXPECT_EQ(jobs[i].at("result"), 0);
    EXPECT_EQ(jobs[i].at("document"), expected[i].document);
    EXPECT_EQ(jobs[i].at("size"), LoadCheckPatternResource(expected[i].pattern).size());
  }
}

TEST_F(ChannelTest, TheChannelReadsDateVersionBlocksAndLogPages) {
  StartPrinter();
  ASSERT_EQ(TheApp().OpenChannel(), 1);
  CPrinterChannel& channel = TheApp().channel();

  std::array<std::uint8_t, 8> date{};
  ASSERT_TRUE(channel.RequestDate(date));
  EXPECT_EQ(date[0] * 256 + date[1], 2000) << "a fresh printer's clock starts in 2000";
  std::array<std::uint32_t, 4> version{};
  ASSERT_TRUE(channel.RequestVersion(version));
  EXPECT_EQ(version, (std::array<std::uint32_t, 4>{1, 0, 3, 15}));
  std::string logVersion;
  ASSERT_TRUE(channel.RequestLogVersion(logVersion));
  EXPECT_EQ(logVersion, "LV01");

  // The serial number block, read through the channel's block parser.
  ASSERT_TRUE(channel.SendBlockRequest(kBlockSerialNumber, true));
  channel.WaitPumping();
  channel.ResetRead();
  std::vector<std::uint8_t> frame, data;
  std::uint32_t code = 0, sum = 0, serial = 0;
  ASSERT_TRUE(ReadBlockReply(channel, frame, data, &code, &sum));
  EXPECT_EQ(code, kBlockSerialNumber);
  EXPECT_EQ(frame.size(), data.size() + 16);
  ASSERT_TRUE(SerialNumberFromBlock(data, &serial));
  EXPECT_EQ(serial, 31500001u);
  channel.SkipToBlockEnd();

  // The left side's log: frames until the last one, the log bytes in order.
  ASSERT_TRUE(channel.SendLogDataRequest(true));
  channel.ResetRead();
  channel.WaitPumping();
  std::string log;
  for (bool last = false; !last;) {
    FrameParseState state;
    LogFrameFields fields;
    for (std::int32_t r = kParseMore; r != kParseComplete && r != kParseFrameByte;) {
      std::uint8_t byte = 0;
      ASSERT_EQ(channel.ReadByte(&byte), kReadByte);
      r = ParseLogDataByte(state, byte, fields);
      ASSERT_NE(r, kParseRefused);
      if (r == kParseData || r == kParseComplete) log.push_back(static_cast<char>(byte));
    }
    last = fields.lastFrame == 1;
  }
  channel.SkipToBlockEnd();
  EXPECT_EQ(log.rfind("PX-315 SIMULATED PRINTER LOG SIDE L", 0), 0u) << log.substr(0, 60);
  EXPECT_NE(log.find("power on"), std::string::npos);
  EXPECT_EQ(rig().Status(kPort).at("replies_waiting"), 0) << "every reply was read";
}

TEST_F(ChannelTest, TheChannelWithoutAPrinterHandleReadsNothing) {
  CPrinterChannel& channel = TheApp().channel();
  std::uint8_t byte = 0;
  EXPECT_EQ(channel.ReadByte(&byte), kReadNotOpen);
  EXPECT_FALSE(channel.IsReady());
  EXPECT_FALSE(channel.SendDateRequest());
  TheApp().SetPrinterName("No Such Printer");
  EXPECT_EQ(TheApp().OpenChannel(), 0);
}

// Each fault switch of the printer: what the alignment's block read gives
// (reader) and whether the channel's date request succeeds.
struct FaultCase {
  const char* name;
  std::vector<std::string> switches;
  std::int32_t readX;   // ReadCurrentX
  bool dateRead;        // RequestDate through the channel
};

class ChannelFaultTest : public testing::SimPrinterTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ChannelFaultTest, EachFaultGivesItsCode) {
  const FaultCase& c = GetParam();
  StartPrinter(c.switches);
  std::int8_t x = 77;
  EXPECT_EQ(CAdjustCmd::ReadCurrentX(kPrinter, false, &x), c.readX);
  if (c.readX != 0) {
    EXPECT_EQ(x, 77) << "a failed read leaves the value";
  }
  const bool opened = TheApp().OpenChannel() == 1;
  std::array<std::uint8_t, 8> date{};
  EXPECT_EQ(opened && TheApp().channel().RequestDate(date), c.dateRead);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ChannelFaultTest,
    ::testing::Values(FaultCase{"none", {}, 0, true},
                      FaultCase{"not_ready", {"not-ready"}, kJobPrinterNotReady, false},
                      // The channel forgives one status error per byte; the
                      // reader none.
                      FaultCase{"one_status_error", {"status-error=1"}, kJobNoBlockReply, true},
                      FaultCase{"two_status_errors", {"status-error=2"}, kJobNoBlockReply, false},
                      FaultCase{"short_reply", {"short-reply"}, kJobNoBlockReply, false},
                      // The block read takes no notice of the frame's length;
                      // the date parser drops a frame of the wrong length.
                      FaultCase{"bad_length", {"bad-length"}, 0, false},
                      FaultCase{"bad_sum", {"bad-sum"}, kJobWrongBlock, true},
                      FaultCase{"no_reply", {"no-reply"}, kJobNoBlockReply, false},
                      FaultCase{"dropped_job", {"drop-jobs=2"}, kJobNoBlockReply, false},
                      // Late, but within the reader's 15 and the channel's 30
                      // reads; and far too late.
                      FaultCase{"slow_reply", {"slow-reply=300"}, 0, true},
                      FaultCase{"very_slow_reply", {"slow-reply=60000"}, kJobNoBlockReply, false}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST_F(ChannelTest, ASwitchedOffPrinterRefusesEveryJob) {
  StartPrinter();
  ASSERT_TRUE(rig().Stop(kPort));
  EXPECT_EQ(SendFiringPatternJob(kPrinter, false), kJobFiringPatternNotSent);
  EXPECT_EQ(SendFiringAdjustReset(kPrinter, false, false), kJobFiringAdjustNotSent);
  EXPECT_EQ(CAdjustCmd().SendAlignmentPatternJob(kPrinter), kJobAlignmentPatternNotSent);
  EXPECT_EQ(CAdjustCmd::SendAdjustPosJob(kPrinter, false, 0, 0), kJobAdjustPosNotSent);
  std::int8_t x = 0;
  EXPECT_EQ(CAdjustCmd::ReadCurrentX(kPrinter, false, &x), kJobPrinterNotReady);
  EXPECT_EQ(CAdjustCmd::ReadCurrentX("No Such Printer", false, &x), kJobQueueNotOpened);
  EXPECT_EQ(TheApp().OpenChannel(), 0);
}

TEST_F(ChannelTest, TheUseRightIsEnough) {
  platform::PrinterHandle admin = nullptr;
  const platform::PrinterDefaults all{nullptr, nullptr, platform::PRINTER_ALL_ACCESS};
  ASSERT_TRUE(platform::OpenPrinter(kPrinter, &admin, &all));
  ASSERT_TRUE(platform::SetPrinterUserAccess(admin, platform::PRINTER_ACCESS_USE));
  platform::ClosePrinter(admin);
  StartPrinter();
  std::vector<std::string> list;
  EXPECT_EQ(CPrinterReader().EnumTargetPrinters(list), 0);
  EXPECT_EQ(list, std::vector<std::string>{kPrinter});
  EXPECT_EQ(SendFiringAdjustReset(kPrinter, false, false), 0);
  std::int8_t x = 5;
  EXPECT_EQ(CAdjustCmd::ReadCurrentX(kPrinter, false, &x), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(TheApp().OpenChannel(), 1);
}

TEST_F(ChannelTest, ThePrinterListHoldsReadyPrintersOfTheModelOnly) {
  ASSERT_TRUE(rig().AddPrinter("Quorvex PX-315 FileOutput", "USB002"));
  ASSERT_TRUE(rig().AddPrinter("Office Laser", "USB003", "Office Laser Driver"));
  ASSERT_TRUE(rig().AddPrinter("Quorvex PX-315 (off)", "USB004"));
  ASSERT_TRUE(rig().AddPrinter("Quorvex PX-315 (busy)", "USB005"));
  ASSERT_TRUE(rig().AddPrinter("Quorvex PX-315 (2)", "USB006"));
  StartPrinter();
  ASSERT_TRUE(rig().Start("Quorvex PX-315 FileOutput", "USB002"));
  ASSERT_TRUE(rig().Start("Office Laser", "USB003"));
  ASSERT_TRUE(rig().Start("Quorvex PX-315 (busy)", "USB005", {"--fault", "not-ready"}));
  ASSERT_TRUE(rig().Start("Quorvex PX-315 (2)", "USB006"));
  std::vector<std::string> list = {"kept"};
  EXPECT_EQ(CPrinterReader().EnumTargetPrinters(list), 0);
  EXPECT_EQ(list, (std::vector<std::string>{"kept", kPrinter, "Quorvex PX-315 (2)"}));
}

TEST_F(ChannelTest, DemoModeTouchesNoPrinter) {
  TheApp().TakeSwitches({.demo = true});
  std::vector<std::string> list;
  EXPECT_EQ(CPrinterReader().EnumTargetPrinters(list), 0);
  EXPECT_EQ(list, std::vector<std::string>{kDemoPrinterName});
  // No printer runs and "Virtual printer" does not exist: every send still
  // succeeds, and the current X value is left as it was.
  EXPECT_EQ(SendFiringPatternJob(kDemoPrinterName, true), 0);
  EXPECT_EQ(SendFiringAdjustValues(kDemoPrinterName, false, false, 1, 2, 3, 4), 0);
  EXPECT_EQ(CAdjustCmd().SendAlignmentPatternJob(kDemoPrinterName), 0);
  EXPECT_EQ(CAdjustCmd::SendAdjustPosJob(kDemoPrinterName, true, 2, 2), 0);
  std::int8_t x = 42;
  EXPECT_EQ(CAdjustCmd::ReadCurrentX(kDemoPrinterName, true, &x), 0);
  EXPECT_EQ(x, 42);
}

}  // namespace
}  // namespace maint
