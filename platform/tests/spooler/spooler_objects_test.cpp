// The spooler's printers, drivers, monitors and ports: size protocols,
// codes, access rights, printer data and a state file that cannot be read.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/base/faults.h"
#include "platform/base/identity.h"
#include "platform/base/last_error.h"
#include "platform/spooler/printer_data.h"
#include "platform/spooler/spool_device.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/platform_fixture.h"

namespace platform {
namespace {

// SetUp installs this driver and Printer() names it in each record, so a printer can be added
// without further setup. Its 14 characters also enter the size worked out in the enumeration test,
// so a longer name changes that sum.
constexpr const char* kDriver = "Quorvex PX-315";

// Bytes aligned for the records the spooler lays out.
struct Buffer {
  // Dividing by 8 and adding one always leaves spare room: 0 bytes still give one word and 8 bytes
  // give two. The storage therefore exists even when a size query answers zero.
  explicit Buffer(std::size_t bytes) : words(bytes / 8 + 1) {}
  // The span has exactly the length asked for, not that of the storage, which lets a test offer a
  // buffer one byte short. The length is not checked, so it must not exceed the size given to the
  // constructor.
  std::span<std::uint8_t> span(std::size_t bytes) { return {reinterpret_cast<std::uint8_t*>(words.data()), bytes}; }
  template <typename T>
  const T* as() const { return reinterpret_cast<const T*>(words.data()); }
  // 64-bit elements give the storage the alignment that pointer-bearing records need; a plain byte
  // vector would not promise it. Texts of a record lie in the same storage, so their pointers last
  // only as long as this object.
  std::vector<std::uint64_t> words;
};

// Fixture whose tests share one driver and otherwise build their own printers, ports and monitors
// through the spooler's calls. What those calls keep can be read, or replaced, as a file under
// root().
class SpoolerTest : public testing::PlatformTest {
 protected:
  // The driver has to exist before the first Add, because AddPrinter refuses a record that names
  // an unknown driver.
  void SetUp() override {
    const DriverInfo2 driver{3, kDriver, kSpoolEnvironment, "", "", ""};
    ASSERT_TRUE(AddPrinterDriver({}, 2, &driver));
  }
  // Builds the smallest record the tests use for adding a printer; fields not set here stay null
  // or zero. It stores the caller's pointers without copying, so both texts must outlive the use
  // of the record.
  static PrinterInfo2 Printer(const char* name, const char* port) {
    PrinterInfo2 info{};
    info.printerName = name;
    info.portName = port;
    info.driverName = kDriver;
    info.printProcessor = "WinPrint";
    info.datatype = "RAW";
    return info;
  }
  // Closes the handle at once, so tests that need one open the printer themselves with the rights
  // they want to try. A failed ASSERT here leaves only this helper, and the calling test runs on.
  static void Add(const char* name, const char* port) {
    const PrinterInfo2 info = Printer(name, port);
    PrinterHandle h = AddPrinter({}, 2, &info);
    ASSERT_NE(h, nullptr) << name << ": " << GetLastError();
    ClosePrinter(h);
  }
  // Reads in binary so that two results can be compared byte for byte to show that a refused call
  // wrote nothing. A file that cannot be opened gives an empty text, not a failure.
  std::string StateText() const {
    std::ifstream in(root() / "spooler" / "spooler.state", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(SpoolerTest, EnumerationsAnswerTheSizeFirstAndFitExactly) {
  // Starting at 7 makes the later zero meaningful: it shows that the call wrote the count even
  // though there was nothing to list.
  std::uint32_t needed = 0, returned = 7;
  // No printer: nothing needed, nothing returned, success.
  EXPECT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, {}, 2, {}, &needed, &returned));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);

  Add("Quorvex PX-315", "LPT1:");
  Add("Second", "LPT1:");
  // With printers present, an empty buffer is a size query: the call fails, but needed holds the
  // full size.
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, {}, 2, {}, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // Two records and their texts, each with its NUL: name, share (empty),
  // "LPT1:", the driver, comment, location and separator file (empty),
  // "WinPrint", "RAW", parameters (empty).
  const std::size_t others = 1 + 6 + 15 + 1 + 1 + 1 + 9 + 4 + 1;
  // The part common to both printers is 39 bytes, so the texts take 15 + 39 + 7 + 39 = 100.
  // Equality with needed also rules out padding and sharing: the driver name is counted once for
  // each printer.
  const std::size_t texts = (14 + 1) + others + (6 + 1) + others;
  ASSERT_EQ(needed, 2 * sizeof(PrinterInfo2) + texts);
  Buffer buffer(needed);
  // One byte less than needed must be refused, which together with the next call shows that the
  // size is neither too small nor too generous.
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, {}, 2, buffer.span(needed - 1), &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // The argument span(needed) takes its value before the call starts, so the same variable can
  // serve as input size and as output.
  ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, {}, 2, buffer.span(needed), &needed, &returned));
  ASSERT_EQ(returned, 2u);
  const auto* p = buffer.as<PrinterInfo2>();
  // The indexes rely on Quorvex coming before Second. That holds for the order of adding and for
  // alphabetical order, so the test does not tell the two apart.
  EXPECT_STREQ(p[0].printerName, "Quorvex PX-315");
  EXPECT_STREQ(p[1].printerName, "Second");
  EXPECT_STREQ(p[1].portName, "LPT1:");
  EXPECT_STREQ(p[1].driverName, kDriver);
  EXPECT_STREQ(p[1].printProcessor, "WinPrint");
  // Printer() leaves attributes at zero, so the spooler itself must add the local bit. The mask
  // lets it set other bits as well.
  EXPECT_EQ(p[1].attributes & PRINTER_ATTRIBUTE_LOCAL, PRINTER_ATTRIBUTE_LOCAL);

