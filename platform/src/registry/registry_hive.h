// One registry hive in memory, and its text form on disk.
//
// The file form, one line each:
//   PX315-REGISTRY-HIVE 1                 first line
//   [SOFTWARE\Quorvex\PX-315 Tools]      a key (every key is listed)
//   "SetupLangID"=dword:00000007          a value of the key above
//   @=text:"VLPFile"                      the default value (empty name)
//   "Data"=hex:01,02,ff                   binary
//   "Other"=hex(7):41,00,00,00            any other type, by its number
// Names and texts are quoted, UTF-8, with \\ \" \n \r \t and \xHH escapes.
// Blank lines and lines starting with ';' are ignored.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"

namespace platform::registry_detail {

struct HiveValue {
  std::string name;  // as created
  RegistryValue value;
};

struct HiveKey {
  std::string path;                         // as created, components joined by '\'
  std::map<std::string, HiveValue> values;  // by lower-case name
};

// A key path checked and joined: no empty component (leading and trailing
// backslashes are dropped), no control character, components of at most
// 255 bytes. Nothing when the path is not valid.
std::optional<std::string> CanonicalKeyPath(std::string_view key);
std::string LowerAscii(std::string_view text);

class Hive {
 public:
  Hive();
  // Nothing when `text` is not a well-formed hive.
  static std::optional<Hive> Parse(std::string_view text);
  std::string Serialize() const;

  // `path` canonical; the root key "" always exists.
  HiveKey* Find(const std::string& path);
  const HiveKey* Find(const std::string& path) const;
  // The key, made with its parents when missing; nothing (and no change)
  // when the lines of the keys would make the hive's file form larger than
  // kMaxRegistryHiveBytes.
  HiveKey* Create(const std::string& path);
  void Erase(const std::string& path);  // with its subkeys
  std::vector<std::string> Subkeys(const std::string& path) const;

 private:
  // The line "[path]" of a key with a path of `pathBytes` bytes in the file form.
  static constexpr std::size_t KeyLineBytes(std::size_t pathBytes) { return pathBytes + 3; }

  std::map<std::string, HiveKey> keys_;  // by lower-case path
  std::size_t keyLineBytes_ = 0;         // of every key but the root
};

}  // namespace platform::registry_detail
