// CAdvancedDlg: the advanced settings of a print (transparent colour,
// tolerance, choke width, colour ink volume, double and yellow/black
// printing, multi-pass and uni-directional printing) edited on a copy of
// the caller's block.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "color_table.h"
#include "k315adui.h"
#include "platform/ui/dialog.h"
#include "platform/ui/painting.h"

namespace advanced {

inline constexpr int kHelpAreaCount = 15;
inline constexpr std::int32_t kDefaultTolerance = 31;

class CAdvancedDlg : public platform::ui::Dialog {
 public:
  CAdvancedDlg();
  ~CAdvancedDlg() override;

  // Takes the block's values (the transparent colour and the custom colour's
  // choice are not read).
  void Load(const AdvancedSettings& block);
  // Puts the dialog's values into the block (after OK).
  void Store(AdvancedSettings& block) const;

  // The colour list's entries (for tests).
  const std::vector<ColorEntry>& colors() const { return colorTable_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter leaves the dialog open
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void SetDialogTexts();
  void FillColorList();
  void ComputeHelpRects();
  void EnableGroupsByInk();
  void EnableColorInkGroup();
  void EnableTransparentGroup();
  void ShowTolerance();
  void ShowHelp(int area, std::uint32_t stringId);

  void OnAdvancedOk();
  void OnCancelButton();
  void OnTransparentOn();
  void OnDoublePrinting();
  void OnYellowBlack();
  void OnCustomColor();
  platform::ui::LResult OnHScroll(const platform::ui::Message& message);
  platform::ui::LResult OnDrawItem(const platform::ui::Message& message);
  platform::ui::LResult OnMouseMove(const platform::ui::Message& message);
  platform::ui::LResult OnPaint(const platform::ui::Message& message);
  void DrawColorItem(const platform::ui::DrawItem& item) const;
  static platform::ui::LResult ColorComboProc(platform::ui::Hwnd hwnd, unsigned message, platform::ui::WParam wParam,
                                              platform::ui::LParam lParam);

  static const platform::ui::MessageMap kMessages;

  int doublePrinting_ = 0;
  int yellowBlackPrinting_ = 0;
  int uniDirectional_ = 0;
  int multiPass_ = 0;
  int transparentOn_ = 0;
  std::int32_t inkVolume_ = 0;
  std::int32_t chokeWidth_ = 0;
  std::int32_t tolerance_ = 0;
  std::int32_t colorIndex_ = 0;
  std::int32_t whiteEnabled_ = 0;
  std::uint32_t transparentRgb_ = 0;
  std::vector<ColorEntry> colorTable_;
  bool colorTableRead_ = false;
  std::uint32_t customRgb_ = 0;
  std::int32_t customExists_ = 0;
  std::int32_t customSelected_ = 0;
  std::array<platform::ui::Rect, kHelpAreaCount> helpRects_{};
  int currentHelp_ = -1;
  platform::ui::WindowProc oldComboProc_ = nullptr;
};

}  // namespace advanced
