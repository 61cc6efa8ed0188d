// CChunkFile: the log collection's working file: a 36-byte header ("PX315L01",
// version, creation time) and chunks (tag, big-endian length rounded up to a
// multiple of 4, data padded with zeros), written whole or streamed byte by
// byte with the length patched at the end.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_handle.h"

namespace maint {

inline constexpr std::size_t kChunkHeaderOffset = 36;  // the first chunk's offset
inline constexpr std::size_t kChunkBufferSize = 8192;

// A chunk's tag: four characters.
using ChunkTag = std::array<char, 4>;
constexpr ChunkTag Tag(const char (&text)[5]) { return {text[0], text[1], text[2], text[3]}; }

// n rounded up to a multiple of 4.
constexpr std::uint32_t PaddedLength(std::uint32_t n) { return (n + 3u) & ~3u; }

class CChunkFile {
 public:
  CChunkFile() = default;
  ~CChunkFile() { Close(); }
  CChunkFile(const CChunkFile&) = delete;
  CChunkFile& operator=(const CChunkFile&) = delete;

  // Open, then the header with version 0 and the current local time.
  bool Create(std::string_view path);
  // Creates the file empty, for writing and reading back.
  bool Open(std::string_view path);
  bool WriteHeader(std::uint32_t version);
  // The tag and the length, which the data that follows may fill.
  bool WriteChunkHeader(ChunkTag tag, std::uint32_t length);
  // A whole chunk: its data, then the zeros up to the padded length.
  bool WriteChunk(ChunkTag tag, std::span<const std::uint8_t> data);
  bool WriteChunk(ChunkTag tag, std::string_view text);
  // One byte of a streamed chunk, through the write buffer.
  bool PushByte(std::uint8_t byte);
  bool Flush();
  // The first chunk with `tag` before "ENDF": its length, the file placed
  // after its header.
  bool FindChunk(ChunkTag tag, std::uint32_t* length);
  // Rewrites the length of the first chunk with `tag`; writing goes on at
  // the end of the file.
  bool PatchChunkLength(ChunkTag tag, std::uint32_t length);
  bool WriteEnd();
  // Writes out what is buffered and closes; true when a file was open and
  // everything reached it.
  bool Close();

  bool is_open() const { return file_.is_open(); }
  const std::string& path() const { return path_; }

 private:
  bool WriteAll(std::span<const std::uint8_t> bytes);
  bool FindChunkAt(ChunkTag tag, std::uint32_t* length, std::int64_t* headerOffset);
  platform::FileHandle file_;
  std::string path_;
  std::vector<std::uint8_t> buffer_;
  std::uint32_t remaining_ = 0;
};

}  // namespace maint
