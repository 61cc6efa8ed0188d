// CFontCache: the fonts the wizard makes for its controls (a control's own
// font at another weight), kept in blocks of ten until the sheet closes.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/gdi_objects.h"
#include "platform/ui/ui_types.h"

namespace maint {

class CFontCache {
 public:
  static constexpr int kBlockSize = 10;

  CFontCache();  // one empty block
  ~CFontCache();
  CFontCache(const CFontCache&) = delete;
  CFontCache& operator=(const CFontCache&) = delete;

  // Gives `control` its font at `weight`: true, or false when no font
  // could be made.
  bool SetWeight(platform::ui::Hwnd control, int weight);

  int blockCount() const { return static_cast<int>(blocks_.size()); }
  int usedInLastBlock() const { return used_; }

 private:
  using Block = std::array<platform::ui::FontHandle, kBlockSize>;
  bool AddBlock();
  std::vector<std::unique_ptr<Block>> blocks_;
  int used_ = 0;
};

}  // namespace maint
