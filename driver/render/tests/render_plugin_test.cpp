// The rendering plug-in object: its interfaces, GetInfo, the method names it
// claims, the hook table, the device state's life and the helper.
#include "com/render_plugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "device/hook_table.h"
#include "device/oem_pdev.h"
#include "driver_common/com_skeleton.h"
#include "host/driver_helper.h"
#include "host/unidrv_entries.h"
#include "k315uni.h"
#include "platform/base/last_error.h"
#include "platform/testing/platform_fixture.h"

namespace render {
namespace {

using namespace platform;

// Drives the rendering plug-in through its COM interface, from the class factory to the last
// Release. The fixture gives each test a fresh object in plugin_ and releases it afterwards,
// unless the test has released it already and set the pointer to null. Device tests enable a
// DevObj against a table from pxprint::UnidrvEntries, read the OemPdev state behind it and end
// with DisablePDEV. The helper test sends spool writes through a DriverHelper whose sink is a
// lambda, so that it can refuse or run out of memory on demand.
class RenderPluginTest : public platform::testing::PlatformTest {
 protected:
  RenderPluginTest() {
    void* out = nullptr;
    EXPECT_EQ(DllGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, &out), S_OK);
    auto* factory = static_cast<IClassFactory*>(out);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUni, &out), S_OK);
    // CreateInstance has overwritten out with the plug-in, so the factory can only be released
    // through its own pointer.
    factory->Release();
    plugin_ = static_cast<IPrintOemUni*>(out);
  }
  ~RenderPluginTest() override {
    if (plugin_) plugin_->Release();
  }

  IPrintOemUni* plugin_ = nullptr;
};

