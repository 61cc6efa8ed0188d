// The registry over hive files: lock-free reads, locked read-modify-replace writes.
#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/base/faults.h"
#include "platform/base/identity.h"
#include "platform/base/last_error.h"
#include "platform/files/system_root.h"
#include "../base/unique_fd.h"
#include "registry_hive.h"

namespace platform {
namespace {

using registry_detail::CanonicalKeyPath;
using registry_detail::Hive;
using registry_detail::HiveKey;
using registry_detail::LowerAscii;

// Maps a root and key to a hive file and a path inside it, then reads or rewrites that file as a
// whole. Reads go through WithKey and take no file lock: a writer renames a finished file into
// place, so a reader opens either the old hive or the new one. Writes go through ModifyHive, which
// holds a lock file while it reads the hive, changes a copy and replaces the file. Both paths use
// ReadHive and its cache of parsed hives, which has a mutex of its own.
std::atomic<std::uint32_t> gLockTimeoutMs{5000};


// Which hive file and which key inside it a (root, key) pair names.
struct Target {
  std::filesystem::path hiveFile;
  std::string key;     // canonical path inside the hive
  std::string subject; // for fault matching: the key as the caller named it
};

std::optional<Target> Resolve(RegistryRoot root, std::string_view key) {
  auto path = CanonicalKeyPath(key);
  if (!path) return std::nullopt;
  const std::filesystem::path folder = SystemRoot() / "registry";
  Target t;
  t.subject = std::string(key);
  switch (root) {
    case RegistryRoot::LocalMachine:
      t.hiveFile = folder / "HKLM.hive";
      t.key = *path;
      break;
    case RegistryRoot::ClassesRoot:
      t.hiveFile = folder / "HKLM.hive";
      // This root is a branch of the machine hive, so its keys can also be reached through
      // LocalMachine, and writers of both roots wait for the same lock.
      t.key = path->empty() ? std::string("SOFTWARE\\Classes") : "SOFTWARE\\Classes\\" + *path;
      break;
    case RegistryRoot::CurrentUser:
      // The file depends on the calling thread's identity: the same key can name different hives
      // on two threads.
      t.hiveFile = folder / (ThreadIdentity() == Identity::Spooler ? std::string("HKCU-Spooler.hive")
                                                                    : "HKCU-" + LoggedOnUserName() + ".hive");
      t.key = *path;
      break;
  }
  return t;
}

// The last hive parsed from each file, with the text it was parsed from: a
// file that still holds exactly that text need not be parsed again.
struct CachedHive {
  std::string text;
  std::shared_ptr<const Hive> hive;
};
constexpr std::size_t kMaxCachedHives = 32;
// Guards the map alone. The hives in it are const and shared, so a reader goes on using one after
// unlocking, even when the cache has been cleared meanwhile.
std::mutex gCacheMutex;
std::map<std::string, CachedHive> gHiveCache;

// Reads the hive in `file` (an empty hive when there is no file).
RegistryStatus ReadHive(const std::filesystem::path& file, std::shared_ptr<const Hive>& out) {
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // Only a missing file counts as an empty hive. If another failure did, a writer would go on to
    // replace an existing hive with one that holds little more than its own change.
    if (errno != ENOENT) return RegistryStatus::IoError;
    out = std::make_shared<const Hive>();
    return RegistryStatus::Ok;
  }
  std::string text;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return RegistryStatus::IoError;
    }
    if (n == 0) break;
    // Tested before the append, so the text stays within the limit. ReplaceHive refuses a text
    // above the same limit, so it does not store a hive that could not be read back.
    if (text.size() + static_cast<std::size_t>(n) > kMaxRegistryHiveBytes) return RegistryStatus::Corrupt;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  {
    std::lock_guard lock(gCacheMutex);
    auto it = gHiveCache.find(file.string());
    // Compares the whole text, not a time or size, so a change by another process is noticed. The
    // cache saves the parsing, not the reading.
    if (it != gHiveCache.end() && it->second.text == text) {
      out = it->second.hive;
      return RegistryStatus::Ok;
    }
  }
  // Parsed without the mutex, so a long parse does not hold up other threads. Two threads may
  // parse the same text at once; the later one's entry stays in the cache.
  auto hive = Hive::Parse(text);
  if (!hive) return RegistryStatus::Corrupt;
  out = std::make_shared<const Hive>(std::move(*hive));
  std::lock_guard lock(gCacheMutex);
  if (gHiveCache.size() >= kMaxCachedHives) gHiveCache.clear();  // many roots (tests) come and go
  gHiveCache[file.string()] = CachedHive{std::move(text), out};
  return RegistryStatus::Ok;
}

