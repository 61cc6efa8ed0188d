// The drawing hooks: pass-through to the universal driver's own entries,
// the two that differ, and a universal driver that lacks an entry.
#include "device/hook_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device/oem_pdev.h"
#include "host/unidrv_entries.h"
#include "platform/machine/machine_facts.h"
#include "platform/testing/platform_fixture.h"

namespace render {
namespace {

using namespace platform;

// A device made by the plug-in's own creation over the host's universal
// driver entries, less `missing`.
class HookTest : public platform::testing::PlatformTest {
 protected:
  // The empty default lets TEST_F build the fixture without arguments, while MissingEntryTest
  // passes the entries to leave out.
  explicit HookTest(std::vector<DdiIndex> missing = {}) {
    // The table is a member, not a local, so the pointer handed over in `data` stays valid until
    // the test ends.
    unidrv_ = pxprint::UnidrvEntries(missing);
    const DrvEnableData data{0x00010000, static_cast<std::uint32_t>(unidrv_.size()), unidrv_.data()};
    device_.pdevOEM = CreateOemPdev(data);
    // Hooks that are given a surface reach the device through this link; the hooks that take a
    // device handle are given `&device_` directly. Both ways must end at the same object.
    surface_.dhpdev = &device_;
    // The log is one object shared by all tests, and a test may end with calls still in it, as
    // StartDocKeepsTheDocumentName does. Emptying it here means each test counts its own calls
    // only.
    pxprint::DdiCallLog::Instance().Take();
  }
  // Pairs with CreateOemPdev in the constructor; the state is reached through the device, so
  // device_ must still point to it here.
  ~HookTest() override { DestroyOemPdev(PdevOf(&device_)); }

  // Finds the hook by its function index, so it doesn't depend on the order of the slots. The
  // table holds untyped pointers and the cast checks nothing: Fn must be the exact type of the
  // function behind `index`. An index that isn't in the table gives null, which the callers here
  // would call straight away.
  template <typename Fn>
  Fn HookOf(DdiIndex index) {
    for (std::size_t i = 0; i < kHookCount; ++i)
      if (HookTable()[i].iFunc == index) return reinterpret_cast<Fn>(HookTable()[i].pfn);
    return nullptr;
  }
  // Taking the calls also empties the log, so a test that needs them twice must keep the result. A
  // later Calls() shows only what came after the previous one.
  std::vector<pxprint::DdiCall> Calls() { return pxprint::DdiCallLog::Instance().Take(); }
  // A reference to the live state, so a read after a hook call sees what that hook stored.
  OemPdev& State() { return *PdevOf(&device_); }

