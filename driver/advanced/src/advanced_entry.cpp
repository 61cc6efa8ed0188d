// The library's one entry: the advanced dialog on the caller's block.
#include "k315adui.h"

#include "advanced_dialog.h"
#include "advanced_language.h"

extern "C" [[gnu::visibility("default")]] void AdvancedDlg(AdvancedSettings* settings, std::uint32_t language) {
  if (!settings) return;
  advanced::SetAppLanguage(language);
  advanced::CAdvancedDlg dialog;
  dialog.Load(*settings);
  if (dialog.DoModal() == platform::ui::IDOK) dialog.Store(*settings);
}
