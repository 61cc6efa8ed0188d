// The print-file name rule and the ".vlp" extension of saved print files.
#include "companion/print_file_name.h"

namespace companion {
namespace {

// Length in UTF-16 units to which NormalizeVlpExtension cuts a path before it adds ".vlp"; a cut
// path thus comes out with 259 units.
constexpr std::size_t kCutLength = 255;

template <typename Char>
std::size_t LastDot(std::basic_string_view<Char> name) {
  return name.rfind(Char('.'));
}

template <typename Char>
bool IsVlpExtension(std::basic_string_view<Char> extension) {
  constexpr char kVlp[] = ".vlp";
  // This check keeps the loop's four reads inside the view; a file without a dot arrives here with
  // an empty one.
  if (extension.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    Char c = extension[i];
    // Only ASCII letters are folded, so ".VLP" matches whatever the locale.
    if (c >= Char('A') && c <= Char('Z')) c = static_cast<Char>(c - Char('A') + Char('a'));
    if (c != Char(kVlp[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view FileNamePart(std::string_view path) {
  // Both separators count. A path without one is its own file name; a path that ends in one gives
  // an empty name.
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::u16string_view FileNamePart(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// The first check to fail decides the answer: "my file.txt" gives kNameHasForbiddenChar, not
// kNameExtensionNotVlp. The name ends at the last dot, so "a.b.vlp" fails on the dot left in
// "a.b".
int CheckPrintFileName(std::string_view path) {
  const std::string_view file = FileNamePart(path);
  const std::size_t dot = LastDot(file);
  const std::string_view name = dot == std::string_view::npos ? file : file.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : file.substr(dot);
  if (name.find_first_of(".[];=, ") != std::string_view::npos) return kNameHasForbiddenChar;
  if (name.size() > 8) return kNameLongerThan8;
  if (!IsVlpExtension(extension)) return kNameExtensionNotVlp;
  // Without the cast a signed char would hold such a byte as a negative number and the comparison
  // would never be true.
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) return kNameHasByteAbove7F;
  return kNameKeepsTheRule;
}

std::u16string NormalizeVlpExtension(std::u16string_view path) {
  const std::u16string_view file = FileNamePart(path);
  const std::size_t dot = LastDot(file);
  // A path that already has the extension is returned whole, without the cut. Another extension is
  // kept and followed by the new one: "a.txt" becomes "a.txt.vlp".
  if (dot != std::u16string_view::npos && IsVlpExtension(file.substr(dot))) return std::u16string(path);
  std::u16string out(path);
  const std::size_t longest = dot == std::u16string_view::npos ? kCutLength : kCutLength + 1;
  if (out.size() > longest) out.resize(kCutLength);
  return out + u".vlp";
}

}  // namespace companion