  std::vector<DrvFn> unidrv_;
  DevObj device_{};
  SurfObj surface_{};
};

// The log keeps arguments as plain integers; this turns a pointer into the same form so that whole
// argument lists can be compared.
template <typename T>
std::uintptr_t N(T* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

TEST_F(HookTest, HooksPassTheirArgumentsToTheUniversalDriverUnchanged) {
  // Distinct stand-in objects, passed through and never touched.
  auto* clip = reinterpret_cast<ClipObj*>(0x1100);
  auto* xlate = reinterpret_cast<XlateObj*>(0x2200);
  auto* brush = reinterpret_cast<BrushObj*>(0x3300);
  auto* font = reinterpret_cast<FontObj*>(0x4400);
  // Its dhpdev stays null, so a hook that looked for the device through the source instead of the
  // target surface would not arrive at device_.
  SurfObj source{};
  RectL rect{1, 2, 3, 4};
  PointL point{5, 6};

  // Null and non-null arguments are mixed on purpose of position: the third and eighth must come
  // out as 0 in exactly those places of the recorded list.
  EXPECT_EQ(HookOf<DrvBitBltFn>(INDEX_DrvBitBlt)(&surface_, &source, nullptr, clip, xlate, &rect, &point, nullptr,
                                                 brush, &point, 0xCCAA),
            1);
  EXPECT_EQ(HookOf<DrvLineToFn>(INDEX_DrvLineTo)(&surface_, clip, brush, 10, 20, -30, 40, &rect, 13), 1);
  // From here on the expected answers are 0, which alone doesn't prove that an entry ran; the five
  // logged calls below do.
  EXPECT_EQ(HookOf<DrvDitherColorFn>(INDEX_DrvDitherColor)(&device_, 2, 0x00FF8040, nullptr), 0u);
  EXPECT_EQ(HookOf<DrvQueryFontDataFn>(INDEX_DrvQueryFontData)(&device_, font, 1, 77, nullptr, nullptr, 0), 0);
  EXPECT_EQ(HookOf<DrvGetGlyphModeFn>(INDEX_DrvGetGlyphMode)(&device_, font), 0u);

  const auto calls = Calls();
  // An ASSERT, because the lines below index up to calls[4] and would read past the end of a
  // shorter log.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].index, INDEX_DrvBitBlt);
  EXPECT_EQ(calls[0].device, &device_);
  EXPECT_EQ(calls[0].arguments, (std::vector<std::uintptr_t>{N(&surface_), N(&source), 0, N(clip), N(xlate),
                                                             N(&rect), N(&point), 0, N(brush), N(&point), 0xCCAA}));
  EXPECT_EQ(calls[1].index, INDEX_DrvLineTo);
  // The cast widens -30 with its sign, giving 0xFFFFFFFFFFFFFFE2 where pointers have 64 bits. A
  // coordinate recorded as an unsigned 32-bit value would be 0xFFFFFFE2 and fail the comparison.
  EXPECT_EQ(calls[1].arguments, (std::vector<std::uintptr_t>{N(&surface_), N(clip), N(brush), 10, 20,
                                                             static_cast<std::uintptr_t>(-30), 40, N(&rect), 13}));
  EXPECT_EQ(calls[2].index, INDEX_DrvDitherColor);
  EXPECT_EQ(calls[2].device, &device_) << "found through the device handle it is given";
  EXPECT_EQ(calls[2].arguments, (std::vector<std::uintptr_t>{N(&device_), 2, 0x00FF8040, 0}));
  EXPECT_EQ(calls[3].index, INDEX_DrvQueryFontData);
  EXPECT_EQ(calls[4].index, INDEX_DrvGetGlyphMode);
}

TEST_F(HookTest, EveryHookReachesItsOwnEntry) {
  // Each pass-through hook, called with the device's surface or handle as
  // its first argument and nothing else, lands in the universal driver's
  // entry of the same function.
  for (std::size_t slot = 0; slot < kHookCount; ++slot) {
    const DdiIndex index = kHookedFunctions[slot];
    // These two are no plain pass-through: one calls no entry at all, the other also stores the
    // document name. Each has a test of its own below.
    if (index == INDEX_DrvRealizeBrush || index == INDEX_DrvStartDoc) continue;
    const DrvFn& hook = HookTable()[slot];
    // Ties the order of HookTable() to that of kHookedFunctions. It must hold before the switches
    // below, which choose the type of the cast from `index`; with another function in the slot,
    // the call would go through the wrong signature.
    ASSERT_EQ(hook.iFunc, index);
    // The functions whose first parameter is the device handle. A function missing from this list
    // would go to the second switch and end in its FAIL.
    const bool byHandle = index == INDEX_DrvDitherColor || index == INDEX_DrvQueryFont ||
                          index == INDEX_DrvQueryFontTree || index == INDEX_DrvQueryFontData ||
                          index == INDEX_DrvQueryAdvanceWidths || index == INDEX_DrvGetGlyphMode;
    if (byHandle) {
      // Each case spells out its own function type, since calling through a pointer of another
      // type is undefined behaviour. Null and zero suffice for the other arguments because the
      // hooks only hand them on.
      switch (index) {
        case INDEX_DrvDitherColor: reinterpret_cast<DrvDitherColorFn>(hook.pfn)(&device_, 0, 0, nullptr); break;
        case INDEX_DrvQueryFont: reinterpret_cast<DrvQueryFontFn>(hook.pfn)(&device_, 0, 0, nullptr); break;
        case INDEX_DrvQueryFontTree:
          reinterpret_cast<DrvQueryFontTreeFn>(hook.pfn)(&device_, 0, 0, 0, nullptr);
          break;
        case INDEX_DrvQueryFontData:
          reinterpret_cast<DrvQueryFontDataFn>(hook.pfn)(&device_, nullptr, 0, 0, nullptr, nullptr, 0);
          break;
        case INDEX_DrvQueryAdvanceWidths:
          reinterpret_cast<DrvQueryAdvanceWidthsFn>(hook.pfn)(&device_, nullptr, 0, nullptr, nullptr, 0);
          break;
        // Stands for DrvGetGlyphMode, the one function of `byHandle` without a case. A function
        // added to `byHandle` needs its own case, or it would be called here with the wrong type.
        default: reinterpret_cast<DrvGetGlyphModeFn>(hook.pfn)(&device_, nullptr); break;
      }
    } else {
      switch (index) {
        case INDEX_DrvStartPage: reinterpret_cast<DrvStartPageFn>(hook.pfn)(&surface_); break;
        case INDEX_DrvSendPage: reinterpret_cast<DrvSendPageFn>(hook.pfn)(&surface_); break;
        case INDEX_DrvEndDoc: reinterpret_cast<DrvEndDocFn>(hook.pfn)(&surface_, 0); break;
        case INDEX_DrvNextBand: reinterpret_cast<DrvNextBandFn>(hook.pfn)(&surface_, nullptr); break;
        case INDEX_DrvStartBanding: reinterpret_cast<DrvStartBandingFn>(hook.pfn)(&surface_, nullptr); break;
        case INDEX_DrvEscape: reinterpret_cast<DrvEscapeFn>(hook.pfn)(&surface_, 0, 0, nullptr, 0, nullptr); break;
        case INDEX_DrvPaint: reinterpret_cast<DrvPaintFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, 0); break;
        case INDEX_DrvCopyBits:
          reinterpret_cast<DrvCopyBitsFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr);
          break;
        case INDEX_DrvStretchBlt:
          reinterpret_cast<DrvStretchBltFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr, 0);
          break;
        case INDEX_DrvTextOut:
          reinterpret_cast<DrvTextOutFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, 0);
          break;
        case INDEX_DrvStrokePath:
          reinterpret_cast<DrvStrokePathFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, 0);
          break;
        case INDEX_DrvFillPath:
          reinterpret_cast<DrvFillPathFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, nullptr, 0, 0);
          break;
        case INDEX_DrvStrokeAndFillPath:
          reinterpret_cast<DrvStrokeAndFillPathFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, nullptr, 0, 0);
          break;
        case INDEX_DrvLineTo:
          reinterpret_cast<DrvLineToFn>(hook.pfn)(&surface_, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0);
          break;
        case INDEX_DrvBitBlt:
          reinterpret_cast<DrvBitBltFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, 0);
          break;
        case INDEX_DrvFontManagement:
          reinterpret_cast<DrvFontManagementFn>(hook.pfn)(&surface_, nullptr, 0, 0, nullptr, 0, nullptr);
          break;
        case INDEX_DrvStretchBltROP:
          reinterpret_cast<DrvStretchBltROPFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0);
          break;
        case INDEX_DrvPlgBlt:
          reinterpret_cast<DrvPlgBltFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, 0);
          break;
        case INDEX_DrvTransparentBlt:
          reinterpret_cast<DrvTransparentBltFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                                                          0);
          break;
        case INDEX_DrvAlphaBlend:
          reinterpret_cast<DrvAlphaBlendFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr);
          break;
        case INDEX_DrvGradientFill:
          reinterpret_cast<DrvGradientFillFn>(hook.pfn)(&surface_, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr,
                                                        nullptr, 0);
          break;
        // A hook added to the table without a call here ends the test instead of being passed
        // over.
        default: FAIL() << "no call for slot " << slot;
      }
    }
    const auto calls = Calls();
    // Taken once per slot, so the log holds this hook's calls only. Exactly one is wanted: none
    // means the entry wasn't reached, two that it was called again.
    ASSERT_EQ(calls.size(), 1u) << pxprint::DdiName(index);
    EXPECT_EQ(calls[0].index, index);
    EXPECT_EQ(calls[0].device, &device_) << pxprint::DdiName(index);
  }
}

