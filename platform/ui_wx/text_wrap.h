// Breaking a label's text into lines of a width, as the system does for
// word-wrapped static text: between words, and between the characters of
// East Asian text, which has no blanks between its words.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

namespace platform::ui::wx {

// `text` with a line feed wherever a line of `width` pixels in `window`'s
// font ends; the text's own line feeds and its leading blanks stay. A word
// wider than the width stays whole on its own line.
wxString WrapToWidth(const wxWindow& window, const wxString& text, int width);

}  // namespace platform::ui::wx
