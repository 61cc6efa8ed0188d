// The process's and the threads' identities.
#include "platform/identity.h"

#include <atomic>
#include <cstdlib>

namespace platform {
namespace {

// Keeps one identity for the process and an optional override for the current thread. A thread
// without an override reads the process's identity at the moment of asking, so a later change
// reaches it too. The saved token carries the optional itself: restoring one taken without an
// override makes the thread follow the process again.
std::atomic<Identity> gProcessIdentity{Identity::LoggedOnUser};
thread_local std::optional<Identity> tThreadIdentity;

}  // namespace

std::string LoggedOnUserName() {
  // A variable set to empty text counts as unset.
  if (const char* user = std::getenv("PX315_USER"); user && *user) return user;
  return "User";
}

const char* IdentityName(Identity identity) {
  return identity == Identity::Spooler ? "Spooler" : "LoggedOnUser";
}

Identity ProcessIdentity() { return gProcessIdentity.load(); }
void SetProcessIdentity(Identity identity) { gProcessIdentity.store(identity); }

Identity ThreadIdentity() { return tThreadIdentity.value_or(ProcessIdentity()); }
void SetThreadIdentity(Identity identity) { tThreadIdentity = identity; }

ThreadIdentityToken SaveThreadIdentity() { return {tThreadIdentity}; }
void RevertToProcessIdentity() { tThreadIdentity.reset(); }
void RestoreThreadIdentity(const ThreadIdentityToken& token) { tThreadIdentity = token.impersonated; }

}  // namespace platform
