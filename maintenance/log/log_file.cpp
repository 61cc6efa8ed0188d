// Making the ".zlg" file from the chunk file, through zlib.
#include "log/log_file.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <vector>

#include "maintenance/maint_codes.h"
#include "platform/files/file_handle.h"
#include "platform/files/files.h"
#include "platform/time/local_time.h"

namespace maint {
namespace {

// Turns a finished chunk file into the wrapped log file in two passes and picks file names that
// are not yet taken. CompressLog deflates the chunk file into a neighbouring ".tmp" file, then
// WrapCompressed copies that behind the magic into a ".part" file, which is renamed last. The
// first error code met is the one returned, and intermediate files are removed whether or not a
// step failed. MakeLogFilePath and AddSerialPrefix share Numbered to step past names already in
// use.
constexpr std::size_t kCompressPiece = 16384;
constexpr std::size_t kWrapPiece = 1000;
constexpr int kMaxNameTries = 99;

// `path` with "_<n>" before its extension (n > 1).
std::string Numbered(std::string_view path, int n) {
  // For n = 2, "logs\a.zlg" becomes "logs\a_2.zlg". A dot that lies before the last slash belongs
  // to a folder, so "v1.2\log" has no extension and becomes "v1.2\log_2".
  if (n <= 1) return std::string(path);
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("\\/");
  const std::size_t cut = dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ? path.size() : dot;
  return std::string(path.substr(0, cut)) + "_" + std::to_string(n) + std::string(path.substr(cut));
}

// Looks for the intermediate names as well as the final one, so that leftovers of an interrupted
// run also count as taken. CompressLog adds ".tmp" to the chunk path, so a chunk file named
// finalPath + ".tmp" leads to ".tmp.tmp".
bool AnyExists(const std::string& finalPath) {
  return platform::FileExists(finalPath) || platform::FileExists(finalPath + ".tmp") ||
         platform::FileExists(finalPath + ".tmp.tmp") || platform::FileExists(finalPath + ".part");
}

// Deflates everything of `in` into `out` as one gzip stream.
std::int32_t Deflate(platform::FileHandle& in, std::int64_t size, platform::FileHandle& out) {
  z_stream z{};
  // The 16 added to the window bits of 15 makes zlib write a gzip header and trailer instead of
  // its own format.
  if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return kCompressOpenGzipFailed;
  std::vector<std::uint8_t> piece(kCompressPiece);
  std::vector<std::uint8_t> packed(kCompressPiece + 1024);
  std::int64_t left = size;
  std::int32_t result = 0;
  // A size of 40000 is read as 16384, 16384 and 7232 bytes, and the third piece sets `end`. A size
  // of 0 still makes one pass with no input, so that Z_FINISH writes a valid empty gzip stream.
  for (bool end = false; !end && result == 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(kCompressPiece)));
    const std::size_t got = want == 0 ? 0 : in.Read(std::span<std::uint8_t>(piece.data(), want));
    if (got != want) {
      result = kCompressReadFailed;
      break;
    }
    left -= static_cast<std::int64_t>(got);
    end = left == 0;
    z.next_in = piece.data();
    z.avail_in = static_cast<uInt>(got);
    int rc = Z_OK;
    // A full output buffer means that zlib may hold more output for this input, so deflate is
    // called again before the next read. On the last piece the loop runs on until Z_STREAM_END,
    // because the gzip trailer is written only then.
    do {
      z.next_out = packed.data();
      z.avail_out = static_cast<uInt>(packed.size());
      rc = deflate(&z, end ? Z_FINISH : Z_NO_FLUSH);
      const std::size_t produced = packed.size() - z.avail_out;
      if (rc == Z_STREAM_ERROR || out.Write(std::span<const std::uint8_t>(packed.data(), produced)) != produced) {
        result = kCompressWriteFailed;
        break;
      }
    } while (z.avail_out == 0 || (end && rc != Z_STREAM_END));
  }
  // Read and write failures leave the loops by break rather than return, so that zlib's state is
  // released here on every path.
  deflateEnd(&z);
  return result;
}

}  // namespace

std::string MakeLogFilePath(std::string_view folder, std::int64_t unixSeconds) {
  const std::tm t = platform::LocalCalendarTime(unixSeconds).value_or(std::tm{});
  char name[64] = {};
  std::strftime(name, sizeof name, "PX315_%Y%m%d_%H%M.zlg", &t);
  std::string base(folder);
  if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
  base += name;
  // The first try is the plain name, the following ones carry "_2" to "_99".
  for (int n = 1; n <= kMaxNameTries; ++n)
    if (const std::string path = Numbered(base, n); !AnyExists(path)) return path;
  return Numbered(base, kMaxNameTries + 1);
}

