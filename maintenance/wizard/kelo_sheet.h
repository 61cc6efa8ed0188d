// CKeloSheet: the maintenance wizard. One sheet hosts the fifteen pages; it
// keeps what they share (printer, firing combination, platen, what is done,
// service mode, the return marker, the last log file), sends their command
// jobs and shows the error message of a failed one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/property_sheet.h"
#include "wizard/fire_pages.h"
#include "wizard/font_cache.h"
#include "wizard/log_pages.h"
#include "wizard/main_page.h"
#include "wizard/pos_pages.h"

namespace maint {

// The platen and the head kind of a firing combination (0..3).
struct HeadAndPlaten {
  int platen;    // 0 left, 1 right
  int headKind;  // 0 colour heads, 1 white heads
};
HeadAndPlaten CombinationHeadAndPlaten(int combination);

class CKeloSheet;

// The fifteen pages. A base of the sheet built before the property sheet and
// destroyed after it, since the property sheet still speaks to its pages
// when it ends.
struct CKeloPages {
  explicit CKeloPages(CKeloSheet& sheet);
  CMainPage main_;
  CFire1Page fire1_;
  CFire2Page fire2_;
  CFire3Page fire3_;
  CFire4Page fire4_;
  CFire5Page fire5_;
  CFire6Page fire6_;
  CLog1Page log1_;
  CLog2Page log2_;
  CPos1Page pos1_;
  CPos2Page pos2_;
  CPos3Page pos3_;
  CPos4Page pos4_;
  CPos5Page pos5_;
  CPos6Page pos6_;
};

class CKeloSheet : private CKeloPages, public platform::ui::PropertySheet {
 public:
  static constexpr int kCombinations = 4;

  CKeloSheet(unsigned captionId, platform::ui::Hwnd parent, int firstPage);
  ~CKeloSheet();

  void SetCombination(int combination) { combination_ = combination; }
  int GetCombination() const { return combination_; }
  void MarkCombinationDone() { firingDone_[static_cast<std::size_t>(combination_ & 3)] = true; }
  bool IsCombinationDone(int combination) const { return firingDone_[static_cast<std::size_t>(combination & 3)]; }
  bool AllCombinationsDone() const;

  void SetPlaten(int platen) { platen_ = platen; }
  int GetPlaten() const { return platen_; }
  void MarkPlatenDone() { platenDone_[static_cast<std::size_t>(platen_ & 1)] = true; }
  bool IsPlatenDone(int platen) const { return platenDone_[static_cast<std::size_t>(platen & 1)]; }
  bool BothPlatensDone() const { return platenDone_[0] && platenDone_[1]; }

  void ClearDoneFlags();
  void SetServiceMode(bool on) { service_ = on; }
  bool serviceMode() const { return service_; }
  HeadAndPlaten GetHeadAndPlaten() const { return CombinationHeadAndPlaten(combination_); }

  void SetReturnMarker(std::int32_t marker) { returnMarker_ = marker; }
  std::int32_t GetReturnMarker() const { return returnMarker_; }
  void SetPrinterName(std::string name) { printerName_ = std::move(name); }
  const std::string& GetPrinterName() const { return printerName_; }
  void SetLogFilePath(std::string path) { logFilePath_ = std::move(path); }
  const std::string& GetLogFilePath() const { return logFilePath_; }

  // The text of the sheet's Cancel button.
  void SetCancelText(unsigned stringId);
  // The control's font at `weight`: true, or false when none could be made.
  bool SetControlWeight(platform::ui::Hwnd control, int weight);
  const CFontCache& fontCache() const { return fonts_; }

  // The command jobs of the pages: 0 or a negative JobCode.
  std::int32_t SendFiringPattern();
  std::int32_t SendFiringAdjust(std::int32_t c, std::int32_t m, std::int32_t y, std::int32_t k);
  std::int32_t SendAlignmentPattern();
  std::int32_t ReadAlignmentValue(std::int8_t* value);
  std::int32_t SendAdjustPos(std::int8_t y, std::int8_t x);

  // The error message of a negative code, with the code; nothing for 0 and
  // above.
  static void ShowErrorCode(std::int32_t code);

  // The etched line under `control`, across the page.
  static void DrawHeaderSeparator(platform::ui::Canvas& canvas, platform::ui::Hwnd control, platform::ui::Hwnd page,
                                  int extra);

 private:
  std::array<bool, kCombinations> firingDone_{};
  std::array<bool, 2> platenDone_{};
  bool service_ = false;
  int combination_ = 0;
  int platen_ = 0;
  std::string printerName_;
  std::string logFilePath_;
  std::int32_t returnMarker_ = -1;
  CFontCache fonts_;
  platform::ui::IconHandle icon_;
};

}  // namespace maint
