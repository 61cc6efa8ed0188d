// Registry hives: the key tree in memory and its text file form.
#include "registry_hive.h"

#include <cstdio>
#include <cstring>

#include "platform/text/text_encoding.h"

namespace platform::registry_detail {
namespace {

// Keeps a tree of keys and values in memory and turns it into line-based text and back. Keys sit
// in one flat map under their lower-case path, so parents and subkeys are found by comparing path
// prefixes, not by links. Parse reads line by line, gets each key from Create and files the values
// that follow under it; Serialize walks the map and writes each value through AppendValue. The two
// sides must stay in step: a form written by AppendValue has to be one ParseValueData accepts.
// Paths must have passed CanonicalKeyPath before they reach Create.
constexpr std::string_view kHeader = "PX315-REGISTRY-HIVE 1";
constexpr std::size_t kMaxComponentBytes = 255;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as below 0x20 and are copied as they
  // are.
  for (unsigned char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The remaining control characters become hex escapes, so byte 0x01 is written as \x01. A
        // raw line break would split the value in two, since Parse cuts at line ends before it
        // looks at quotes.
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// Reads a quoted string at the start of `line`; advances `line` past it.
std::optional<std::string> TakeQuoted(std::string_view& line) {
  if (line.empty() || line[0] != '"') return std::nullopt;
  std::string out;
  std::size_t i = 1;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') break;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= line.size()) return std::nullopt;
    switch (line[i]) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        // Both digits must lie inside the line. With \x4a, i stands on the x, the digits are at i
        // + 1 and i + 2, and the result is 4 * 16 + 10 = 74, the letter J.
        if (i + 2 >= line.size()) return std::nullopt;
        const int hi = HexDigit(line[i + 1]), lo = HexDigit(line[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  if (i >= line.size()) return std::nullopt;  // no closing quote
  line.remove_prefix(i + 1);
  return out;
}

// The stored bytes of a text value as UTF-8, when they are one clean text.
std::optional<std::string> TextOf(const RegistryValue& v) {
  // The bytes are UTF-16, low byte first, with one closing zero unit: 41 00 00 00 is the text A,
  // and 00 00 alone is the empty text. Data of another shape gives nothing, and AppendValue then
  // writes it as hex so that no byte is lost.
  if (v.type != RegistryType::Text || v.data.size() < 2 || v.data.size() % 2) return std::nullopt;
  std::u16string wide(v.data.size() / 2, u'\0');
  for (std::size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(v.data[2 * i] | (v.data[2 * i + 1] << 8));
  if (wide.back() != u'\0') return std::nullopt;
  wide.pop_back();
  if (wide.find(u'\0') != std::u16string::npos) return std::nullopt;
  return Utf16ToUtf8(wide);
}

void AppendValue(std::string& out, const HiveValue& hv) {
  if (hv.name.empty())
    out += '@';
  else
    AppendQuoted(out, hv.name);
  out += '=';
  const RegistryValue& v = hv.value;
  // A Dword whose data is not four bytes long falls through to the hex form, which keeps its real
  // length.
  if (v.type == RegistryType::Dword && v.data.size() == 4) {
    char buf[16];
    // Low byte first: 07 00 00 00 becomes 00000007. The top byte is widened to unsigned before the
    // shift so that it cannot run into the sign bit of an int.
    const std::uint32_t n = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<std::uint32_t>(v.data[3]) << 24);
    std::snprintf(buf, sizeof buf, "dword:%08x", n);
    out += buf;
  } else if (auto text = TextOf(v)) {
    out += "text:";
    AppendQuoted(out, *text);
  } else {
    char buf[24];
    if (v.type == RegistryType::Binary)
      out += "hex:";
    else {
      std::snprintf(buf, sizeof buf, "hex(%u):", static_cast<unsigned>(v.type));
      out += buf;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < v.data.size(); ++i) {
      if (i) out += ',';
      out += kDigits[v.data[i] >> 4];
      out += kDigits[v.data[i] & 15];
    }
  }
  out += '\n';
}

std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view s) {
  std::vector<std::uint8_t> bytes;
  // No bytes is a valid value; AppendValue writes it as the bare prefix.
  if (s.empty()) return bytes;
  // Each step covers two digits and a comma. For 01,02 the pairs start at 0 and 3, and the second
  // ends at the length 5, which ends the loop. A trailing comma fails, because the next pair would
  // lie past the end.
  for (std::size_t i = 0;; i += 3) {
    if (i + 2 > s.size()) return std::nullopt;
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    if (bytes.size() > kMaxRegistryValueBytes) return std::nullopt;
    if (i + 2 == s.size()) return bytes;
    if (s[i + 2] != ',') return std::nullopt;
  }
}

std::optional<RegistryValue> ParseValueData(std::string_view s) {
  RegistryValue v;
  if (s.starts_with("dword:")) {
    s.remove_prefix(6);
    // Exactly eight digits, so n cannot overflow its 32 bits.
    if (s.size() != 8) return std::nullopt;
    std::uint32_t n = 0;
    for (char c : s) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      n = n * 16 + static_cast<std::uint32_t>(d);
    }
    return RegistryValue::FromDword(n);
  }
  if (s.starts_with("text:")) {
    s.remove_prefix(5);
    auto text = TakeQuoted(s);
    if (!text || !s.empty()) return std::nullopt;
    auto wide = Utf8ToUtf16(*text);
    // An escape such as \x00 can bring in a zero character. It is refused because TextOf does not
    // accept a text with a zero inside.
    if (!wide || wide->find(u'\0') != std::u16string::npos) return std::nullopt;
    return RegistryValue::FromText(*wide);
  }
  if (s.starts_with("hex:")) {
    s.remove_prefix(4);
    v.type = RegistryType::Binary;
  } else if (s.starts_with("hex(")) {
    s.remove_prefix(4);
    const std::size_t close = s.find("):");
    // At most ten digits, enough for 4294967295 and too few to overflow the 64-bit sum; the range
    // check after the loop refuses larger numbers. In hex(7):41,00 the bracket is found at 1, the
    // type is 7, and three characters are dropped to reach the bytes.
    if (close == std::string_view::npos || close == 0 || close > 10) return std::nullopt;
    std::uint64_t type = 0;
    for (char c : s.substr(0, close)) {
      if (c < '0' || c > '9') return std::nullopt;
      type = type * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (type > 0xFFFFFFFFu) return std::nullopt;
    v.type = static_cast<RegistryType>(type);
    s.remove_prefix(close + 2);
  } else {
    return std::nullopt;
  }
  auto bytes = ParseHexBytes(s);
  if (!bytes) return std::nullopt;
  v.data = std::move(*bytes);
  return v;
}

}  // namespace

// Changes A to Z and leaves other bytes alone, so the length stays the same. Erase and Subkeys
// rely on that when they use lower-case lengths for paths in their created spelling.
std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<std::string> CanonicalKeyPath(std::string_view key) {
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
  std::size_t componentLength = 0;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    if (c == '\\') {
      if (componentLength == 0) return std::nullopt;
      componentLength = 0;
    } else if (++componentLength > kMaxComponentBytes) {
      return std::nullopt;
    }
  }
  return std::string(key);
}

Hive::Hive() { keys_[""] = HiveKey{}; }

HiveKey* Hive::Find(const std::string& path) {
  auto it = keys_.find(LowerAscii(path));
  return it == keys_.end() ? nullptr : &it->second;
}

const HiveKey* Hive::Find(const std::string& path) const {
  auto it = keys_.find(LowerAscii(path));
  return it == keys_.end() ? nullptr : &it->second;
}

HiveKey* Hive::Create(const std::string& path) {
  const std::string lower = LowerAscii(path);
  if (auto it = keys_.find(lower); it != keys_.end()) return &it->second;
  // A key's parents always exist: only the keys from the deepest existing
  // one down are missing, and each is looked up and made once.
  std::vector<std::size_t> missing{path.size()};
  // Walks up from the parent until a key exists. For A\B\C in an empty hive the ends are 5, 3 and
  // 1, which cost 8 + 6 + 4 = 18 bytes. The root is not among them.
  for (std::size_t end = path.rfind('\\'); end != std::string::npos && !keys_.contains(lower.substr(0, end));
       end = end == 0 ? std::string::npos : path.rfind('\\', end - 1))
    missing.push_back(end);
  std::size_t added = 0;
  for (const std::size_t end : missing) added += KeyLineBytes(end);
  // Checked before a key is made, so a refusal changes nothing. The sum kept so far does not pass
  // the limit, so the subtraction cannot wrap.
  if (added > kMaxRegistryHiveBytes - keyLineBytes_) return nullptr;
  keyLineBytes_ += added;
  HiveKey* key = nullptr;
  // Shortest path first, so parents are made before their children and `key` ends on the requested
  // one.
  for (auto end = missing.rbegin(); end != missing.rend(); ++end) {
    key = &keys_[lower.substr(0, *end)];
    key->path = path.substr(0, *end);
  }
  return key;
}

void Hive::Erase(const std::string& path) {
  const std::string lower = LowerAscii(path);
  if (lower.empty()) {
    keys_.clear();
    keys_[""] = HiveKey{};
    keyLineBytes_ = 0;
    return;
  }
  // The added backslash keeps neighbours apart: erasing soft removes soft\x but not software.
  const std::string below = lower + '\\';
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (it->first == lower || it->first.starts_with(below)) {
      keyLineBytes_ -= KeyLineBytes(it->first.size());
      it = keys_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<std::string> Hive::Subkeys(const std::string& path) const {
  const std::string lower = LowerAscii(path);
  const std::string below = lower.empty() ? std::string() : lower + '\\';
  std::vector<std::string> names;
  for (const auto& [k, key] : keys_) {
    if (k.empty() || !k.starts_with(below)) continue;
    // The name is cut from the created spelling. Below Software, the key Software\A gives A, while
    // Software\A\B leaves A\B and is skipped as a deeper key.
    const std::string_view rest = std::string_view(key.path).substr(below.size());
    if (rest.find('\\') == std::string_view::npos) names.emplace_back(rest);
  }
  return names;
}

std::optional<Hive> Hive::Parse(std::string_view text) {
  Hive hive;
  if (text.empty()) return hive;  // a hive never written holds nothing
  HiveKey* current = nullptr;
  bool sawHeader = false;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    // Accepts files with CR LF line ends too.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!sawHeader) {
      if (line != kHeader) return std::nullopt;
      sawHeader = true;
      continue;
    }
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // A lone opening bracket fails here, so at least two characters remain for the cut below.
      // The line [] names the root.
      if (line.back() != ']') return std::nullopt;
      auto path = CanonicalKeyPath(line.substr(1, line.size() - 2));
      if (!path) return std::nullopt;
      // Parents are made too: a hive whose keys alone would pass the size
      // limit is refused before it takes the memory.
      current = hive.Create(*path);
      if (!current) return std::nullopt;
      continue;
    }
    // A value line needs a key line before it. `current` stays valid while more keys are made,
    // because map nodes do not move.
    if (!current) return std::nullopt;
    std::string name;
    if (line[0] == '@') {
      line.remove_prefix(1);
    } else {
      auto quoted = TakeQuoted(line);
      if (!quoted) return std::nullopt;
      name = std::move(*quoted);
    }
    if (line.empty() || line[0] != '=') return std::nullopt;
    line.remove_prefix(1);
    auto value = ParseValueData(line);
    if (!value) return std::nullopt;
    // Names that differ just in ASCII case share one slot, and the later line replaces the earlier
    // one.
    current->values[LowerAscii(name)] = HiveValue{name, std::move(*value)};
  }
  return hive;
}

std::string Hive::Serialize() const {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [lower, key] : keys_) {
    // The root exists without a line of its own, so it is written just when it holds values. In
    // map order a parent comes before its children, so Parse meets the parent's own spelling
    // first.
    if (lower.empty() && key.values.empty()) continue;
    out += '[';
    out += key.path;
    out += "]\n";
    for (const auto& [n, value] : key.values) AppendValue(out, value);
  }
  return out;
}

}  // namespace platform::registry_detail