  // The fresh machine's monitor and port, and the level rule.
  ASSERT_FALSE(EnumPorts({}, 2, {}, &needed, &returned));
  // The query before this had to fail because one port already exists, unlike the empty printer
  // list above, where a size of zero counted as success.
  Buffer ports(needed);
  ASSERT_TRUE(EnumPorts({}, 2, ports.span(needed), &needed, &returned));
  ASSERT_EQ(returned, 1u);
  EXPECT_STREQ(ports.as<PortInfo2>()[0].portName, "LPT1:");
  EXPECT_STREQ(ports.as<PortInfo2>()[0].monitorName, "Local Port");
  // A wrong level is reported as such even with an empty buffer, so it is not mistaken for a size
  // query.
  EXPECT_FALSE(EnumMonitors({}, 1, {}, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
}

TEST_F(SpoolerTest, AddingAndDeletingAnswerTheCodesCallersTest) {
  // This printer is what makes the in-use cases below fail: it holds the driver and LPT1:, and
  // through that port the Local Port monitor. It is also the one the duplicate case runs into.
  Add("Quorvex PX-315 FileOutput", "LPT1:");
  const MonitorInfo2 monitor{"PXFPort", kSpoolEnvironment, "PXFportmon.dll"};
  // The cases run in order on one shared state. Deleting PXFPort must come before the case that
  // adds it twice, or it would succeed. In that case && makes the second AddMonitor the failing
  // one. The longest file path is 3 + 257 = 260 characters.
  struct Case {
    const char* what;
    std::function<bool()> call;
    std::uint32_t error;
  } cases[] = {
      {"same printer again, other case",
       [] { auto i = Printer("QUORVEX px-315 fileoutput", "LPT1:"); return AddPrinter({}, 2, &i) != nullptr; },
       ERROR_PRINTER_ALREADY_EXISTS},
      {"unknown driver",
       [] { auto i = Printer("P", "LPT1:"); i.driverName = "Other"; return AddPrinter({}, 2, &i) != nullptr; },
       ERROR_UNKNOWN_PRINTER_DRIVER},
      {"unknown port", [] { auto i = Printer("P", "USB001"); return AddPrinter({}, 2, &i) != nullptr; },
       ERROR_UNKNOWN_PORT},
      {"unknown print processor",
       [] { auto i = Printer("P", "LPT1:"); i.printProcessor = "Other"; return AddPrinter({}, 2, &i) != nullptr; },
       ERROR_UNKNOWN_PRINTPROCESSOR},
      {"data type not RAW",
       [] { auto i = Printer("P", "LPT1:"); i.datatype = "NT EMF 1.008"; return AddPrinter({}, 2, &i) != nullptr; },
       ERROR_INVALID_DATATYPE},
      {"comma in a printer name", [] { auto i = Printer("A,B", "LPT1:"); return AddPrinter({}, 2, &i) != nullptr; },
       ERROR_INVALID_PRINTER_NAME},
      {"empty printer name", [] { auto i = Printer("", "LPT1:"); return AddPrinter({}, 2, &i) != nullptr; },
       ERROR_INVALID_PRINTER_NAME},
      {"remote server", [] { auto i = Printer("P", "LPT1:"); return AddPrinter("\\\\other", 2, &i) != nullptr; },
       ERROR_INVALID_NAME},
      {"unknown monitor", [] { return DeleteMonitor({}, kSpoolEnvironment, "PXFPort"); }, ERROR_UNKNOWN_PRINT_MONITOR},
      {"monitor twice", [&] { return AddMonitor({}, 2, &monitor) && AddMonitor({}, 2, &monitor); },
       ERROR_PRINT_MONITOR_ALREADY_INSTALLED},
      {"monitor of a port in use", [] { return DeleteMonitor({}, {}, "local port"); }, ERROR_PRINT_MONITOR_IN_USE},
      {"driver in use", [] { return DeletePrinterDriver({}, {}, kDriver); }, ERROR_PRINTER_DRIVER_IN_USE},
      {"unknown driver deleted", [] { return DeletePrinterDriver({}, {}, "Other"); }, ERROR_UNKNOWN_PRINTER_DRIVER},
      {"port in use", [] { return DeletePort({}, "lpt1:"); }, ERROR_BUSY},
      {"port of an unknown monitor", [] { return AddLocalPort({}, {"USB001", "None", PortKind::Device, {}}); },
       ERROR_UNKNOWN_PRINT_MONITOR},
      {"port twice", [] { return AddLocalPort({}, {"lpt1:", "Local Port", PortKind::Device, {}}); },
       ERROR_ALREADY_EXISTS},
      // A port's file is a drive path of the root.
      {"port file on the host", [] { return AddLocalPort({}, {"F", "Local Port", PortKind::FileOutput, "/tmp/f.prn"}); },
       ERROR_INVALID_NAME},
      {"port file relative", [] { return AddLocalPort({}, {"F", "Local Port", PortKind::FileOutput, "out\\f.prn"}); },
       ERROR_INVALID_NAME},
      {"port file on a share",
       [] { return AddLocalPort({}, {"F", "Local Port", PortKind::FileOutput, "\\\\server\\f.prn"}); }, ERROR_INVALID_NAME},
      {"port file a device", [] { return AddLocalPort({}, {"F", "Local Port", PortKind::FileOutput, "C:\\NUL"}); },
       ERROR_INVALID_NAME},
      {"port file empty", [] { return AddLocalPort({}, {"F", "Local Port", PortKind::FileOutput, ""}); },
       ERROR_INVALID_NAME},
      {"port file of 260 characters",
       [] { return AddLocalPort({}, {"F", "Local Port", PortKind::FileOutput, "C:\\" + std::string(257, 'f')}); },
       ERROR_INVALID_NAME},
      {"printer at level 1", [] { auto i = Printer("P", "LPT1:"); return AddPrinter({}, 1, &i) != nullptr; },
       ERROR_INVALID_LEVEL},
  };
  for (const auto& c : cases) {
    // Several neighbouring cases expect the same code. Without the reset, a call that failed
    // without setting an error would pass on the code left by the case before it.
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST_F(SpoolerTest, AMonitorReplacedKeepsItsPortAndPrintersMoveBack) {
  const MonitorInfo2 monitor{"PXFPort", kSpoolEnvironment, "PXFportmon.dll"};
  // Adding the monitor also brings a port of the same name, which is why the next line can use
  // PXFPort without AddLocalPort.
  ASSERT_TRUE(AddMonitor({}, 2, &monitor));
  Add("Quorvex PX-315 FileOutput", "PXFPort");
  // Park the printer, replace the monitor, move the printer back (the
  // installer's order).
  PrinterHandle h = nullptr;
  const PrinterDefaults all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinter("Quorvex PX-315 FileOutput", &h, &all));
  std::uint32_t needed = 0;
  // A size query that is meant to fail; only needed matters here.
  ASSERT_FALSE(GetPrinter(h, 2, {}, &needed));
  Buffer info(needed);
  ASSERT_TRUE(GetPrinter(h, 2, info.span(needed), &needed));
  // This copies the record but not its texts: the pointers still lead into info. That buffer must
  // stay alive and must not be refilled until the last SetPrinter with this copy is done.
  PrinterInfo2 changed = *info.as<PrinterInfo2>();
  changed.portName = "LPT1:";
  changed.securityDescriptor = nullptr;
  // The printer has to leave the port first, since a monitor whose port is in use cannot be
  // deleted. The handle stays open through the whole exchange and keeps working.
  ASSERT_TRUE(SetPrinter(h, 2, &changed, 0));
  ASSERT_TRUE(DeleteMonitor({}, kSpoolEnvironment, "PXFPort"));
  changed.portName = "PXFPort";
  EXPECT_FALSE(SetPrinter(h, 2, &changed, 0)) << "the port is gone with its monitor";
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PORT);
  ASSERT_TRUE(AddMonitor({}, 2, &monitor));
  // The record refused a moment ago is now accepted unchanged, because adding the monitor again
  // restored the port it names.
  ASSERT_TRUE(SetPrinter(h, 2, &changed, 0));
  // The port has its first name again, so the record needs the same size as before and the old
  // buffer still fits. Refilling it is possible now because the copy is no longer used.
  ASSERT_TRUE(GetPrinter(h, 2, info.span(needed), &needed));
  EXPECT_STREQ(info.as<PrinterInfo2>()->portName, "PXFPort");
  ClosePrinter(h);
}

TEST_F(SpoolerTest, ARightNotHeldIsRefused) {
  Add("Restricted", "LPT1:");
  PrinterHandle admin = nullptr;
  const PrinterDefaults all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinter("Restricted", &admin, &all));
  // The limit is set through a handle opened beforehand with full access; afterwards the same kind
  // of open is refused to this user.
  ASSERT_TRUE(SetPrinterUserAccess(admin, PRINTER_ACCESS_USE));
  ClosePrinter(admin);

  PrinterHandle h = nullptr;
  EXPECT_FALSE(OpenPrinter("Restricted", &h, &all));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // A refused open must leave the handle null, so that a caller cannot go on with something half
  // opened.
  EXPECT_EQ(h, nullptr);
  // Null defaults ask for no administrative right, so the open succeeds. The lower-case name also
  // shows that lookup ignores case.
  ASSERT_TRUE(OpenPrinter("restricted", &h, nullptr)) << "use is held";
  const std::uint8_t one[] = {1, 0, 0, 0};
  // Opening with fewer rights does not end the checking: each changing call is refused on its own.
  // SetPrinterData returns its code directly, while DeletePrinter returns false and leaves the
  // code in the last error.
  EXPECT_EQ(SetPrinterData(h, "OEMUI_VALUE", REG_DWORD, one), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeletePrinter(h));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ClosePrinter(h);
  EXPECT_FALSE(ClosePrinter(h)) << "a closed handle is checked, not used";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // The spooler itself holds every right.
  SetThreadIdentity(Identity::Spooler);
  // The same request that was denied above passes under the spooler's identity, so the decision
  // depends on who asks and not on the printer alone. The identity is reverted before the next
  // check.
  EXPECT_TRUE(OpenPrinter("Restricted", &h, &all));
  ClosePrinter(h);
  RevertToProcessIdentity();
  EXPECT_FALSE(OpenPrinter("Missing", &h, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

TEST_F(SpoolerTest, PrinterDataAnswersMoreDataAndMissing) {
  Add("P", "LPT1:");
  PrinterHandle h = nullptr;
  const PrinterDefaults all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinter("P", &h, &all));
  const std::uint8_t bytes[] = {9, 8, 7, 6, 5, 4};
  ASSERT_EQ(SetPrinterData(h, "Blob", REG_BINARY, bytes), ERROR_SUCCESS);
  std::uint8_t out[8] = {};
  std::uint32_t type = 0, needed = 0;
  // Four bytes cannot hold the six stored, so the call reports the full length for a second try.
  // The three spellings of the name show that value names ignore case.
  EXPECT_EQ(GetPrinterData(h, "blob", &type, std::span(out, 4), &needed), ERROR_MORE_DATA);
  EXPECT_EQ(needed, 6u);
  EXPECT_EQ(GetPrinterData(h, "BLOB", &type, out, &needed), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  // The buffer has eight bytes but only needed of them belong to the value, so the comparison
  // stops at six.
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + needed), std::vector<std::uint8_t>(bytes, bytes + 6));
  EXPECT_EQ(GetPrinterData(h, "KqLemRawReadTest", &type, out, &needed), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetPrinterData(nullptr, "Blob", &type, out, &needed), ERROR_INVALID_HANDLE);
  ClosePrinter(h);
}

TEST_F(SpoolerTest, ADeviceServesValuesOnceEachAndOnlyWhileAttached) {
  // The port must exist before both the printer that names it and the device that attaches to it.
  ASSERT_TRUE(AddLocalPort({}, {"USB001", "Local Port", PortKind::Device, {}}));
  Add("P", "USB001");
  PrinterHandle h = nullptr;
  ASSERT_TRUE(OpenPrinter("P", &h, nullptr));
  std::uint8_t out[516];
  std::uint32_t type = 0, needed = 0;
  {
    // The device object holds the port for as long as it lives. The enclosing block ends its life
    // early, so the checks after the block see the port without a device.
    auto device = SpoolDevice::Attach("usb001");
    ASSERT_TRUE(device.has_value());
    EXPECT_FALSE(SpoolDevice::Attach("USB001").has_value()) << "one device per port";
    EXPECT_EQ(GetLastError(), ERROR_BUSY);
    const std::uint8_t ready[] = {0, 0, 0, 0}, empty[] = {0, 0, 0, 0};
    // A published value stays and can be read repeatedly, while queued values are handed out once
    // each, in order, ahead of a published value of the same name.
    ASSERT_TRUE(device->PublishValue("KqLemCheck", REG_DWORD, ready));
    ASSERT_TRUE(device->PublishValue("KqLemRawReadTest", REG_BINARY, empty));
    // The lengths 8 and 6 differ from each other and from the 4 bytes published, so the size of
    // each read tells which value was served.
    const std::uint8_t first[] = {0, 0, 0, 0, '@', 4, 0, 16}, second[] = {0, 0, 0, 0, 1, 2};
    ASSERT_TRUE(device->QueueValue("KqLemRawReadTest", REG_BINARY, first));
    ASSERT_TRUE(device->QueueValue("KqLemRawReadTest", REG_BINARY, second));

    EXPECT_EQ(GetPrinterData(h, "KqLemCheck", &type, std::span(out, 4), &needed), ERROR_SUCCESS);
    // The first piece has 8 bytes and the buffer 4. If this failed read consumed the piece, the
    // read below would return the second one and the data would be lost.
    EXPECT_EQ(GetPrinterData(h, "KqLemRawReadTest", &type, std::span(out, 4), &needed), ERROR_MORE_DATA);
    EXPECT_EQ(needed, 8u) << "a short buffer leaves the piece queued";
    ASSERT_EQ(GetPrinterData(h, "KqLemRawReadTest", &type, out, &needed), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + needed), std::vector<std::uint8_t>(first, first + 8));
    ASSERT_EQ(GetPrinterData(h, "KqLemRawReadTest", &type, out, &needed), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + needed), std::vector<std::uint8_t>(second, second + 6));
    ASSERT_EQ(GetPrinterData(h, "KqLemRawReadTest", &type, out, &needed), ERROR_SUCCESS);
    EXPECT_EQ(needed, 4u) << "then the plain value: nothing sent yet";
    EXPECT_EQ(device->QueuedValues("KqLemRawReadTest"), 0u);
  }
  EXPECT_FALSE(SpoolDeviceAttached("USB001"));
  // The published value goes with the device too, although the printer and its handle remain open.
  EXPECT_EQ(GetPrinterData(h, "KqLemCheck", &type, std::span(out, 4), &needed), ERROR_FILE_NOT_FOUND);
  ClosePrinter(h);
  EXPECT_FALSE(SpoolDevice::Attach("LPT2:").has_value());
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PORT);
}

