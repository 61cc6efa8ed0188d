// UTF-8, UTF-16 and ANSI code page conversions through iconv.
#include "platform/text/text_encoding.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Converts text between UTF-8, UTF-16 in the machine's byte order and two ANSI code pages by
// running it through iconv. Each conversion picks two encoding names, takes the matching converter
// from CachedConverter, checks ok() and calls Run on raw bytes; Utf16Bytes and BytesToUtf16 bridge
// between char16_t text and those bytes. The UTF-8 pair is strict and gives nullopt on bad input,
// while the ANSI pair puts a question mark in its place and gives an empty string for an unknown
// code page.
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
// The byte order is spelled out because plain "UTF-16" may make iconv write a byte order mark,
// which would end up as a character in the result.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

const char* CodePageName(unsigned codePage) {
  switch (codePage) {
    case kCodePageWestern: return "CP1252";
    case kCodePageJapanese: return "CP932";
  }
  return nullptr;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    // A failed iconv_open leaves -1 here, which must not be handed to iconv_close.
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in`. With `lossy`, an input unit that cannot be converted is
  // replaced by `replacement` and skipped (`unit` bytes, or a surrogate pair
  // when `unit` is 2 and a pair stands there); otherwise the conversion fails.
  std::optional<std::string> Run(std::string_view in, bool lossy, std::size_t unit, std::string_view replacement) {
    std::string out;
    // Only a first guess: 10 input bytes get 36 output bytes, and E2BIG doubles that as often as
    // needed.
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t used = 0;
    // Puts the descriptor back in its initial state, since a cached converter may have stopped in
    // the middle of an earlier text.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
      char* outPtr = out.data() + used;
      std::size_t outLeft = out.size() - used;
      const std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      // iconv moves its pointers past what it managed to convert even when it fails, so this keeps
      // the good part before an error.
      used = out.size() - outLeft;
      if (r != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      if (!lossy) return std::nullopt;
      // EILSEQ or EINVAL: replace one unit (or the rest when it is cut).
      std::size_t skip = std::min(unit, inLeft);
      // A character outside the BMP takes two units, so skipping both gives one replacement for it
      // instead of two.
      if (unit == 2 && inLeft >= 4) {
        char16_t first;
        std::memcpy(&first, inPtr, 2);
        if (first >= 0xD800 && first <= 0xDBFF) {
          char16_t second;
          std::memcpy(&second, inPtr + 2, 2);
          if (second >= 0xDC00 && second <= 0xDFFF) skip = 4;
        }
      }
      // EINVAL means the input ends inside a character; nothing after it could complete it, so the
      // rest becomes one replacement.
      if (errno == EINVAL) skip = inLeft;
      inPtr += skip;
      inLeft -= skip;
      if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + replacement.size());
      std::memcpy(out.data() + used, replacement.data(), replacement.size());
      used += replacement.size();
    }
    out.resize(used);
    return out;
  }

 private:
  iconv_t cd_;
};

// The calling thread's converter from `from` to `to`, opened once: opening
// one costs far more than a short conversion.
Converter& CachedConverter(const char* to, const char* from) {
  // Per thread, because a descriptor carries conversion state. A failed open is kept too, so
  // callers must test ok() each time.
  thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Converter>> converters;
  auto& slot = converters[{to, from}];
  if (!slot) slot = std::make_unique<Converter>(to, from);
  return *slot;
}

std::u16string BytesToUtf16(const std::string& bytes) {
  // An odd last byte is dropped by the division.
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

std::string_view Utf16Bytes(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
}

}  // namespace

bool IsKnownCodePage(unsigned codePage) { return CodePageName(codePage) != nullptr; }

// The gap between the two ranges holds single-byte half-width katakana, so 0xB1 is not a lead
// byte.
bool IsLeadByte(unsigned codePage, unsigned char byte) {
  return codePage == kCodePageJapanese && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
  Converter& c = CachedConverter(kUtf16, "UTF-8");
  if (!c.ok()) return std::nullopt;
  auto bytes = c.Run(text, false, 1, {});
  if (!bytes) return std::nullopt;
  return BytesToUtf16(*bytes);
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
  Converter& c = CachedConverter("UTF-8", kUtf16);
  if (!c.ok()) return std::nullopt;
  return c.Run(Utf16Bytes(text), false, 2, {});
}

std::string WideToAnsi(std::u16string_view text, unsigned codePage) {
  const char* name = CodePageName(codePage);
  if (!name) return {};
  Converter& c = CachedConverter(name, kUtf16);
  if (!c.ok()) return {};
  // A lossy Run does not return nullopt; value_or only unwraps the optional.
  return c.Run(Utf16Bytes(text), true, 2, "?").value_or(std::string());
}

std::u16string AnsiToWide(std::string_view bytes, unsigned codePage) {
  const char* name = CodePageName(codePage);
  if (!name) return {};
  Converter& c = CachedConverter(kUtf16, name);
  if (!c.ok()) return {};
  static constexpr char16_t kQuestion[] = u"?";
  // Run copies the replacement into finished output, so it has to be UTF-16 bytes already.
  return BytesToUtf16(c.Run(bytes, true, 1, Utf16Bytes(std::u16string_view(kQuestion, 1))).value_or(std::string()));
}

}  // namespace platform
