// The plug-in object: GetInfo, CommonUIProp on both sheets, the version list,
// the property-sheet calls' checks and "OEMUI_VALUE".
#include "com/ui_plugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "k315ui.h"
#include "platform/base/last_error.h"
#include "platform/modules/module_location.h"
#include "platform/com/plugin_heap.h"
#include "platform/spooler/printer_data.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/platform_fixture.h"
#include "sheet/sheet_pages.h"
#include "sheet/standard_items.h"

namespace ui_plugin {
namespace {

using namespace platform;

// Tests the plug-in object through its COM interface, without running a sheet. The fixture gets
// one object from the class factory for each test and releases it at the end. The item tests pass
// a parameter block built by Items to CommonUIProp, first without an item array to learn the count
// and then with one to have it filled; the apply test goes on to call the callback left in that
// block. The last test checks the print quality table by itself and needs no plug-in object.
class UiPluginTest : public platform::testing::PlatformTest {
 protected:
  // The checks are EXPECT because a constructor cannot contain gtest's fatal assertions. The
  // module folder is set before the object is created.
  UiPluginTest() {
    OverrideModuleFolder("K315Ui.dll", PX_BIN_FOLDER);
    void* out = nullptr;
    EXPECT_EQ(DllGetClassObject(CLSID_OEMUI, IID_IClassFactory, &out), S_OK);
    auto* factory = static_cast<IClassFactory*>(out);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUI, &out), S_OK);
    factory->Release();
    plugin_ = static_cast<IPrintOemUI*>(out);
  }
  ~UiPluginTest() override { plugin_->Release(); }
  IPrintOemUI* plugin_ = nullptr;
};