TEST_F(SpoolerTest, OddNamesKeepEveryByte) {
  // Space, = and % have a meaning in the state file's lines, and the second name holds bytes that
  // are not valid UTF-8. These must come back unchanged; the names with a tab or a newline are
  // refused instead.
  const char* names[] = {"A=B C%20", "caf\xe9 \x82\xa0", "tab\there", "line\nbreak", "quote\"slash/"};
  for (const char* name : names) {
    const bool control = std::string_view(name).find_first_of("\t\n") != std::string_view::npos;
    const PrinterInfo2 info = Printer(name, "LPT1:");
    PrinterHandle h = AddPrinter({}, 2, &info);
    EXPECT_EQ(h != nullptr, !control) << name;
    if (!h) {
      EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
      continue;
    }
    // The name serves as value name and as data as well, so the odd bytes pass through each of
    // these places. Taking four bytes requires every accepted name to have at least that many.
    ASSERT_EQ(SetPrinterData(h, name, REG_SZ, std::span(reinterpret_cast<const std::uint8_t*>(name), 4)),
              ERROR_SUCCESS);
    ClosePrinter(h);
    // Closing and opening again by name checks that the stored name still matches the one given,
    // byte for byte.
    ASSERT_TRUE(OpenPrinter(name, &h, nullptr)) << name;
    std::uint8_t out[4];
    std::uint32_t needed = 0;
    EXPECT_EQ(GetPrinterData(h, name, nullptr, out, &needed), ERROR_SUCCESS) << name;
    ClosePrinter(h);
  }
}

