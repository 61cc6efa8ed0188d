// The ".zlg" log file: the magic "PX315LZ1", then a gzip stream of the whole
// chunk file; its names (folder\PX315_<local time>.zlg, then with the
// printer's serial number in front: No<serial>_PX315_....zlg) and the steps
// that make it from the chunk file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace maint {

inline constexpr std::string_view kLogFileMagic = "PX315LZ1";

// folder\PX315_<%Y%m%d_%H%M of `unixSeconds` in local time>.zlg; when a
// collection of the same minute left its files there, "_2", "_3", ... is
// added before the extension.
std::string MakeLogFilePath(std::string_view folder, std::int64_t unixSeconds);

// The chunk file compressed into `gzipPath` (gzip, level 6), then wrapped
// into `finalPath`; the chunk file and the gzip file are deleted in every
// case, the final file is kept only on success. 0 or a CollectCode.
std::int32_t CompressLog(std::string_view chunkPath, std::string_view finalPath);

// The magic, then the gzip file, into a file that takes the final name only
// once it is complete. 0 or a CollectCode.
std::int32_t WrapCompressed(std::string_view gzipPath, std::string_view finalPath);

// Renames the final file to folder\No<serial>_<its name> (with "_2", ...
// before the extension when that name is taken); the new path, or the old
// one when the rename failed.
std::string AddSerialPrefix(std::string_view finalPath, std::uint32_t serial);

}  // namespace maint
