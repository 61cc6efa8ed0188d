// The system root: one host directory that stands for the Windows machine.
//
// The root is laid out like the machine's drive (c/Windows, c/ProgramData,
// c/Users/<identity>/AppData/Local, c/Program Files, ...) with the registry
// hives and the spooler's state beside it. It is chosen, in this order, by
// SetSystemRoot (tests), by the environment variable PX315_SYSTEM_ROOT, or
// defaults to $XDG_DATA_HOME/px315/root (~/.local/share/px315/root).
//
// A relative root, given either way, names a folder below the current folder
// at the time it is first met, and from then on the same folder whatever the
// current folder becomes: SetSystemRoot keeps it absolute, and the variable
// is written back in its absolute form the first time it is read, so that
// libraries loaded with a platform of their own and every child process see
// the same folder.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

inline constexpr const char* kSystemRootVariable = "PX315_SYSTEM_ROOT";

// The current root. Never empty.
std::filesystem::path SystemRoot();

// Makes `root` the root of this process (until cleared), whatever the
// environment says. Used by tests and by tools given a root option.
void SetSystemRoot(const std::filesystem::path& root);
void ClearSystemRoot();

// Why the current root cannot hold the machine, in words for a message:
// "the system root <path> is a file, not a folder" or "the system root
// <path> cannot be made: <reason>". Empty when the root is a folder or can
// be made. Creates nothing.
std::string SystemRootProblem();

// Creates the folders of the drive layout under the current root.
// Returns false when a folder cannot be created.
bool EnsureSystemRootLayout();

}  // namespace platform