// Every text a call sets is kept to the limits the state's reader holds:
// at its limit a text is stored and reads back; one byte past it the call
// is refused, nothing changes and the spooler stays readable.
TEST_F(SpoolerTest, EveryTextIsKeptToTheLimitTheReaderHolds) {
  Add("P", "LPT1:");
  PrinterHandle h = nullptr;
  const PrinterDefaults all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinter("P", &h, &all));
  // A text of a printer's level-2 record, read back.
  const auto printerText = [](const char* name, const char* PrinterInfo2::*field) {
    PrinterHandle p = nullptr;
    std::uint32_t needed = 0;
    EXPECT_TRUE(OpenPrinter(name, &p, nullptr));
    // The failed size query is ignored on purpose; a real failure shows up in the checked call two
    // lines below.
    GetPrinter(p, 2, {}, &needed);
    Buffer buffer(needed);
    EXPECT_TRUE(GetPrinter(p, 2, buffer.span(needed), &needed));
    ClosePrinter(p);
    // The text is copied into a string because the pointer leads into buffer, which ends with this
    // function.
    return std::string(buffer.as<PrinterInfo2>()->*field);
  };
  using Setter = std::function<bool(const std::string&)>;
  using Getter = std::function<std::string()>;
  // Makes a setter for one field, chosen by a member pointer, so that one loop can test them all.
  // Each call opens its own handle and starts from a new record, so texts tried in earlier rows
  // are not sent again.
  const auto setPrinter = [](const char* PrinterInfo2::*field) -> Setter {
    return [field](const std::string& text) {
      PrinterHandle p = nullptr;
      const PrinterDefaults admin{nullptr, nullptr, PRINTER_ALL_ACCESS};
      EXPECT_TRUE(OpenPrinter("P", &p, &admin));
      PrinterInfo2 info = Printer("P", "LPT1:");
      info.*field = text.c_str();
      const bool set = SetPrinter(p, 2, &info, 0);
      ClosePrinter(p);
      return set;
    };
  };
  const auto getPrinter = [&](const char* PrinterInfo2::*field) -> Getter {
    // The field must be captured by copy: it is a parameter of the outer lambda and is gone once
    // that returns. printerText can be held by reference because it lives as long as the test.
    return [&, field] { return printerText("P", field); };
  };
  const auto addDriver = [](const char* DriverInfo2::*field) -> Setter {
    return [field](const std::string& text) {
      // Every row adds the same driver name again, and the spooler is expected to replace the
      // earlier entry instead of refusing it.
      DriverInfo2 info{3, "Long", kSpoolEnvironment, "", "", ""};
      info.*field = text.c_str();
      return AddPrinterDriver({}, 2, &info);
    };
  };
  const auto getDriver = [](const char* DriverInfo2::*field) -> Getter {
    return [field] {
      std::uint32_t needed = 0, returned = 0;
      EnumPrinterDrivers({}, {}, 2, {}, &needed, &returned);
      Buffer buffer(needed);
      EXPECT_TRUE(EnumPrinterDrivers({}, {}, 2, buffer.span(needed), &needed, &returned));
      // The fixture's own driver is listed too, so the entry is looked up by name. If it is
      // absent, the text returned below cannot equal the expected one and the comparison fails
      // visibly.
      for (std::uint32_t i = 0; i < returned; ++i)
        if (std::string(buffer.as<DriverInfo2>()[i].name) == "Long") return std::string(buffer.as<DriverInfo2>()[i].*field);
      return std::string("(none)");
    };
  };
  const std::uint8_t noData[1] = {};
  // Shared by the setter and getter of the last row: the setter leaves here the value it tried,
  // and the getter sizes its buffer from it.
  std::vector<std::uint8_t> data;
  const struct {
    const char* what;
    std::size_t limit;
    std::uint32_t error;
    Setter set;
    Getter get;
  } fields[] = {
      {"comment", 4080, ERROR_INVALID_PARAMETER, setPrinter(&PrinterInfo2::comment), getPrinter(&PrinterInfo2::comment)},
      {"location", 4080, ERROR_INVALID_PARAMETER, setPrinter(&PrinterInfo2::location),
       getPrinter(&PrinterInfo2::location)},
      {"parameters", 4080, ERROR_INVALID_PARAMETER, setPrinter(&PrinterInfo2::parameters),
       getPrinter(&PrinterInfo2::parameters)},
      {"share name", 4080, ERROR_INVALID_PARAMETER, setPrinter(&PrinterInfo2::shareName),
       getPrinter(&PrinterInfo2::shareName)},
      {"separator file", 4080, ERROR_INVALID_PARAMETER, setPrinter(&PrinterInfo2::sepFile),
       getPrinter(&PrinterInfo2::sepFile)},
      {"comment of a new printer", 4080, ERROR_INVALID_PARAMETER,
       [](const std::string& text) {
         // The length is part of the name, so the texts of 4080 and 4081 bytes go to two different
         // new printers. With one fixed name the second call would fail as a duplicate and say
         // nothing about the limit.
         const std::string name = "New " + std::to_string(text.size());
         PrinterInfo2 info = Printer(name.c_str(), "LPT1:");
         info.comment = text.c_str();
         PrinterHandle p = AddPrinter({}, 2, &info);
         if (!p) return false;
         ClosePrinter(p);
         return true;
       },
       [&] { return printerText("New 4080", &PrinterInfo2::comment); }},
      {"driver file", 4080, ERROR_INVALID_PARAMETER, addDriver(&DriverInfo2::driverPath),
       getDriver(&DriverInfo2::driverPath)},
      {"driver data file", 4080, ERROR_INVALID_PARAMETER, addDriver(&DriverInfo2::dataFile),
       getDriver(&DriverInfo2::dataFile)},
      {"driver configuration file", 4080, ERROR_INVALID_PARAMETER, addDriver(&DriverInfo2::configFile),
       getDriver(&DriverInfo2::configFile)},
      {"printer-data value name", 255, ERROR_INVALID_PARAMETER,
       [&](const std::string& text) {
         // SetPrinterData returns its code, so it is copied into the last error, where the common
         // loop looks for it.
         SetLastError(SetPrinterData(h, text, REG_BINARY, noData));
         return GetLastError() == ERROR_SUCCESS;
       },
       [&] {
         std::uint32_t needed = 0;
         const std::string name(255, 'x');
         // With no buffer for a one-byte value, ERROR_MORE_DATA proves that the name was found.
         // The 255 here must follow the limit given in this row.
         return GetPrinterData(h, name, nullptr, {}, &needed) == ERROR_MORE_DATA ? name : std::string();
       }},
      {"printer-data value", 1u << 20, ERROR_INVALID_PARAMETER,
       [&](const std::string& text) {
         data.assign(text.begin(), text.end());
         SetLastError(SetPrinterData(h, "Data", REG_BINARY, data));
         return GetLastError() == ERROR_SUCCESS;
       },
       [&] {
         // After the refused attempt data is one byte longer than the stored value, so the buffer
         // is still large enough. needed then cuts the result to what is really stored.
         std::vector<std::uint8_t> out(data.size());
         std::uint32_t needed = 0;
         EXPECT_EQ(GetPrinterData(h, "Data", nullptr, out, &needed), ERROR_SUCCESS);
         return std::string(out.begin(), out.begin() + needed);
       }},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.what);
    const std::string atLimit(f.limit, 'x');
    EXPECT_TRUE(f.set(atLimit)) << GetLastError();
    EXPECT_EQ(f.get(), atLimit);
    // Taken after the text at the limit was stored, so the comparison below concerns the refused
    // call alone.
    const std::string before = StateText();
    SetLastError(0);
    EXPECT_FALSE(f.set(atLimit + 'x'));
    EXPECT_EQ(GetLastError(), f.error);
    EXPECT_EQ(StateText(), before) << "nothing changes";
    EXPECT_EQ(f.get(), atLimit) << "the spooler still reads its state";
  }
  ClosePrinter(h);
}

