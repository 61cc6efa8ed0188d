// The wizard's font cache.
#include "wizard/font_cache.h"

#include <new>

#include "platform/ui/controls.h"

namespace maint {
namespace ui = platform::ui;

// Copies a control's font at another weight, sets the copy on the control and keeps its handle in
// a fixed-size block, so that the destructor can delete every font made here.
CFontCache::CFontCache() { AddBlock(); }

CFontCache::~CFontCache() {
  for (const auto& block : blocks_)
    for (ui::FontHandle font : *block)
      if (font) ui::DeleteObject(font);
}

bool CFontCache::AddBlock() {
  auto block = std::unique_ptr<Block>(new (std::nothrow) Block{});
  if (!block) return false;
  blocks_.push_back(std::move(block));
  return true;
}

bool CFontCache::SetWeight(ui::Hwnd control, int weight) {
  // The eleventh font finds used_ at 10, so a new block is added first and the slots count from 0
  // again.
  if (used_ == kBlockSize) {
    if (!AddBlock()) return false;
    used_ = 0;
  }
  const ui::Control c(control);
  ui::Font font = ui::GetFontInfo(c.GetFont()).value_or(ui::Font{});
  font.weight = weight;
  const ui::FontHandle made = ui::CreateFont(font);
  if (!made) return false;
  (*blocks_.back())[static_cast<std::size_t>(used_)] = made;
  c.SetFont(made, true);
  ++used_;
  return true;
}

}  // namespace maint
