// The identity a thread runs under: the logged-on user or the spooler.
//
// The identity decides which local application data folder a thread sees
// (known_folders.h). Every thread starts under the process's own identity.
#pragma once

#include <string>

namespace platform {

enum class Identity { LoggedOnUser, Spooler };

// Name of the logged-on user: PX315_USER from the environment, else "User".
std::string LoggedOnUserName();

// The process's own identity (default LoggedOnUser) and the calling thread's.
Identity ProcessIdentity();
void SetProcessIdentity(Identity identity);
Identity ThreadIdentity();
void SetThreadIdentity(Identity identity);

}  // namespace platform