// The state as a whole keeps to its 64 MiB: a change that makes it exactly
// 64 MiB is kept, one that would make it larger is refused with
// ERROR_NOT_ENOUGH_QUOTA and changes nothing.
TEST_F(SpoolerTest, TheStateKeepsToItsSize) {
  constexpr std::size_t kLimit = 64u << 20;
  const std::filesystem::path stateFile = root() / "spooler" / "spooler.state";
  Add("P", "LPT1:");
  PrinterHandle h = nullptr;
  const PrinterDefaults all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinter("P", &h, &all));
  // The empty value makes the spooler write a line that serves as the pattern for the others, so
  // the test needs no copy of the format.
  ASSERT_EQ(SetPrinterData(h, "probe", REG_BINARY, {}), ERROR_SUCCESS);
  // 31 more values of 1 MiB, written as the spooler wrote the empty one
  // (two hexadecimal digits a byte), one name a letter longer where that
  // leaves room for a whole number of bytes.
  std::string text = StateText();
  const std::size_t at = text.find("name=probe ");
  const std::size_t end = text.find('\n', at);
  ASSERT_NE(end, std::string::npos);
  const std::string head = text.substr(text.rfind('\n', at) + 1, at - text.rfind('\n', at) - 1);  // "value printer=P "
  // The 11 skipped characters are "name=probe " with its space.
  const std::string tail = text.substr(at + 11, end - at - 11);                                    // "type=3 data="
  const std::string megabyte(2u << 20, '0');
  const std::size_t firstFill = text.size();
  // Each value takes 2 MiB of digits, so 31 take 62 MiB and leave slightly less than 2 MiB, which
  // is under 1 MiB of data. A thirty-second would pass the limit together with the rest of its
  // line.
  for (int i = 0; i < 31; ++i)
    text += head + "name=fill" + (i < 10 ? "0" : "") + std::to_string(i) + " " + tail + megabyte + "\n";
  // Each data byte costs two characters, so an odd remainder could never be filled exactly. One
  // more letter in the first added name makes it even: 2,000,001 left becomes 2,000,000, room for
  // 1,000,000 bytes.
  if ((kLimit - text.size()) % 2 != 0) text.insert(text.find(" type=", firstFill), "x");
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the spooler reads it.
  std::ofstream(stateFile, std::ios::binary | std::ios::trunc) << text;
  const std::size_t room = (kLimit - text.size()) / 2;
  ASSERT_EQ(text.size() + 2 * room, kLimit);
  ASSERT_LE(room, std::size_t{1} << 20);

  std::vector<std::uint8_t> data(room, 0xA5);
  // The probe's line grows by two characters for each byte of room, which brings the file to
  // exactly kLimit.
  ASSERT_EQ(SetPrinterData(h, "probe", REG_BINARY, data), ERROR_SUCCESS);
  EXPECT_EQ(std::filesystem::file_size(stateFile), kLimit);
  const auto written = std::filesystem::last_write_time(stateFile);
  // One more byte would make the file two characters too long. The value itself is still within
  // its own limit of 1 MiB, so only the total size can be the reason for the refusal.
  data.push_back(0x5A);
  EXPECT_EQ(SetPrinterData(h, "probe", REG_BINARY, data), ERROR_NOT_ENOUGH_QUOTA) << "and the full state reads";
  EXPECT_EQ(SpoolErrorText(ERROR_NOT_ENOUGH_QUOTA), "the spooler's settings would pass their limit of 64 MiB");
  EXPECT_EQ(std::filesystem::file_size(stateFile), kLimit) << "nothing changes";
  // The size alone would not reveal a rewrite with the same content; the unchanged time is there
  // to catch that.
  EXPECT_EQ(std::filesystem::last_write_time(stateFile), written);
  ClosePrinter(h);
}