// A failed write or open: a full disk, or another failure.
RegistryStatus WriteFailure(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG ? RegistryStatus::DiskFull : RegistryStatus::IoError;
}

// A write may take fewer bytes than asked: if 4 of 10 are written, the next round offers the other
// 6. On failure errno is still that of the failed write, which the caller turns into a status.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Call it only under the writers' lock: the prefix also matches the file that a running writer is
// still filling. For HKLM.hive it removes HKLM.hive.new-123 and leaves HKLM.hive.lock alone.
void RemoveUnfinishedFiles(const std::filesystem::path& hiveFile) {
  const std::string prefix = hiveFile.filename().string() + ".new-";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(hiveFile.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with(prefix)) std::filesystem::remove(it->path(), ec);
}

// Writes `text` as the new hive: a complete file beside it, synced, then
// renamed over it.
RegistryStatus ReplaceHive(const std::filesystem::path& hiveFile, const std::string& text, const std::string& subject) {
  // Lies in the hive's own folder because rename cannot move a file to another file system.
  const std::filesystem::path temp = hiveFile.string() + ".new-" + std::to_string(::getpid());
  if (text.size() > kMaxRegistryHiveBytes) return RegistryStatus::HiveFull;
  UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return WriteFailure(errno);
  // Stops for good halfway through the temporary file, with the lock held. Other writers then time
  // out with Busy, while readers still get the old hive. When the process ends, the kernel frees
  // the lock and the next writer removes the half file.
  if (FaultActive(Fault::RegistryWriterHang, subject)) {
    WriteAll(fd.get(), std::string_view(text).substr(0, text.size() / 2));
    for (;;) ::pause();
  }
  // The data must reach the disk before the rename; otherwise a power cut could leave the hive's
  // name on an incomplete file.
  if (!WriteAll(fd.get(), text) || ::fsync(fd.get()) != 0) {
    // Taken before the removal, which may change errno.
    const RegistryStatus failure = WriteFailure(errno);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return failure;
  }
  if (::rename(temp.c_str(), hiveFile.c_str()) != 0) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return RegistryStatus::IoError;
  }
  UniqueFd dir(::open(hiveFile.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Makes the rename itself last through a power cut. A failure is not reported, since the new
  // hive is already in place.
  if (dir.get() >= 0) ::fsync(dir.get());
  return RegistryStatus::Ok;
}

// Runs `change` on the hive under the writers' lock and stores the result
// when it answers Ok and changed something.
RegistryStatus ModifyHive(const Target& t, const std::function<RegistryStatus(Hive&, bool& changed)>& change) {
  if (FaultActive(Fault::RegistryWrite, t.subject)) return RegistryStatus::AccessDenied;
  std::error_code ec;
  // An error here is not looked at: without the folder, opening the lock file below fails and
  // gives the status.
  std::filesystem::create_directories(t.hiveFile.parent_path(), ec);
  // The lock has a file of its own because the rename puts a new file under the hive's name. A
  // lock on the hive would stay with the old file, and another writer could lock the new one at
  // the same time.
  const std::filesystem::path lockFile = t.hiveFile.string() + ".lock";
  UniqueFd lock(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (lock.get() < 0) return WriteFailure(errno);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(gLockTimeoutMs.load());
  // An flock lock belongs to the open file, and each call opens its own, so threads of one process
  // exclude each other as well. The lock is tried before the time is checked: a time-out of 0
  // still gets one try.
  while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return RegistryStatus::IoError;
    if (std::chrono::steady_clock::now() >= deadline) return RegistryStatus::Busy;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The lock is ours until `lock` closes; no other writer runs now.
  RemoveUnfinishedFiles(t.hiveFile);
  std::shared_ptr<const Hive> current;
  // Read only after the lock is held; a hive read earlier could lack another writer's change, and
  // storing it would undo that change.
  if (RegistryStatus s = ReadHive(t.hiveFile, current); s != RegistryStatus::Ok) return s;
  // `current` may be in the cache and in use by readers, so the change is made on a copy. If
  // `change` fails, the copy is dropped and the file stays as it was.
  Hive hive = *current;
  bool changed = false;
  if (RegistryStatus s = change(hive, changed); s != RegistryStatus::Ok) return s;
  return changed ? ReplaceHive(t.hiveFile, hive.Serialize(), t.subject) : RegistryStatus::Ok;
}

// Reads the hive of the key and hands the key to `use`.
RegistryStatus WithKey(RegistryRoot root, std::string_view key,
                       const std::function<RegistryStatus(const Hive&, const HiveKey&, const Target&)>& use) {
  auto t = Resolve(root, key);
  if (!t) return RegistryStatus::InvalidName;
  if (FaultActive(Fault::RegistryRead, t->subject)) return RegistryStatus::AccessDenied;
  std::shared_ptr<const Hive> hive;
  if (RegistryStatus s = ReadHive(t->hiveFile, hive); s != RegistryStatus::Ok) return s;
  // The key lies inside `hive`, which lives until this function returns, so `use` must copy what
  // it wants to keep.
  const HiveKey* k = hive->Find(t->key);
  return k ? use(*hive, *k, *t) : RegistryStatus::KeyMissing;
}

}  // namespace

// Stored low byte first, whatever the machine's own order: 0x12345678 becomes 78 56 34 12.
RegistryValue RegistryValue::FromDword(std::uint32_t v) {
  return {RegistryType::Dword,
          {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
           static_cast<std::uint8_t>(v >> 24)}};
}

// Two bytes per unit, low byte first, then a two-byte null that is part of the data: "Hi" becomes
// 48 00 69 00 00 00.
RegistryValue RegistryValue::FromText(std::u16string_view text) {
  RegistryValue v{RegistryType::Text, {}};
  v.data.reserve(text.size() * 2 + 2);
  for (char16_t c : text) {
    v.data.push_back(static_cast<std::uint8_t>(c));
    v.data.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  v.data.push_back(0);
  v.data.push_back(0);
  return v;
}

RegistryValue RegistryValue::FromBinary(std::span<const std::uint8_t> bytes) {
  return {RegistryType::Binary, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

std::uint32_t RegistryStatusToError(RegistryStatus status) {
  switch (status) {
    case RegistryStatus::Ok: return ERROR_SUCCESS;
    // Both give the same error code, so a caller that must tell them apart has to look at the
    // status.
    case RegistryStatus::KeyMissing:
    case RegistryStatus::ValueMissing: return ERROR_FILE_NOT_FOUND;
    case RegistryStatus::WrongType: return ERROR_UNSUPPORTED_TYPE;
    case RegistryStatus::InvalidName: return ERROR_INVALID_PARAMETER;
    case RegistryStatus::AccessDenied: return ERROR_ACCESS_DENIED;
    case RegistryStatus::Busy: return ERROR_BUSY;
    case RegistryStatus::Corrupt: return ERROR_REGISTRY_CORRUPT;
    case RegistryStatus::IoError: return ERROR_REGISTRY_IO_FAILED;
    case RegistryStatus::HiveFull: return ERROR_NO_SYSTEM_RESOURCES;
    case RegistryStatus::DiskFull: return ERROR_DISK_FULL;
  }
  return ERROR_REGISTRY_IO_FAILED;
}

const char* RegistryStatusName(RegistryStatus status) {
  switch (status) {
    case RegistryStatus::Ok: return "ok";
    case RegistryStatus::KeyMissing: return "key missing";
    case RegistryStatus::ValueMissing: return "value missing";
    case RegistryStatus::WrongType: return "wrong type";
    case RegistryStatus::InvalidName: return "invalid name";
    case RegistryStatus::AccessDenied: return "access denied";
    case RegistryStatus::Busy: return "busy";
    case RegistryStatus::Corrupt: return "hive corrupt";
    case RegistryStatus::IoError: return "i/o error";
    case RegistryStatus::HiveFull: return "hive full";
    case RegistryStatus::DiskFull: return "disk full";
  }
  return "?";
}

RegistryStatus QueryRegistryValue(RegistryRoot root, std::string_view key, std::string_view name,
                                  RegistryValue& out, RegistryView) {
  return WithKey(root, key, [&](const Hive&, const HiveKey& k, const Target& t) {
    // Values are filed under their lower-case names, so the look-up ignores ASCII case; the entry
    // itself keeps the name as it was spelled.
    auto it = k.values.find(LowerAscii(name));
    // The fault is matched against the key as the caller wrote it, joined to the value name by a
    // backslash.
    if (it == k.values.end() || FaultActive(Fault::RegistryValueMissing, t.subject + "\\" + std::string(name)))
      return RegistryStatus::ValueMissing;
    out = it->second.value;
    return RegistryStatus::Ok;
  });
}

RegistryStatus QueryRegistryDword(RegistryRoot root, std::string_view key, std::string_view name,
                                  std::uint32_t& out, RegistryView view) {
  RegistryValue v;
  if (RegistryStatus s = QueryRegistryValue(root, key, name, v, view); s != RegistryStatus::Ok) return s;
  // A Dword of another length counts as the wrong type, which also keeps the four reads below in
  // bounds. `out` is untouched on failure.
  if (v.type != RegistryType::Dword || v.data.size() != 4) return RegistryStatus::WrongType;
  // The top byte is widened to unsigned first, since as an int a byte of 0x80 or more would not
  // fit after the shift. The bytes 01 02 00 00 give 1 + 512 = 513.
  out = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<std::uint32_t>(v.data[3]) << 24);
  return RegistryStatus::Ok;
}

RegistryStatus QueryRegistryText(RegistryRoot root, std::string_view key, std::string_view name,
                                 std::u16string& out, RegistryView view) {
  RegistryValue v;
  if (RegistryStatus s = QueryRegistryValue(root, key, name, v, view); s != RegistryStatus::Ok) return s;
  // Expandable text is returned as stored, with its variables not replaced.
  if (v.type != RegistryType::Text && v.type != RegistryType::ExpandText) return RegistryStatus::WrongType;
  out.clear();
  // Stops at the first null, so 48 00 69 00 00 00 gives "Hi". Text stored without a null ends with
  // the data, and an odd last byte is ignored.
  for (std::size_t i = 0; i + 1 < v.data.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(v.data[i] | (v.data[i + 1] << 8));
    if (c == u'\0') break;
    out.push_back(c);
  }
  return RegistryStatus::Ok;
}

// Tests only that the key exists; nothing stays open afterwards.
RegistryStatus OpenRegistryKey(RegistryRoot root, std::string_view key, RegistryView) {
  return WithKey(root, key, [](const Hive&, const HiveKey&, const Target&) { return RegistryStatus::Ok; });
}

RegistryStatus CreateRegistryKey(RegistryRoot root, std::string_view key, RegistryView) {
  auto t = Resolve(root, key);
  if (!t) return RegistryStatus::InvalidName;
  return ModifyHive(*t, [&](Hive& hive, bool& changed) {
    // An existing key is a success that leaves `changed` false, so the file is not rewritten.
    if (!hive.Find(t->key)) {
      if (!hive.Create(t->key)) return RegistryStatus::HiveFull;
      changed = true;
    }
    return RegistryStatus::Ok;
  });
}

RegistryStatus SetRegistryValue(RegistryRoot root, std::string_view key, std::string_view name,
                                const RegistryValue& value, RegistryView) {
  auto t = Resolve(root, key);
  if (!t) return RegistryStatus::InvalidName;
  // Too much data is answered with InvalidName too, before the lock is taken.
  if (value.data.size() > kMaxRegistryValueBytes) return RegistryStatus::InvalidName;
  return ModifyHive(*t, [&](Hive& hive, bool& changed) {
    // Creates the key when it is missing, so callers need not call CreateRegistryKey first.
    HiveKey* k = hive.Create(t->key);
    if (!k) return RegistryStatus::HiveFull;
    auto [it, inserted] = k->values.try_emplace(LowerAscii(name));
    // The first spelling stays: setting "Size" and then "SIZE" replaces the value, but the list
    // still shows "Size".
    if (inserted) it->second.name = std::string(name);
    it->second.value = value;
    // Set without comparing, so storing an equal value rewrites the hive as well.
    changed = true;
    return RegistryStatus::Ok;
  });
}

RegistryStatus SetRegistryDword(RegistryRoot root, std::string_view key, std::string_view name,
                                std::uint32_t value, RegistryView view) {
  return SetRegistryValue(root, key, name, RegistryValue::FromDword(value), view);
}

RegistryStatus SetRegistryText(RegistryRoot root, std::string_view key, std::string_view name,
                               std::u16string_view value, RegistryView view) {
  return SetRegistryValue(root, key, name, RegistryValue::FromText(value), view);
}

RegistryStatus DeleteRegistryValue(RegistryRoot root, std::string_view key, std::string_view name, RegistryView) {
  auto t = Resolve(root, key);
  if (!t) return RegistryStatus::InvalidName;
  return ModifyHive(*t, [&](Hive& hive, bool& changed) {
    HiveKey* k = hive.Find(t->key);
    // Uses Find, not Create, so that deleting from a missing key fails instead of making the key.
    if (!k) return RegistryStatus::KeyMissing;
    if (k->values.erase(LowerAscii(name)) == 0) return RegistryStatus::ValueMissing;
    changed = true;
    return RegistryStatus::Ok;
  });
}

RegistryStatus DeleteRegistryKey(RegistryRoot root, std::string_view key, RegistryView) {
  auto t = Resolve(root, key);
  // Tests the caller's key, not t->key: for ClassesRoot an empty key resolves to SOFTWARE\Classes,
  // which is not empty and would pass. Resolve has already refused a key without a canonical path,
  // so the dereference has a value.
  if (!t || CanonicalKeyPath(key)->empty()) return RegistryStatus::InvalidName;  // never a root
  return ModifyHive(*t, [&](Hive& hive, bool& changed) {
    if (!hive.Find(t->key)) return RegistryStatus::KeyMissing;
    hive.Erase(t->key);
    changed = true;
    return RegistryStatus::Ok;
  });
}

RegistryStatus ListRegistrySubkeys(RegistryRoot root, std::string_view key, std::vector<std::string>& out,
                                   RegistryView) {
  return WithKey(root, key, [&](const Hive& hive, const HiveKey&, const Target& t) {
    out = hive.Subkeys(t.key);
    return RegistryStatus::Ok;
  });
}

RegistryStatus ListRegistryValues(RegistryRoot root, std::string_view key, std::vector<std::string>& out,
                                  RegistryView) {
  return WithKey(root, key, [&](const Hive&, const HiveKey& k, const Target&) {
    out.clear();
    // Lists the stored spelling, not the lower-case name used for look-ups.
    for (const auto& [lower, value] : k.values) out.push_back(value.name);
    return RegistryStatus::Ok;
  });
}

// Applies to writers that start later; one already waiting keeps the deadline it worked out.
void SetRegistryLockTimeoutMs(std::uint32_t ms) { gLockTimeoutMs.store(ms); }

}  // namespace platform