std::int32_t CompressLog(std::string_view chunkPath, std::string_view finalPath) {
  const std::string gzipPath = std::string(chunkPath) + ".tmp";
  std::int32_t result = 0;
  {
    platform::FileHandle chunk(chunkPath, platform::FileHandle::Mode::ReadExisting);
    if (!chunk.is_open()) {
      result = kCompressOpenChunkFailed;
    } else {
      platform::FileHandle gzip(gzipPath, platform::FileHandle::Mode::CreateAlways);
      if (!gzip.is_open()) {
        result = kCompressOpenGzipFailed;
      } else {
        const std::int64_t size = chunk.Size();
        result = size < 0 ? kCompressReadFailed : Deflate(chunk, size, gzip);
        // Closing explicitly lets a failure at that point count as an error, but it does not
        // replace an earlier one.
        if (!gzip.Close() && result == 0) result = kCompressCloseFailed;
      }
    }
  }
  // The block above has ended, so both handles are gone before the chunk file is deleted and the
  // gzip file is opened again.
  platform::DeleteFile(chunkPath);
  if (result == 0) result = WrapCompressed(gzipPath, finalPath);
  platform::DeleteFile(gzipPath);
  return result;
}

std::int32_t WrapCompressed(std::string_view gzipPath, std::string_view finalPath) {
  const std::string partPath = std::string(finalPath) + ".part";
  std::int32_t result = 0;
  {
    platform::FileHandle gzip(gzipPath, platform::FileHandle::Mode::ReadExisting);
    // Neither early return needs the cleanup at the end, since this call has not yet created a
    // part file.
    if (!gzip.is_open()) return kWrapOpenGzipFailed;
    platform::FileHandle out(partPath, platform::FileHandle::Mode::CreateAlways);
    if (!out.is_open()) return kWrapOpenFinalFailed;
    const auto* magic = reinterpret_cast<const std::uint8_t*>(kLogFileMagic.data());
    if (out.Write(std::span<const std::uint8_t>(magic, kLogFileMagic.size())) != kLogFileMagic.size())
      result = kWrapMagicNotWritten;
    std::int64_t left = gzip.Size();
    if (left < 0 && result == 0) result = kWrapReadFailed;
    std::array<std::uint8_t, kWrapPiece> piece{};
    // A gzip file of 2500 bytes is copied as 1000, 1000 and 500. The loop is skipped if the magic
    // or the size already failed, and a short read ends it without writing the incomplete piece.
    while (result == 0 && left > 0) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, kWrapPiece));
      const std::size_t got = gzip.Read(std::span<std::uint8_t>(piece.data(), want));
      if (got != want) {
        result = kWrapReadFailed;
      } else if (out.Write(std::span<const std::uint8_t>(piece.data(), got)) != got) {
        result = kWrapWriteFailed;
      }
      left -= static_cast<std::int64_t>(got);
    }
    if (!out.Close() && result == 0) result = kWrapWriteFailed;
  }
  // The rename comes after the block has closed both files, and only on success, so the final name
  // does not appear on a partly written file. Any failure, the rename's included, removes the part
  // file.
  if (result == 0 && !platform::MoveFile(partPath, finalPath)) result = kWrapNotRenamed;
  if (result != 0) platform::DeleteFile(partPath);
  return result;
}

std::string AddSerialPrefix(std::string_view finalPath, std::uint32_t serial) {
  const std::size_t slash = finalPath.find_last_of("\\/");
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : finalPath.substr(0, slash + 1);
  const std::string_view name = slash == std::string_view::npos ? finalPath : finalPath.substr(slash + 1);
  // With serial 123, "logs\PX315_20240101_0900.zlg" becomes "logs\No123_PX315_20240101_0900.zlg".
  const std::string prefixed = std::string(folder) + "No" + std::to_string(serial) + "_" + std::string(name);
  for (int n = 1; n <= kMaxNameTries; ++n) {
    const std::string path = Numbered(prefixed, n);
    if (platform::FileExists(path)) continue;
    // A failed move does not end the search: the next number is tried. After 99 names the file
    // keeps its old path, which is returned.
    if (platform::MoveFile(finalPath, path)) return path;
  }
  return std::string(finalPath);
}

}  // namespace maint