TEST_F(SpoolerTest, ACorruptStateFileFailsEveryCallAndIsKept) {
  Add("P", "LPT1:");
  const std::string good = StateText();
  // Runs from the printer's entry to the end of the file, so it carries the final newline and can
  // be appended as it is.
  const std::string printerLine = good.substr(good.find("printer name=P "));
  // The appended cases start from a readable state and add one defect, so each tries one rule of
  // the reader. An empty file counts as corrupt and not as a new state, and losing only the last
  // newline is enough to be refused.
  const std::string corrupt[] = {
      "",                                                // empty file
      "PX315-SPOOLER 9\n",                               // another version
      good.substr(0, good.size() - 1),                   // cut short
      good + "printer name=%ZZ driver=x port=y processor=z\n",  // bad escape
      good + printerLine,                                // a printer twice
      good + "value printer=Nobody name=x type=4 data=00\n",    // a value for no printer
      good + "value printer=P name=x type=4 data=0\n",   // odd hex
      good + "mystery name=x\n",                          // unknown line
      good + "next-job id=99999999999\n",                 // number too large
  };
  for (const std::string& text : corrupt) {
    {
      // The inner block closes the stream, so the whole text is on disk before the first call
      // reads it.
      std::ofstream out(root() / "spooler" / "spooler.state", std::ios::binary | std::ios::trunc);
      out << text;
    }
    PrinterHandle h = nullptr;
    EXPECT_FALSE(OpenPrinter("P", &h, nullptr)) << text;
    EXPECT_EQ(GetLastError(), ERROR_FILE_CORRUPT) << text;
    std::uint32_t needed = 0, returned = 0;
    EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, {}, 2, {}, &needed, &returned));
    EXPECT_EQ(GetLastError(), ERROR_FILE_CORRUPT);
    // A valid driver under a new name, so the unreadable state is the only reason to refuse it.
    // This is the call that would write, which gives the comparison below its point.
    const DriverInfo2 driver{3, "Other", kSpoolEnvironment, "", "", ""};
    EXPECT_FALSE(AddPrinterDriver({}, 2, &driver));
    EXPECT_EQ(GetLastError(), ERROR_FILE_CORRUPT);
    EXPECT_EQ(StateText(), text) << "a state that cannot be read is never overwritten";
  }
}

