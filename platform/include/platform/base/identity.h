// The identity a thread runs under: the logged-on user or the spooler.
//
// The process has an identity of its own (the spooler's process runs as the
// spooler); a thread may take on another one (impersonation, as the
// spooler's rendering thread runs as the user who prints). The identity
// decides which local application data folder a thread sees
// (known_folders.h), which user's registry hive it sees (registry.h), and is
// recorded as the creator of the files it writes (files.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class Identity { LoggedOnUser, Spooler };

// Name of the logged-on user: PX315_USER from the environment when it is a
// valid user name, else "User".
std::string LoggedOnUserName();
// A user name names a folder and a hive file: it is not empty, not only dots
// and spaces, and holds no control character and none of " / \ [ ] : ; | =
// , + * ? < > @ (the characters Windows refuses in user names).
bool IsValidUserName(std::string_view name);
// "LoggedOnUser" or "Spooler".
const char* IdentityName(Identity identity);

// The process's own identity (default LoggedOnUser) and the calling thread's.
Identity ProcessIdentity();
void SetProcessIdentity(Identity identity);
Identity ThreadIdentity();
// The thread takes on `identity` (it impersonates it).
void SetThreadIdentity(Identity identity);

// The calling thread's identity as it stands: an impersonated identity, or
// none when the thread runs as the process.
struct ThreadIdentityToken {
  std::optional<Identity> impersonated;
};
ThreadIdentityToken SaveThreadIdentity();
// The thread stops impersonating and runs as the process.
void RevertToProcessIdentity();
// Puts a saved identity back on the calling thread.
void RestoreThreadIdentity(const ThreadIdentityToken& token);

// Runs a scope under the process's own identity and puts the thread's
// identity back at its end, whatever happens inside.
class ScopedProcessIdentity {
 public:
  ScopedProcessIdentity() : saved_(SaveThreadIdentity()) { RevertToProcessIdentity(); }
  ~ScopedProcessIdentity() { RestoreThreadIdentity(saved_); }
  ScopedProcessIdentity(const ScopedProcessIdentity&) = delete;
  ScopedProcessIdentity& operator=(const ScopedProcessIdentity&) = delete;

 private:
  ThreadIdentityToken saved_;
};

}  // namespace platform
