// Conversions between the window model's values and the toolkit's.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <string>

#include "platform/ui/font.h"
#include "platform/ui/ui_types.h"

namespace platform::ui::wx {

// Translates text, colours, rectangles and fonts between the model and the toolkit, as overloads
// named by direction. Text changes between UTF-16 units and whole code points, so a surrogate pair
// becomes one character and is split again on the way back. Fonts go one way only and take the
// screen's face, whatever face the model names.
inline wxString ToWx(const std::u16string& text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its
      // partner is passed on as it is.
      wide.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
      ++i;
    } else {
      wide.push_back(static_cast<wchar_t>(c));
    }
  }
  return wxString(wide);
}

inline std::u16string FromWx(const wxString& text) {
  std::u16string out;
  for (wxUniChar ch : text) {
    const std::uint32_t c = ch.GetValue();
    if (c >= 0x10000) {
      // The reverse: 0x1F600 less 0x10000 is 0xF600, whose upper bits give D83D and whose low ten
      // bits give DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

inline wxColour ToWx(ColorRef c) {
  return wxColour(static_cast<unsigned char>(RedOf(c)), static_cast<unsigned char>(GreenOf(c)),
                  static_cast<unsigned char>(BlueOf(c)));
}

inline ColorRef FromWx(const wxColour& c) { return Rgb(c.Red(), c.Green(), c.Blue()); }

inline wxRect ToWx(const Rect& r) { return wxRect(r.left, r.top, r.width(), r.height()); }

// The screen's face for every font of the model: one that has the glyphs of
// every language the modules show.
inline constexpr const char* kScreenFace = "Noto Sans CJK JP";

inline wxFont ToWx(const Font& f) {
  // A size of 0 or less falls back to 8 points.
  wxFontInfo info(static_cast<double>(f.points > 0 ? f.points : 8));
  info.FaceName(kScreenFace);
  if (f.weight >= 700)
    info.Bold();
  else if (f.weight >= 600)
    info.Weight(wxFONTWEIGHT_SEMIBOLD);
  if (f.italic) info.Italic();
  if (f.underline) info.Underlined();
  return wxFont(info);
}

}  // namespace platform::ui::wx