// The fault SpoolerCall refuses one call for one name, for good or for a
// number of calls after a number of passing ones, and changes nothing.
TEST_F(SpoolerTest, AnInjectedRefusalFailsOnlyTheNamedCallAndChangesNothing) {
  Add("P", "LPT1:");
  const std::string before = StateText();
  // The target is the call's name, a space and the object's name. Without counts the refusal has
  // no end, so both attempts below fail.
  InjectFault(Fault::SpoolerCall, "AddMonitor PXFPort");
  const MonitorInfo2 monitor{"PXFPort", kSpoolEnvironment, "PXFportmon.dll"};
  EXPECT_FALSE(AddMonitor({}, 2, &monitor));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(AddMonitor({}, 2, &monitor));
  EXPECT_EQ(StateText(), before);
  const MonitorInfo2 other{"Other", kSpoolEnvironment, "other.dll"};
  EXPECT_TRUE(AddMonitor({}, 2, &other));

  // Twice, then the call goes through.
  InjectFault(Fault::SpoolerCall, "SetPrinter P", 2);
  PrinterHandle h = nullptr;
  // Only SetPrinter is named in the fault, so opening the printer is not affected and uses up none
  // of its two refusals.
  const PrinterDefaults admin{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
  ASSERT_TRUE(OpenPrinter("P", &h, &admin));
  const PrinterInfo2 info = Printer("P", "LPT1:");
  EXPECT_FALSE(SetPrinter(h, 2, &info, 0));
  EXPECT_FALSE(SetPrinter(h, 2, &info, 0));
  EXPECT_TRUE(SetPrinter(h, 2, &info, 0));
  ClosePrinter(h);

  // The second call fails, the others pass.
  InjectFault(Fault::SpoolerCall, "SetPrinter P", 1, 1);
  ASSERT_TRUE(OpenPrinter("P", &h, &admin));
  // The last two arguments of the fault are one refusal after one passing call, so the results run
  // pass, fail, pass.
  EXPECT_TRUE(SetPrinter(h, 2, &info, 0));
  EXPECT_FALSE(SetPrinter(h, 2, &info, 0));
  EXPECT_TRUE(SetPrinter(h, 2, &info, 0));
  ClosePrinter(h);

  // This call concerns no single printer, so the target ends right after the space.
  InjectFault(Fault::SpoolerCall, "EnumPrinters ");
  std::uint32_t needed = 0, returned = 0;
  // One printer exists, so this empty buffer would normally give ERROR_INSUFFICIENT_BUFFER.
  // Getting ERROR_ACCESS_DENIED instead shows that the injected refusal decided the result.
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, {}, 2, {}, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
}  // namespace platform
