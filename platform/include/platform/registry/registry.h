// The registry: keys and typed values in hive files under the system root.
//
// Hives live in <root>/registry: "HKLM.hive" for the local machine and one
// "HKCU-<identity>.hive" per identity for the current user (the logged-on
// user's or the spooler's, by the calling thread's identity). The classes
// root is the local machine's "SOFTWARE\Classes". A hive file is readable
// text (see registry_hive.h); people and tools may read it.
//
// Key paths are backslash-separated ("SOFTWARE\Quorvex\PX-315 Tools") and
// compare case-insensitively, as do value names; the names keep the case
// they were created with. The empty value name is the key's default value.
// The 32-bit view flag is accepted: both views see the same keys, which is
// what a 32-bit writer and a 64-bit reader of one value expect.
//
// Safety across processes: readers take no lock; a hive is replaced whole by
// renaming a completed new file over it, so a reader sees the old or the
// new hive, never a mixture. Writers serialise on an exclusive lock on
// "<hive>.lock" (released by the kernel when a writer dies), reread the
// hive under the lock and change only what they were asked to, so
// concurrent writers lose nothing. A writer that dies leaves the hive as
// it was; its unfinished file is removed by the next writer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser, ClassesRoot };
enum class RegistryView { Native, Bits32 };

// Value types, numbered as the system numbers them.
enum class RegistryType : std::uint32_t {
  None = 0,
  Text = 1,          // UTF-16 text with a terminating NUL
  ExpandText = 2,
  Binary = 3,
  Dword = 4,         // 32-bit little-endian number
  MultiText = 7,
};

struct RegistryValue {
  RegistryType type = RegistryType::None;
  std::vector<std::uint8_t> data;  // the bytes as stored

  static RegistryValue FromDword(std::uint32_t v);
  static RegistryValue FromText(std::u16string_view text);  // adds the NUL
  static RegistryValue FromBinary(std::span<const std::uint8_t> bytes);
};

enum class RegistryStatus {
  Ok,
  KeyMissing,
  ValueMissing,
  WrongType,     // the value exists with another type (or a Dword not 4 bytes long)
  InvalidName,   // an empty key component, a control character, a name too long
  AccessDenied,  // the key cannot be opened (injected fault RegistryRead / RegistryWrite)
  Busy,          // another writer held the hive's lock beyond the lock time-out
  Corrupt,       // the hive file cannot be read as a hive; it is left untouched
  IoError,       // the hive cannot be read or written
  HiveFull,      // the change would make the hive larger than kMaxRegistryHiveBytes; refused
  DiskFull,      // no room on the disk for the changed hive; the hive is left as it was
};

// Most bytes in one value and in one hive file (its text, as the reader
// reads it and the writer writes it: a change that would pass the limit is
// refused with HiveFull, so a hive never grows beyond what reads back).
inline constexpr std::size_t kMaxRegistryValueBytes = 1u << 20;
inline constexpr std::size_t kMaxRegistryHiveBytes = 16u << 20;

// The system's error number for a status (0, 2 for a missing key or value,
// 1630 for a wrong type, 5 for access, 1450 for a full hive, 112 for a full
// disk, ...).
std::uint32_t RegistryStatusToError(RegistryStatus status);
const char* RegistryStatusName(RegistryStatus status);

RegistryStatus QueryRegistryValue(RegistryRoot root, std::string_view key, std::string_view name,
                                  RegistryValue& out, RegistryView view = RegistryView::Native);
// Typed reads: WrongType when the stored value has another type.
RegistryStatus QueryRegistryDword(RegistryRoot root, std::string_view key, std::string_view name,
                                  std::uint32_t& out, RegistryView view = RegistryView::Native);
RegistryStatus QueryRegistryText(RegistryRoot root, std::string_view key, std::string_view name,
                                 std::u16string& out, RegistryView view = RegistryView::Native);

// Ok when the key exists, else KeyMissing (or an error).
RegistryStatus OpenRegistryKey(RegistryRoot root, std::string_view key,
                               RegistryView view = RegistryView::Native);
// Creates the key and its missing parents; Ok when it exists afterwards.
RegistryStatus CreateRegistryKey(RegistryRoot root, std::string_view key,
                                 RegistryView view = RegistryView::Native);
// Sets a value, creating the key and its parents when missing.
RegistryStatus SetRegistryValue(RegistryRoot root, std::string_view key, std::string_view name,
                                const RegistryValue& value, RegistryView view = RegistryView::Native);
RegistryStatus SetRegistryDword(RegistryRoot root, std::string_view key, std::string_view name,
                                std::uint32_t value, RegistryView view = RegistryView::Native);
RegistryStatus SetRegistryText(RegistryRoot root, std::string_view key, std::string_view name,
                               std::u16string_view value, RegistryView view = RegistryView::Native);
RegistryStatus DeleteRegistryValue(RegistryRoot root, std::string_view key, std::string_view name,
                                   RegistryView view = RegistryView::Native);
// Deletes the key with all its subkeys and values (never a root: InvalidName).
RegistryStatus DeleteRegistryKey(RegistryRoot root, std::string_view key,
                                 RegistryView view = RegistryView::Native);

// Names of the direct subkeys / of the values of a key, in sorted order.
RegistryStatus ListRegistrySubkeys(RegistryRoot root, std::string_view key, std::vector<std::string>& out,
                                   RegistryView view = RegistryView::Native);
RegistryStatus ListRegistryValues(RegistryRoot root, std::string_view key, std::vector<std::string>& out,
                                  RegistryView view = RegistryView::Native);

// How long a writer waits for another writer's lock before answering Busy
// (default 5000 ms, real time: the other writer is another process).
void SetRegistryLockTimeoutMs(std::uint32_t ms);

}  // namespace platform