TEST_F(RenderPluginTest, InterfacesAndLifetime) {
  // The junk start value lets the comparison below catch a QueryInterface that reports S_OK
  // without writing out.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(plugin_->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, plugin_);
  // Gives back the reference QueryInterface took; without this the Release further down would not
  // return 0.
  static_cast<IUnknown*>(out)->Release();
  EXPECT_EQ(plugin_->QueryInterface(IID_IClassFactory, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // A class identifier other than CLSID_OEMRENDER must be refused even though the interface asked
  // for is a valid one.
  EXPECT_EQ(DllGetClassObject(MakeGuid("{ABCE80D7-9F46-11D1-882A-00C04FB961EC}"), IID_IClassFactory, &out),
            CLASS_E_CLASSNOTAVAILABLE);

  // The fixture's object is the one that counts here. The S_OK further down holds only if nothing
  // else made from this module is still alive, so a reference leaked by an earlier test in the
  // same process would show up there.
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "one object lives";
  EXPECT_EQ(plugin_->Release(), 0u);
  // Keeps the fixture's destructor from releasing an object that is already gone.
  plugin_ = nullptr;
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// Each row is one call with its result, last error, reported size and buffer content. Together
// they show that a failing call leaves the buffer alone and that the reported size is 4 even if
// the caller's buffer is larger, as in the row with 8.
TEST_F(RenderPluginTest, GetInfo) {
  struct Case {
    std::uint32_t mode;
    std::uint32_t size;
    HRESULT hr;
    std::uint32_t lastError;
    // 0xABCD is the value the variable starts with, so the rows that expect it demand that a
    // refused mode leaves the size unwritten.
    std::uint32_t needed;
    std::uint32_t value;  // the buffer afterwards (it starts as 0xEEEEEEEE)
  } cases[] = {
      {OEMGI_GETSIGNATURE, 4, S_OK, ERROR_SUCCESS, 4, 0x4D534654},
      {OEMGI_GETSIGNATURE, 3, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4, 0xEEEEEEEE},
      {OEMGI_GETVERSION, 8, S_OK, ERROR_SUCCESS, 4, 1},
      {OEMGI_GETVERSION, 0, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4, 0xEEEEEEEE},
      {OEMGI_GETPUBLISHERINFO, 64, E_FAIL, ERROR_SUCCESS, 8, 0xEEEEEEEE},
      {OEMGI_GETINTERFACEVERSION, 4, E_FAIL, ERROR_INVALID_PARAMETER, 0xABCD, 0xEEEEEEEE},
      {0, 4, E_FAIL, ERROR_INVALID_PARAMETER, 0xABCD, 0xEEEEEEEE},
  };
  for (const Case& c : cases) {
    // The size handed over is the row's claim, not the array's real 8 bytes. The row claiming 64
    // therefore relies on the call failing without a write.
    std::uint32_t buffer[2] = {0xEEEEEEEE, 0xEEEEEEEE};
    std::uint32_t needed = 0xABCD;
    // Cleared for each row, so that an expected ERROR_SUCCESS next to E_FAIL means the call failed
    // without setting an error.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(plugin_->GetInfo(c.mode, buffer, c.size, &needed), c.hr) << c.mode << "/" << c.size;
    EXPECT_EQ(GetLastError(), c.lastError) << c.mode << "/" << c.size;
    EXPECT_EQ(needed, c.needed) << c.mode << "/" << c.size;
    EXPECT_EQ(buffer[0], c.value) << c.mode << "/" << c.size;
  }
  std::uint32_t buffer = 0;
  SetLastError(ERROR_SUCCESS);
  // Mode, buffer and size are good here, so the failure can only come from the missing size
  // pointer.
  EXPECT_EQ(plugin_->GetInfo(OEMGI_GETSIGNATURE, &buffer, 4, nullptr), E_FAIL);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(RenderPluginTest, ImplementedMethodNames) {
  // Being claimed by name does not mean a method does any work: Compression and TTYGetInfo are in
  // this list, yet the next test expects E_NOTIMPL from both.
  for (const char* name : {"DisableDriver", "ImageProcessing", "CommandCallback", "DevMode", "TTYGetInfo",
                           "Compression", "ResetPDEV", "GetInfo"})
    EXPECT_EQ(plugin_->GetImplementedMethod(name), S_OK) << name;
  // Matching is exact: a change of case or a trailing space fails. PublishDriverInterface and
  // QueryInterface do exist on the object but are not claimed.
  for (const char* name : {"imageprocessing", "", "PublishDriverInterface", "QueryInterface", "ImageProcessing "})
    EXPECT_EQ(plugin_->GetImplementedMethod(name), S_FALSE) << name;
  EXPECT_EQ(plugin_->GetImplementedMethod(nullptr), S_FALSE);
}

// Null arguments are enough, since these methods are expected to answer without doing any work on
// them.
TEST_F(RenderPluginTest, MethodsLeftUnimplemented) {
  std::uint32_t u = 0;
  std::int32_t i = 0;
  EXPECT_EQ(plugin_->DriverDMS(nullptr, nullptr, 0, &u), E_NOTIMPL);
  EXPECT_EQ(plugin_->Compression(nullptr, nullptr, nullptr, 0, 0, &i), E_NOTIMPL);
  EXPECT_EQ(plugin_->HalftonePattern(nullptr, nullptr, 0, 0, 0, 0, nullptr, 0), E_NOTIMPL);
  EXPECT_EQ(plugin_->MemoryUsage(nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(plugin_->TTYGetInfo(nullptr, 0, nullptr, 0, &u), E_NOTIMPL);
  EXPECT_EQ(plugin_->DownloadFontHeader(nullptr, nullptr, &u), E_NOTIMPL);
  EXPECT_EQ(plugin_->DownloadCharGlyph(nullptr, nullptr, 0, &u, &u), E_NOTIMPL);
  EXPECT_EQ(plugin_->TTDownloadMethod(nullptr, nullptr, &u), E_NOTIMPL);
  EXPECT_EQ(plugin_->OutputCharStr(nullptr, nullptr, 0, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(plugin_->SendFontCmd(nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(plugin_->TextOutAsBitmap(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, 0),
            E_NOTIMPL);
}

TEST_F(RenderPluginTest, EnableDriverHandsOutTheHookTable) {
  DrvEnableData data{};
  // The caller passes 0x00020000, but the table comes back marked 0x00010000, so the plug-in
  // reports a version of its own instead of echoing the argument.
  EXPECT_EQ(plugin_->EnableDriver(0x00020000, sizeof data, &data), S_OK);
  EXPECT_EQ(data.iDriverVersion, 0x00010000u);
  // Must be an ASSERT: the loop below indexes the 29 entries of order by data.c, and a larger
  // count would read past its end.
  ASSERT_EQ(data.c, 29u);
  // Position counts as well as membership, so moving an entry in the plug-in's table fails this
  // test even if no function is lost.
  const DdiIndex order[] = {
      INDEX_DrvRealizeBrush,  INDEX_DrvDitherColor,     INDEX_DrvCopyBits,        INDEX_DrvBitBlt,
      INDEX_DrvStretchBlt,    INDEX_DrvTextOut,         INDEX_DrvStrokePath,      INDEX_DrvFillPath,
      INDEX_DrvStrokeAndFillPath, INDEX_DrvPaint,       INDEX_DrvLineTo,          INDEX_DrvStartPage,
      INDEX_DrvSendPage,      INDEX_DrvEscape,          INDEX_DrvStartDoc,        INDEX_DrvEndDoc,
      INDEX_DrvNextBand,      INDEX_DrvStartBanding,    INDEX_DrvQueryFont,       INDEX_DrvQueryFontTree,
      INDEX_DrvQueryFontData, INDEX_DrvQueryAdvanceWidths, INDEX_DrvFontManagement, INDEX_DrvGetGlyphMode,
      INDEX_DrvStretchBltROP, INDEX_DrvPlgBlt,          INDEX_DrvTransparentBlt,  INDEX_DrvAlphaBlend,
      INDEX_DrvGradientFill,
  };
  for (std::uint32_t i = 0; i < data.c; ++i) {
    EXPECT_EQ(data.pdrvfn[i].iFunc, order[i]) << i;
    EXPECT_NE(data.pdrvfn[i].pfn, nullptr) << i;
  }
}

TEST_F(RenderPluginTest, DevicesGetTheirStateWithDefaults) {
  // A universal driver without DrvEscape: that entry stays empty, the device is still made.
  const DdiIndex missing[] = {INDEX_DrvEscape};
  std::vector<DrvFn> unidrv = pxprint::UnidrvEntries(missing);
  DrvEnableData unidrvData{0x00010000, static_cast<std::uint32_t>(unidrv.size()), unidrv.data()};
  DevInfo devInfo{};
  // A bit that is already set shows that the plug-in adds to the capabilities instead of replacing
  // them: 0x10 must become 0x02000010.
  devInfo.flGraphicsCaps = 0x10;
  DevObj device{};
  void* pdev = nullptr;
  ASSERT_EQ(plugin_->EnablePDEV(&device, u"Quorvex PX-315", 0, nullptr, 0, nullptr, sizeof devInfo, &devInfo,
                                &unidrvData, &pdev),
            S_OK);
  // Stops the test here on null, because everything after it reads through this pointer.
  ASSERT_NE(pdev, nullptr);
  EXPECT_EQ(devInfo.flGraphicsCaps, 0x10u | 0x02000000u) << "GCAPS_ICM added";
  const OemPdev& state = *static_cast<OemPdev*>(pdev);
  EXPECT_EQ(state.firstBand, 1);
  EXPECT_EQ(state.pageEnded, 0);
  EXPECT_EQ(state.platenId, 0);
  EXPECT_EQ(state.imageSession, 0);
  EXPECT_EQ(state.output, nullptr);
  EXPECT_EQ(state.layerFile, 0);
  EXPECT_EQ(state.useSecondGeneration, 1);
  // The saved entries run parallel to kHookedFunctions: slot n holds the universal driver's
  // function for the index in kHookedFunctions[n].
  for (std::size_t slot = 0; slot < kHookCount; ++slot) {
    const bool escape = kHookedFunctions[slot] == INDEX_DrvEscape;
    // For DrvEscape the search ends at unidrv.end(), which must not be dereferenced; the
    // conditional below reads own->pfn only for the other slots.
    const auto own = std::find_if(unidrv.begin(), unidrv.end(),
                                  [&](const DrvFn& fn) { return fn.iFunc == kHookedFunctions[slot]; });
    EXPECT_EQ(state.unidrvEntry[slot], escape ? nullptr : own->pfn) << slot;
  }

  // The blocks of a new device.
  EXPECT_EQ(state.job.compression, 1);
  EXPECT_EQ(state.job.compressionThreshold, 80);
  EXPECT_EQ(state.job.copies, 1);
  EXPECT_EQ(state.job.headMoveMode, 1);
  EXPECT_EQ(state.job.spareFlagA, 1);
  EXPECT_EQ(state.job.platenWidth, 0);
  EXPECT_STREQ(state.job.platenName, "");
  EXPECT_STREQ(state.job.documentName, "");
  EXPECT_EQ(state.settings.autoDataFiles, 1);
  EXPECT_EQ(state.settings.keyColorRadius, 50);
  EXPECT_EQ(state.settings.inkLimitPercent, 180);
  EXPECT_EQ(state.settings.halftoneType, 1);
  EXPECT_EQ(state.settings.blackFactor, 1.0f);
  EXPECT_EQ(state.settings.white.whiteOn, 0);
  EXPECT_EQ(state.settings.xResolutionIndex, 0);

  // The state was returned through a local pointer, while DisablePDEV is given only the device, so
  // it has to be stored there first.
  device.pdevOEM = pdev;
  EXPECT_EQ(plugin_->DisablePDEV(&device), S_OK);
}

// Both devices are enabled alike, so what differs in the new one afterwards was brought over by
// ResetPDEV.
TEST_F(RenderPluginTest, ResetMovesTheJobToTheNewDevice) {
  std::vector<DrvFn> unidrv = pxprint::UnidrvEntries();
  DrvEnableData unidrvData{0x00010000, static_cast<std::uint32_t>(unidrv.size()), unidrv.data()};
  DevInfo devInfo{};
  DevObj oldDevice{}, newDevice{};
  ASSERT_EQ(plugin_->EnablePDEV(&oldDevice, u"p", 0, nullptr, 0, nullptr, 0, &devInfo, &unidrvData,
                                &oldDevice.pdevOEM),
            S_OK);
  ASSERT_EQ(plugin_->EnablePDEV(&newDevice, u"p", 0, nullptr, 0, nullptr, 0, &devInfo, &unidrvData,
                                &newDevice.pdevOEM),
            S_OK);
  OemPdev& from = *PdevOf(&oldDevice);
  // The three made-up handles differ from each other, so a mix-up between fields would be noticed.
  // They are only compared, never used.
  from.imageSession = 0x1234;
  from.output = reinterpret_cast<OutputContext*>(0x5678);
  from.layerFile = 0x9ABC;
  // A fresh device has firstBand 1 and pageEnded 0; the opposite values make a field that was not
  // copied visible.
  from.firstBand = 0;
  from.pageEnded = 1;
  from.platenId = 203;
  std::strcpy(from.job.documentName, "artwork.png");

  EXPECT_EQ(plugin_->ResetPDEV(&oldDevice, &newDevice), S_OK);
  const OemPdev& to = *PdevOf(&newDevice);
  EXPECT_EQ(to.imageSession, 0x1234);
  EXPECT_EQ(to.output, reinterpret_cast<OutputContext*>(0x5678));
  EXPECT_EQ(to.layerFile, 0x9ABC);
  EXPECT_EQ(to.firstBand, 0);
  EXPECT_EQ(to.pageEnded, 1) << "a page that has ended stays ended";
  EXPECT_EQ(to.platenId, 203);
  EXPECT_STREQ(to.job.documentName, "artwork.png");
  // The old device lets go of everything that moved, the layer-file writer too.
  EXPECT_EQ(from.imageSession, 0);
  EXPECT_EQ(from.output, nullptr);
  EXPECT_EQ(from.layerFile, 0);

  // This device was never enabled, so its pdevOEM is null. The reset must still succeed and leave
  // the new device as it is.
  DevObj noState{};
  EXPECT_EQ(plugin_->ResetPDEV(&noState, &newDevice), S_OK);
  EXPECT_EQ(PdevOf(&newDevice)->imageSession, 0x1234) << "nothing moves from a device without state";
  // The values were made up: DisablePDEV would release them.
  PdevOf(&newDevice)->output = nullptr;
  PdevOf(&newDevice)->imageSession = 0;
  PdevOf(&newDevice)->layerFile = 0;
  // Needs no clearing of its own, since the reset has already emptied its handles.
  plugin_->DisablePDEV(&oldDevice);
  plugin_->DisablePDEV(&newDevice);
}

TEST_F(RenderPluginTest, HelperAndSpoolWrites) {
  std::vector<std::uint8_t> spool;
  bool refuse = false, noMemory = false;
  // The sink captures the flags and the spool by reference, so the test changes its behaviour
  // between calls without making a new helper.
  pxprint::DriverHelper* helper = pxprint::DriverHelper::Create(
      [&](std::span<const std::uint8_t> bytes) {
        // Tested before refuse, which stays true once set; in the other order the later
        // out-of-memory calls would only see a refusal.
        if (noMemory) throw std::bad_alloc();
        if (refuse) return false;
        spool.insert(spool.end(), bytes.begin(), bytes.end());
        return true;
      },
      1);
  std::uint8_t bytes[] = {1, 2, 3};
  EXPECT_EQ(plugin_->FilterGraphics(nullptr, bytes, 3), S_FALSE) << "no helper yet: nothing written";

  EXPECT_EQ(plugin_->PublishDriverInterface(helper), S_OK);
  // One reference belongs to the test, from Create, and one to the plug-in.
  EXPECT_EQ(helper->references(), 2);
  pxprint::DriverHelper* second = pxprint::DriverHelper::Create([](auto) { return true; }, 1);
  EXPECT_EQ(plugin_->PublishDriverInterface(second), S_OK);
  EXPECT_EQ(second->references(), 1) << "the first helper is kept";
  // The plug-in holds no reference to this one, so the test's Release is the last.
  second->Release();

  DevObj device{};
  EXPECT_EQ(plugin_->FilterGraphics(&device, bytes, 3), S_OK);
  EXPECT_EQ(spool, (std::vector<std::uint8_t>{1, 2, 3}));
  refuse = true;
  EXPECT_EQ(plugin_->FilterGraphics(&device, bytes, 3), S_FALSE);
  // An ordinary refusal must not be recorded as a lack of memory; the flag turns true only after
  // the throwing writes below.
  EXPECT_FALSE(helper->ranOutOfMemory());
  // A sink without memory throws nothing into the plug-in.
  noMemory = true;
  EXPECT_EQ(plugin_->FilterGraphics(&device, bytes, 3), S_FALSE);
  // Starts at 7, so that the 0 expected below proves the failed write really stored a count.
  std::uint32_t written = 7;
  SetLastError(0);
  // Asks the helper directly, because FilterGraphics answers S_FALSE for a refusal and for lack of
  // memory alike, and only the helper tells them apart.
  EXPECT_EQ(helper->DrvWriteSpoolBuf(&device, bytes, 3, &written), E_OUTOFMEMORY);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_TRUE(helper->ranOutOfMemory());
  // Still the bytes of the one write that succeeded: neither the refused nor the throwing calls
  // added anything.
  EXPECT_EQ(spool, (std::vector<std::uint8_t>{1, 2, 3}));

  EXPECT_EQ(plugin_->DisableDriver(), S_OK);
  EXPECT_EQ(helper->references(), 1) << "DisableDriver lets the helper go";
  // With the first helper let go, the place is free again and a new publication is accepted and
  // counted.
  EXPECT_EQ(plugin_->PublishDriverInterface(helper), S_OK);
  EXPECT_EQ(helper->references(), 2);
  plugin_->Release();
  plugin_ = nullptr;
  EXPECT_EQ(helper->references(), 1) << "so does the object's last Release";
  helper->Release();
}

// An object that is no universal driver: it answers IUnknown only.
class NoDriver final : public IUnknown {
 public:
  // Writes null for every other interface, so a caller sees the failure in the pointer as well as
  // in the result.
  HRESULT QueryInterface(const Guid& iid, void** out) override {
    *out = iid == IID_IUnknown ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // The counts are fixed because the object lives on the test's stack and must never delete
  // itself.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
};

TEST_F(RenderPluginTest, PublishingAnObjectWithoutTheHelperFails) {
  NoDriver none;
  EXPECT_EQ(plugin_->PublishDriverInterface(&none), E_FAIL);
  std::uint8_t byte = 0;
  // After the failed publication the plug-in must behave as if no helper had ever been offered.
  EXPECT_EQ(plugin_->FilterGraphics(nullptr, &byte, 1), S_FALSE);
}

}  // namespace
}  // namespace render