TEST_F(HookTest, RealizeBrushAnswersTrueAndCallsNothing) {
  // The surface leads to a working device, so the empty log isn't the result of a device that
  // could not be found.
  EXPECT_EQ(HookOf<DrvRealizeBrushFn>(INDEX_DrvRealizeBrush)(nullptr, &surface_, nullptr, nullptr, nullptr, 0), 1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(HookTest, StartDocKeepsTheDocumentName) {
  const auto startDoc = HookOf<DrvStartDocFn>(INDEX_DrvStartDoc);
  const std::u16string hundred(100, u'd');
  EXPECT_EQ(startDoc(&surface_, hundred.c_str(), 7), 1);
  // Building a string from the field stops at the first NUL, so equality also requires the
  // terminator right after byte 64.
  EXPECT_EQ(std::string(State().job.documentName), std::string(64, 'd')) << "the first 64 bytes";
  auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].index, INDEX_DrvStartDoc);
  // Only the stored copy is cut: the universal driver gets the caller's own pointer, with all 100
  // characters behind it.
  EXPECT_EQ(calls[0].arguments, (std::vector<std::uintptr_t>{N(&surface_), N(hundred.c_str()), 7}));

  // The new name is shorter than the 64 bytes stored before, and nothing of the old one may remain
  // after it.
  EXPECT_EQ(startDoc(&surface_, u"T-Shirt \u00e9t\u00e9.png", 8), 1);
  EXPECT_STREQ(State().job.documentName, "T-Shirt \xe9t\xe9.png") << "in the system's ANSI code page";
  EXPECT_EQ(startDoc(&surface_, nullptr, 9), 1);
  EXPECT_STREQ(State().job.documentName, "T-Shirt \xe9t\xe9.png") << "no name keeps the old one";
  // Both the short name and the null one were passed on; a missing name doesn't stop the call.
  EXPECT_EQ(Calls().size(), 2u);

  // Code page 932: 63 single bytes and a double-byte character end at byte
  // 65; the character is left out whole, never cut in two.
  ASSERT_TRUE(SetAnsiCodePage(932));
  const std::u16string japanese = std::u16string(63, u'a') + u"\u30de\u30eb";
  // The first double-byte character would take bytes 64 and 65, one more than the 64 that are
  // kept, so the name ends after 63.
  startDoc(&surface_, japanese.c_str(), 10);
  EXPECT_EQ(std::string(State().job.documentName), std::string(63, 'a'));
  // A name of 300 characters is read no further than it matters.
  const std::u16string longName(300, u'\u30de');
  startDoc(&surface_, longName.c_str(), 11);
  // Two bytes for each character: 32 of them fill the 64 bytes exactly, so nothing is lost to
  // rounding here.
  EXPECT_EQ(std::strlen(State().job.documentName), 64u);
  // Offsets 62 and 63 hold the 32nd character. A lead byte at 62 shows that the pairs are aligned
  // and the last one is whole.
  EXPECT_EQ(State().job.documentName[62], '\x83');
}

