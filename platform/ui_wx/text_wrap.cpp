// Breaking a label's text into lines of a width.
#include "text_wrap.h"

namespace platform::ui::wx {
namespace {

// Ideographs, kana, Hangul and the full-width forms: a line may end before
// or after any of them.
bool BreaksAnywhere(wxUniChar c) {
  const wxUint32 v = c.GetValue();
  return (v >= 0x2E80 && v <= 0x9FFF) || (v >= 0xAC00 && v <= 0xD7AF) || (v >= 0xF900 && v <= 0xFAFF) ||
         (v >= 0xFF00 && v <= 0xFFEF);
}

// Closing marks that never begin a line: they stay with the character before.
bool NeverBeginsALine(wxUniChar c) {
  static const wxString kClosing = L"、。，．・：；？！ー）〕］｝〉》」』】ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
  return kClosing.Find(c) != wxNOT_FOUND;
}

// The next piece that stays whole on a line, from `at`: a word with the
// blanks after it, or one East Asian character with the closing marks after it.
wxString NextPiece(const wxString& text, size_t& at) {
  const size_t start = at;
  if (BreaksAnywhere(text[at])) {
    ++at;
  } else {
    while (at < text.length() && text[at] != ' ' && !BreaksAnywhere(text[at])) ++at;
  }
  while (at < text.length() && (NeverBeginsALine(text[at]) || text[at] == ' ')) ++at;
  return text.Mid(start, at - start);
}

}  // namespace

wxString WrapToWidth(const wxWindow& window, const wxString& text, int width) {
  if (width <= 0) return text;
  wxString out;
  size_t begin = 0;
  for (;;) {
    const size_t newline = text.find('\n', begin);
    const wxString paragraph = text.Mid(begin, newline == wxString::npos ? wxString::npos : newline - begin);
    wxString line;
    for (size_t at = 0; at < paragraph.length();) {
      const wxString piece = NextPiece(paragraph, at);
      const wxString candidate = line + piece;
      wxString shown = candidate;
      shown.Trim(true);
      if (!line.empty() && !line.Strip(wxString::both).empty() && window.GetTextExtent(shown).GetWidth() > width) {
        line.Trim(true);
        out += line + '\n';
        line = piece;
      } else {
        line = candidate;
      }
    }
    out += line;
    if (newline == wxString::npos) break;
    out += '\n';
    begin = newline + 1;
  }
  return out;
}

}  // namespace platform::ui::wx
