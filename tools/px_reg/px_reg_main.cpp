// px-reg: reads and sets registry values of a system root, as an installer would.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/system_root.h"
#include "platform/text_encoding.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryStatus;
using platform::RegistryType;
using platform::RegistryValue;

void Usage() {
  std::fputs(
      "usage: px-reg [--root DIR] [--32] COMMAND ROOT KEY [NAME [TYPE DATA]]\n"
      "  get ROOT KEY NAME              print a value (NAME \"\" is the default value)\n"
      "  set ROOT KEY NAME TYPE DATA    TYPE: dword (decimal or 0x hex), text (UTF-8), binary (hex bytes)\n"
      "  delete ROOT KEY [NAME]         delete a value, or the key with its subkeys\n"
      "  list ROOT KEY                  list subkeys and values\n"
      "  ROOT: HKLM, HKCU or HKCR; the root defaults to $PX315_SYSTEM_ROOT\n"
      "example: px-reg set HKLM \"SOFTWARE\\Quorvex\\PX-315 Tools\" SetupLangID dword 1031\n",
      stderr);
}

bool ParseRoot(std::string_view s, RegistryRoot& out) {
  if (s == "HKLM" || s == "HKEY_LOCAL_MACHINE") out = RegistryRoot::LocalMachine;
  else if (s == "HKCU" || s == "HKEY_CURRENT_USER") out = RegistryRoot::CurrentUser;
  else if (s == "HKCR" || s == "HKEY_CLASSES_ROOT") out = RegistryRoot::ClassesRoot;
  else return false;
  return true;
}

bool ParseValue(std::string_view type, const std::string& data, RegistryValue& out) {
  if (type == "dword") {
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(data.c_str(), &end, 0);
    if (data.empty() || *end || errno || n > 0xFFFFFFFFull) return false;
    out = RegistryValue::FromDword(static_cast<std::uint32_t>(n));
    return true;
  }
  if (type == "text") {
    auto wide = platform::Utf8ToUtf16(data);
    if (!wide) return false;
    out = RegistryValue::FromText(*wide);
    return true;
  }
  if (type == "binary") {
    std::vector<std::uint8_t> bytes;
    std::string hex;
    for (char c : data)
      if (c != ' ' && c != ',') hex += c;
    if (hex.size() % 2) return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      char* end = nullptr;
      const std::string pair = hex.substr(i, 2);
      const unsigned long b = std::strtoul(pair.c_str(), &end, 16);
      if (*end) return false;
      bytes.push_back(static_cast<std::uint8_t>(b));
    }
    out = RegistryValue::FromBinary(bytes);
    return true;
  }
  return false;
}

void PrintValue(const RegistryValue& v) {
  if (v.type == RegistryType::Dword && v.data.size() == 4) {
    const std::uint32_t n = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<std::uint32_t>(v.data[3]) << 24);
    std::printf("dword %u (0x%08x)\n", n, n);
    return;
  }
  if (v.type == RegistryType::Text || v.type == RegistryType::ExpandText) {
    std::u16string wide;
    for (std::size_t i = 0; i + 1 < v.data.size(); i += 2) {
      const char16_t c = static_cast<char16_t>(v.data[i] | (v.data[i + 1] << 8));
      if (!c) break;
      wide.push_back(c);
    }
    std::printf("text %s\n", platform::Utf16ToUtf8(wide).value_or("(not valid UTF-16)").c_str());
    return;
  }
  std::printf("type %u:", static_cast<unsigned>(v.type));
  for (std::uint8_t b : v.data) std::printf(" %02x", b);
  std::printf("\n");
}

int Fail(RegistryStatus s) {
  std::fprintf(stderr, "px-reg: %s\n", platform::RegistryStatusName(s));
  return s == RegistryStatus::KeyMissing || s == RegistryStatus::ValueMissing ? 2 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto view = platform::RegistryView::Native;
  while (!args.empty() && args[0].starts_with("--")) {
    if (args[0] == "--root" && args.size() >= 2) {
      platform::SetSystemRoot(args[1]);
      args.erase(args.begin(), args.begin() + 2);
    } else if (args[0] == "--32") {
      view = platform::RegistryView::Bits32;
      args.erase(args.begin());
    } else {
      Usage();
      return 64;
    }
  }
  RegistryRoot root;
  if (args.size() < 3 || !ParseRoot(args[1], root)) {
    Usage();
    return 64;
  }
  const std::string& command = args[0];
  const std::string& key = args[2];
  if (command == "get" && args.size() == 4) {
    RegistryValue v;
    const RegistryStatus s = platform::QueryRegistryValue(root, key, args[3], v, view);
    if (s != RegistryStatus::Ok) return Fail(s);
    PrintValue(v);
    return 0;
  }
  if (command == "set" && args.size() == 6) {
    RegistryValue v;
    if (!ParseValue(args[4], args[5], v)) {
      std::fprintf(stderr, "px-reg: cannot read %s value \"%s\"\n", args[4].c_str(), args[5].c_str());
      return 64;
    }
    const RegistryStatus s = platform::SetRegistryValue(root, key, args[3], v, view);
    return s == RegistryStatus::Ok ? 0 : Fail(s);
  }
  if (command == "delete" && (args.size() == 3 || args.size() == 4)) {
    const RegistryStatus s = args.size() == 4 ? platform::DeleteRegistryValue(root, key, args[3], view)
                                              : platform::DeleteRegistryKey(root, key, view);
    return s == RegistryStatus::Ok ? 0 : Fail(s);
  }
  if (command == "list" && args.size() == 3) {
    std::vector<std::string> subkeys, values;
    RegistryStatus s = platform::ListRegistrySubkeys(root, key, subkeys, view);
    if (s == RegistryStatus::Ok) s = platform::ListRegistryValues(root, key, values, view);
    if (s != RegistryStatus::Ok) return Fail(s);
    for (const auto& k : subkeys) std::printf("[%s]\n", k.c_str());
    for (const auto& n : values) {
      RegistryValue v;
      if (platform::QueryRegistryValue(root, key, n, v, view) != RegistryStatus::Ok) continue;
      std::printf("%s = ", n.empty() ? "@" : n.c_str());
      PrintValue(v);
    }
    return 0;
  }
  Usage();
  return 64;
}
