// The process's and the threads' identities.
#include "platform/base/identity.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// Answers which identity the current thread acts under: its own if one was set, otherwise that of
// the process, which all threads share. The thread's value is thread-local, so setting it affects
// no other thread. A saved token carries the optional itself, so restoring it can also bring back
// "none set".
std::atomic<Identity> gProcessIdentity{Identity::LoggedOnUser};
thread_local std::optional<Identity> tThreadIdentity;

}  // namespace

bool IsValidUserName(std::string_view name) {
  if (name.find_first_not_of(" .") == std::string_view::npos) return false;  // empty, or dots and spaces
  // Unsigned, so that bytes from 0x80 up don't count as negative and fail the control character
  // test.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || std::string_view("\"/\\[]:;|=,+*?<>@").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  return true;
}

std::string LoggedOnUserName() {
  if (const char* user = std::getenv("PX315_USER"); user && IsValidUserName(user)) return user;
  return "User";
}

const char* IdentityName(Identity identity) {
  return identity == Identity::Spooler ? "Spooler" : "LoggedOnUser";
}

Identity ProcessIdentity() { return gProcessIdentity.load(); }
void SetProcessIdentity(Identity identity) { gProcessIdentity.store(identity); }

// The process identity is read at each call, so a thread without its own follows later changes.
Identity ThreadIdentity() { return tThreadIdentity.value_or(ProcessIdentity()); }
void SetThreadIdentity(Identity identity) { tThreadIdentity = identity; }

ThreadIdentityToken SaveThreadIdentity() { return {tThreadIdentity}; }
void RevertToProcessIdentity() { tThreadIdentity.reset(); }
void RestoreThreadIdentity(const ThreadIdentityToken& token) { tThreadIdentity = token.impersonated; }

}  // namespace platform
