// Paths as the modules write them, mapped to host paths.
//
// Modules keep the Windows forms they were written for ("C:\PinDot.csv",
// "C:\ProgramData\Quorvex\prndata.dat"). What each form means here:
//
//   "C:\dir\file", "C:dir\file", "c:/dir/file"
//       A drive path: drive X is the folder "x" of the system root. Every
//       backslash or slash separates; "." is dropped and ".." goes up one
//       folder but never above the drive folder ("C:\.." is "C:\"); each
//       component matches an existing entry ignoring case (as on Windows),
//       components not found are taken as written.
//   "\\?\C:\dir", "\\.\C:\dir"
//       The same drive path: the prefixes only tell Windows to take the
//       path as it is.
//   "\dir\file"
//       Rooted on the system drive: "C:\dir\file".
//   "/dir/file", "dir\file", "file"
//       Host paths, as people hand them to the tools: used as they stand,
//       backslashes read as separators. Only paths plainly written for the
//       host take this way: an absolute host path starts with one "/", a
//       relative one has no drive and no leading separator.
//   "\\server\share\...", "//server/...", "\\?\UNC\...", "\\.\NUL",
//   "\\.\pipe\...", any other "\\" form
//       Refused: there are no network shares, devices or pipes here.
//
// Inside a drive folder a path never leaves it: a symbolic link on the way
// is followed only while it resolves inside the drive folder (a link out of
// it, or dangling out of it, refuses the path), and a component that names
// a device (NUL, CON, PRN, AUX, COM1..COM9, LPT1..LPT9, in any case, with
// any extension) refuses the path, so no such file is ever made.
//
// A refused path maps to the empty path, on which every service of files.h,
// file_handle.h, atomic_output.h and module_loader.h fails as on a file
// that cannot be opened. The check looks at the folders as they are when
// the path is mapped; whoever may rewrite folders of the root between the
// mapping and the use is trusted as the machine's administrator is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path HostPath(std::string_view path);

// Longest path that data may name, in characters: the system's MAX_PATH
// less its closing NUL.
inline constexpr std::size_t kMaxDataPathChars = 259;

// Maps a path that comes from data (a stored setting, a registry value, a
// request file, a name read from a file, a port's output file) rather than
// from a person at a tool: only the drive forms above are taken ("C:\...",
// "\\?\C:\...", "\\.\C:\...", "\..." on the system drive), by the
// same rules. A host path, an empty path, one longer than
// kMaxDataPathChars and one the rules refuse map to the empty path.
std::filesystem::path DataHostPath(std::string_view path);
// Whether DataHostPath takes `path`.
bool IsDataPath(std::string_view path);

// A path that every mapping refuses: what a module hands on in place of a
// path from data that it refused, so that the reader further on fails as
// on a file that cannot be opened.
inline constexpr std::string_view kRefusedPath = "\\\\?\\refused";

// The Windows form of a host path: a drive path ("C:\\Users\\...") when it
// lies in a drive folder of the system root, else the host path unchanged.
std::string WindowsPathOf(const std::filesystem::path& hostPath);

// True when `path` starts with a drive letter and a colon ("C:...").
bool IsDrivePath(std::string_view path);

// Case-insensitive comparison of ASCII letters, as Windows compares names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
