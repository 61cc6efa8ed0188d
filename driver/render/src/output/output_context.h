// The job's print-data output: the main stream straight into the spool, the
// colour and highlight layers through temporary files that are copied into
// the spool when the engine ends their stream; every record padded to four
// bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/oem_render.h"
#include "platform/files/file_handle.h"
#include "platform/files/files.h"

namespace render {

// Longest path of a temporary layer file (characters, without the NUL).
inline constexpr std::size_t kMaxTempPathChars = 399;

struct OutputContext {
  platform::DevObj* pdevobj = nullptr;
  platform::IPrintOemDriverUni* helper = nullptr;
  std::int32_t padCount = 0;         // bytes since the last padding point, modulo 4 (all streams)
  platform::FileHandle tempFile1;  // colour layer (stream 1); not open when not made
  platform::FileHandle tempFile2;  // highlight layer (stream 2)
  // The files' paths, each owning its file: a file not yet copied and
  // deleted at its stream's end goes with the context, whatever failed.
  platform::TempFile tempPath1, tempPath2;
  // Closes the files before their owners delete them.
  ~OutputContext();
};

// The device state's `output`: a context, null, or one of two markers of a
// failed open, which are never dereferenced.
OutputContext* OutputAllocationFailedMarker();
OutputContext* OutputTempFileFailedMarker();
bool IsOutputMarker(const OutputContext* output);

// The engine's output callback (PrintDataWriteFn); `user` is the context.
std::int32_t OutputCallback(const std::uint8_t* data, std::int32_t length, std::intptr_t user,
                            std::int32_t recordComplete, std::int32_t stream, std::int32_t endOfStream);

// Stream 0 into the spool: 0 or -401 (refused or short write).
std::int32_t WriteSpool(OutputContext& context, const std::uint8_t* data, std::int32_t length,
                        std::int32_t recordComplete);
// Streams 1 and 2 into their files: 0 or -494 (no file, another stream, a failed write).
std::int32_t WriteTempFile(OutputContext& context, const std::uint8_t* data, std::int32_t length,
                           std::int32_t recordComplete, std::int32_t stream);
// The end of stream 1 or 2: the file copied into the spool and deleted.
// 0, -490, -491, -492, -493 (a spool write or a read failed) or -495.
std::int32_t FlushTempFileToSpool(OutputContext& context, std::int32_t stream);

// A new empty temporary file "KQV....tmp" in "Quorvex" below the calling
// identity's local application data, open for writing: 0, or -4. Such
// files left there by a killed job, which nobody holds, are deleted first.
std::int32_t CreateTempOutputFile(platform::TempFile& path, platform::FileHandle& file);

// The job's context with a colour-layer file when `whiteOn`, and a
// highlight-layer file too when `highlight` as well. Null and -3 or -4 on
// failure, with nothing left behind.
std::unique_ptr<OutputContext> CreateOutputContext(platform::DevObj* device, platform::IPrintOemDriverUni* helper,
                                                   bool whiteOn, bool highlight, std::int32_t* code);

}  // namespace render