// The same fixture over a universal driver without five of its entries. DrvStartPage stays
// available, which the last part of the test relies on.
class MissingEntryTest : public HookTest {
 protected:
  MissingEntryTest()
      : HookTest({INDEX_DrvBitBlt, INDEX_DrvStartDoc, INDEX_DrvQueryFontData, INDEX_DrvQueryFont, INDEX_DrvEscape}) {}
};

TEST_F(MissingEntryTest, AHookWithoutItsEntryFailsAndCallsNothing) {
  // Checks the starting point: creation left this slot null, so the failures below come from the
  // missing entry.
  EXPECT_EQ(State().unidrvEntry[HookSlot(INDEX_DrvBitBlt)], nullptr);
  EXPECT_EQ(HookOf<DrvBitBltFn>(INDEX_DrvBitBlt)(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, 0),
            0);
  // This hook can't report failure with 0, which is an ordinary answer of the entry in the first
  // test, so it has an error value of its own.
  EXPECT_EQ(HookOf<DrvQueryFontDataFn>(INDEX_DrvQueryFontData)(&device_, nullptr, 0, 0, nullptr, nullptr, 0),
            kFontDataError);
  EXPECT_EQ(HookOf<DrvQueryFontFn>(INDEX_DrvQueryFont)(&device_, 0, 0, nullptr), nullptr);
  EXPECT_EQ(HookOf<DrvEscapeFn>(INDEX_DrvEscape)(&surface_, 0, 0, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(HookOf<DrvStartDocFn>(INDEX_DrvStartDoc)(&surface_, u"kept", 1), 0);
  EXPECT_STREQ(State().job.documentName, "kept") << "the name is kept before the missing entry fails";
  EXPECT_TRUE(Calls().empty());

  // A device without the plug-in's state fails the same way.
  DevObj bare{};
  SurfObj bareSurface{};
  bareSurface.dhpdev = &bare;
  // DrvStartPage is not among the missing entries, so this 0 can only come from the device having
  // no state.
  EXPECT_EQ(HookOf<DrvStartPageFn>(INDEX_DrvStartPage)(&bareSurface), 0);
  // With a null surface there is no dhpdev to follow; the hook must give up before reading it.
  EXPECT_EQ(HookOf<DrvStartPageFn>(INDEX_DrvStartPage)(nullptr), 0);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace render