TEST_F(UiPluginTest, GetInfoAnswersSignatureAndVersionOnly) {
  struct Case {
    std::uint32_t mode, size;
    HRESULT result;
    std::uint32_t error, needed, value;
  };
  // Columns are mode, size, result, last error, needed and value. Mode 3 with 3 bytes fails but
  // still reports that 4 are needed; mode 4 reports 0; mode 2 leaves `needed` alone.
  const Case cases[] = {{1, 4, S_OK, 0, 4, 0x4D534654}, {3, 4, S_OK, 0, 4, 1},
                        {3, 3, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4, 0}, {4, 4, E_FAIL, ERROR_NOT_SUPPORTED, 0, 0},
                        {2, 4, E_FAIL, ERROR_INVALID_PARAMETER, 99, 0}};
  for (const Case& c : cases) {
    // The 99 is a marker: if it survives the call, GetInfo did not write `needed`, which a start
    // value of 0 could not show.
    std::uint32_t value = 0, needed = 99;
    SetLastError(0);
    EXPECT_EQ(plugin_->GetInfo(c.mode, &value, c.size, &needed), c.result) << c.mode;
    EXPECT_EQ(GetLastError(), c.error) << c.mode;
    EXPECT_EQ(needed, c.needed) << c.mode;
    EXPECT_EQ(value, c.value) << c.mode;
  }
  std::uint32_t value = 0;
  // A null `needed` makes even a good mode and size fail.
  EXPECT_EQ(plugin_->GetInfo(1, &value, 4, nullptr), E_FAIL);
  // The pointer starts non-null to prove that a refused interface clears the output.
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(plugin_->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

// Owns what the parameter block points at. `param` holds raw pointers into `driver` and `part`, so
// neither vector may grow after construction and the struct must not be copied.
struct Items {
  PluginHeap heap;
  std::vector<OPTITEM> driver;
  std::vector<std::uint8_t> part = std::vector<std::uint8_t>(driver::kPrivateDevmodeSize);
  OEMCUIPPARAM param{};
  Items() {
    // DMPUB_NONE stands at both ends so that a test can see how items without a public id are
    // numbered: index 0 gets UserItemID 0 and index 7 gets 1.
    for (std::uint8_t id : {DMPUB_NONE, DMPUB_ORIENTATION, DMPUB_PRINTQUALITY, DMPUB_COLOR, DMPUB_FORMNAME,
                            DMPUB_MEDIATYPE, DMPUB_QUALITY, DMPUB_NONE}) {
      OPTITEM item{};
      item.cbSize = sizeof item;
      item.DMPubID = id;
      driver.push_back(item);
    }
    param.cbSize = sizeof param;
    param.hOEMHeap = heap.handle();
    param.pOEMDM = part.data();
    param.pDrvOptItems = driver.data();
    param.cDrvOptItems = static_cast<std::uint32_t>(driver.size());
  }
};

TEST_F(UiPluginTest, TheDocumentSheetKeepsMediaTypeAndQualityAndAddsCopyCount) {
  Items items;
  EXPECT_EQ(plugin_->CommonUIProp(OEMCUIP_DOCPROP, &items.param), S_OK);
  EXPECT_EQ(items.param.cOEMOptItems, 1u);  // the first call asks for room
  // One entry per driver item, in the order Items adds them. Index 3, colour, is disabled as well
  // as hidden; indexes 5 and 6, media type and quality, keep flags of 0 and stay visible.
  const std::uint32_t expected[] = {OPTIF_HIDE, OPTIF_HIDE, OPTIF_HIDE, OPTIF_HIDE | OPTIF_DISABLED,
                                    OPTIF_HIDE, 0,          0,          OPTIF_HIDE};
  for (std::size_t i = 0; i < items.driver.size(); ++i) EXPECT_EQ(items.driver[i].Flags, expected[i]) << i;
  EXPECT_EQ(items.driver[0].UserItemID, 0);
  EXPECT_EQ(items.driver[7].UserItemID, 1);
  std::vector<OPTITEM> own(1);
  // With an array in the block the same call fills it. The array must hold at least the count the
  // first call gave.
  items.param.pOEMOptItems = own.data();
  EXPECT_EQ(plugin_->CommonUIProp(OEMCUIP_DOCPROP, &items.param), S_OK);
  EXPECT_EQ(std::u16string(own[0].pName), u"CopyCount");
  EXPECT_EQ(own[0].Sel, 1);
  ASSERT_NE(own[0].pOptType, nullptr);
  EXPECT_EQ(own[0].pOptType->Type, TVOT_UDARROW);
  // For an up-down control the second parameter's lParam is the upper limit, so the copy count
  // ends at 10000.
  EXPECT_EQ(own[0].pOptType->pOptParam[1].lParam, 10000);
  EXPECT_NE(items.param.OEMCUIPCallback, nullptr);
  SetLastError(0);
  // 3 is neither of the two sheet modes used above and is refused, even though the block itself is
  // good.
  EXPECT_EQ(plugin_->CommonUIProp(3, &items.param), E_FAIL);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(UiPluginTest, ThePrinterSheetListsTheDriverFilesVersions) {
  Items items;
  EXPECT_EQ(plugin_->CommonUIProp(OEMCUIP_PRNPROP, &items.param), S_OK);
  // Seven rows: the heading, five modules found beside the plug-in, and a last one whose name
  // stays empty when its file is absent. The row count does not shrink for a missing file.
  EXPECT_EQ(items.param.cOEMOptItems, 7u);
  for (const OPTITEM& item : items.driver) EXPECT_TRUE(item.Flags & OPTIF_HIDE);
  std::vector<OPTITEM> own(7);
  items.param.pOEMOptItems = own.data();
  EXPECT_EQ(plugin_->CommonUIProp(OEMCUIP_PRNPROP, &items.param), S_OK);
  EXPECT_EQ(std::u16string(own[0].pName), u"Version of Driver DLLs");
  // Every module of the driver beside the plug-in carries the product's
  // file version.
  const char16_t* const lines[] = {u"K315Ui.dll: Version 2.2.0.0", u"K315Uni.dll: Version 2.2.0.0",
                                   u"K315ImgPrcs.dll: Version 2.2.0.0", u"K315ImgPrcs2.dll: Version 2.2.0.0",
                                   u"K315AdUi.dll: Version 2.2.0.0"};
  // Row 0 is the heading, so module i is in row i + 1.
  for (std::size_t i = 0; i < std::size(lines); ++i) EXPECT_EQ(std::u16string(own[i + 1].pName), lines[i]) << i + 1;
  EXPECT_EQ(std::u16string(own[6].pName), u"");  // no K315LM.dll in the system folder
  for (int i = 1; i < 7; ++i) EXPECT_EQ(own[static_cast<std::size_t>(i)].Level, 2);
}

TEST_F(UiPluginTest, ApplyOnThePrinterSheetWritesOemUiValue) {
  // Driver and port are added first because the printer refers to both by name.
  const DriverInfo2 driverInfo{3, "Quorvex PX-315", kSpoolEnvironment, "", "", ""};
  ASSERT_TRUE(AddPrinterDriver({}, 2, &driverInfo));
  ASSERT_TRUE(AddLocalPort({}, {"FILE1", "Local Port", PortKind::FileOutput, "C:\\Out\\job.prn"}));
  PrinterInfo2 info{};
  info.printerName = "Quorvex PX-315";
  info.portName = "FILE1";
  info.driverName = "Quorvex PX-315";
  info.printProcessor = "WinPrint";
  ClosePrinter(AddPrinter({}, 2, &info));
  PrinterHandle printer = nullptr;
  // Setting printer data needs more than plain use rights, so the printer is opened with full
  // access.
  const PrinterDefaults all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinter("Quorvex PX-315", &printer, &all));
  Items items;
  std::vector<OPTITEM> own(7);
  items.param.pOEMOptItems = own.data();
  // The count is given directly here, which skips the first, counting call.
  items.param.cOEMOptItems = 7;
  items.param.hPrinter = printer;
  ASSERT_EQ(plugin_->CommonUIProp(OEMCUIP_PRNPROP, &items.param), S_OK);
  // The selection of the heading row is what Apply stores: 5 here comes back as the first byte of
  // the value.
  own[0].Sel = 5;
  CPSUICBPARAM callback{};
  callback.Reason = CPSUICB_REASON_APPLYNOW;
  // The callback gets the same block again, so `own` and the printer handle must still be valid at
  // this point.
  EXPECT_EQ(items.param.OEMCUIPCallback(&callback, &items.param), CPSUICB_ACTION_NONE);
  std::uint32_t type = 0, needed = 0;
  std::uint8_t value[4] = {};
  ASSERT_EQ(GetPrinterData(printer, "OEMUI_VALUE", &type, value, &needed), 0u);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(needed, 4u);
  // A REG_DWORD is stored low byte first, so the 5 is in byte 0.
  EXPECT_EQ(value[0], 5);
  ClosePrinter(printer);
}

TEST_F(UiPluginTest, PropertySheetCallsCheckTheirBlock) {
  SetLastError(0);
  EXPECT_EQ(plugin_->DocumentPropertySheets(nullptr, 0), E_FAIL);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  PROPSHEETUI_INFO info{};
  // The version 0x0101 is refused, while 0x100 below is accepted.
  info.Version = 0x0101;
  EXPECT_EQ(plugin_->DevicePropertySheets(&info, 0), E_FAIL);
  info.Version = 0x100;
  info.Reason = PROPSHEETUI_REASON_GET_ICON;
  EXPECT_EQ(plugin_->DevicePropertySheets(&info, 0), S_OK);
  EXPECT_EQ(info.Result, 0u);
  SETRESULT_INFO result{};
  result.Result = 7;
  info.Reason = PROPSHEETUI_REASON_SET_RESULT;
  // For this reason code the second argument carries a pointer to the result block, whose 7 ends
  // up in info.Result.
  EXPECT_EQ(plugin_->DocumentPropertySheets(&info, reinterpret_cast<std::intptr_t>(&result)), S_OK);
  EXPECT_EQ(info.Result, 7u);
  EXPECT_EQ(plugin_->DevQueryPrintEx(nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
}

TEST(PrintQuality, IndexesGiveThePrintersResolutions) {
  // Indexes 0 to 7 each have their own pair except that 8 and -1, both outside the table, fall
  // back to the 600 x 600 of index 0.
  const std::pair<int, QualityDpi> cases[] = {{0, {600, 600}}, {1, {600, 450}}, {2, {300, 300}}, {3, {450, 450}},
                                              {4, {600, 300}}, {5, {1200, 600}}, {6, {1200, 300}}, {7, {1200, 450}},
                                              {8, {600, 600}}, {-1, {600, 600}}};
  for (const auto& [index, dpi] : cases) {
    EXPECT_EQ(PrintQualityDpi(index).x, dpi.x) << index;
    EXPECT_EQ(PrintQualityDpi(index).y, dpi.y) << index;
  }
}

}  // namespace
}  // namespace ui_plugin
