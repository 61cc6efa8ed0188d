// The job's spool output and temporary layer files.
#include "output/output_context.h"

#include <array>
#include <new>
#include <span>
#include <string_view>

#include "k315uni_codes.h"
#include "platform/files/files.h"
#include "platform/files/known_folders.h"

namespace render {
namespace {

// Sorts the engine's output by stream through OutputCallback: stream 0 goes straight to the spool,
// streams 1 and 2 gather in temporary files, and an end of stream copies the matching file into
// the spool and deletes it. CreateOutputContext must have made the files first, and a stream can
// be flushed only once, since the flush closes its handle. All streams share one padding count,
// which a completed record brings back to zero. Destroying the context removes whatever files are
// left.
constexpr std::size_t kCopyPiece = 1024;
// The temporary layer files: "KQV" and a hexadecimal number, ".tmp".
constexpr std::string_view kTempPrefix = "KQV";
// Source of the padding: padCount is 1 to 3 when it is used, so 4 - padCount takes at most three
// of these bytes.
constexpr std::uint8_t kZeros[4] = {};

// Distinct addresses that no context can have.
alignas(OutputContext) constexpr char kAllocationMarker = 0;
alignas(OutputContext) constexpr char kTempFileMarker = 0;

// A null helper refuses everything: this is how the job flow cuts off the spool after a failure,
// while the session and files are still cleaned up. A short write counts as a failure, and nothing
// is retried.
bool Spool(OutputContext& context, const void* data, std::uint32_t length) {
  if (!context.helper) return false;
  std::uint32_t written = 0;
  const platform::HRESULT hr = context.helper->DrvWriteSpoolBuf(context.pdevobj, data, length, &written);
  return platform::Succeeded(hr) && written == length;
}

// The bytes of a piece, or nothing for a length that cannot be.
bool PieceValid(const std::uint8_t* data, std::int32_t length) { return length >= 0 && (data || length == 0); }

}  // namespace

// Members are destroyed in reverse order, so without this body the temporary paths would delete
// their files while the handles were still open.
OutputContext::~OutputContext() {
  tempFile1.Close();
  tempFile2.Close();
}

OutputContext* OutputAllocationFailedMarker() {
  return const_cast<OutputContext*>(reinterpret_cast<const OutputContext*>(&kAllocationMarker));
}
OutputContext* OutputTempFileFailedMarker() {
  return const_cast<OutputContext*>(reinterpret_cast<const OutputContext*>(&kTempFileMarker));
}
bool IsOutputMarker(const OutputContext* output) {
  return output == OutputAllocationFailedMarker() || output == OutputTempFileFailedMarker();
}

std::int32_t WriteSpool(OutputContext& context, const std::uint8_t* data, std::int32_t length,
                        std::int32_t recordComplete) {
  if (!PieceValid(data, length)) return kSpoolWriteFailed;
  if (length > 0 && !Spool(context, data, static_cast<std::uint32_t>(length))) return kSpoolWriteFailed;
  // Counted only after the bytes were accepted. With padCount 3 and a length of 6 the sum is 9 and
  // the new count 1, so a complete record then gets three zero bytes.
  context.padCount = static_cast<std::int32_t>((static_cast<std::uint32_t>(context.padCount) +
                                                static_cast<std::uint32_t>(length)) % 4);
  if (recordComplete && context.padCount != 0) {
    if (!Spool(context, kZeros, static_cast<std::uint32_t>(4 - context.padCount))) return kSpoolWriteFailed;
    context.padCount = 0;
  }
  return 0;
}

std::int32_t WriteTempFile(OutputContext& context, const std::uint8_t* data, std::int32_t length,
                           std::int32_t recordComplete, std::int32_t stream) {
  platform::FileHandle* file = stream == 1 ? &context.tempFile1 : stream == 2 ? &context.tempFile2 : nullptr;
  if (!file || !file->is_open() || !PieceValid(data, length)) return kTempWriteFailed;
  const auto bytes = std::span(data, static_cast<std::size_t>(length));
  if (file->Write(bytes) != bytes.size()) return kTempWriteFailed;
  context.padCount = static_cast<std::int32_t>((static_cast<std::uint32_t>(context.padCount) +
                                                static_cast<std::uint32_t>(length)) % 4);
  if (recordComplete && context.padCount != 0) {
    const auto pad = std::span(kZeros, static_cast<std::size_t>(4 - context.padCount));
    if (file->Write(pad) != pad.size()) return kTempWriteFailed;
    context.padCount = 0;
  }
  return 0;
}

std::int32_t FlushTempFileToSpool(OutputContext& context, std::int32_t stream) {
  if (stream != 1 && stream != 2) return kFlushUnknownStream;
  platform::FileHandle& file = stream == 1 ? context.tempFile1 : context.tempFile2;
  platform::TempFile& path = stream == 1 ? context.tempPath1 : context.tempPath2;
  // A second end of the same stream lands here too, because the first one closed the handle.
  if (!file.is_open()) return stream == 1 ? kFlushNoColourLayerFile : kFlushNoHighlightLayerFile;

  // The layer's last bytes must reach the file before it is read back.
  const bool finished = file.Flush() && !file.failed();
  file.Close();
  platform::FileHandle reader(path.path(), platform::FileHandle::Mode::ReadExisting);
  if (!finished || !reader.is_open()) {
    // Nothing of a layer that cannot be read whole goes into the spool;
    // the file goes at once.
    reader.Close();
    path.Delete();
    return kFlushReopenFailed;
  }
  std::int32_t result = 0;
  std::array<std::uint8_t, kCopyPiece> piece;
  for (;;) {
    const std::size_t n = reader.Read(piece);
    // A refused piece does not stop the loop: later ones are still read and offered, but the
    // result stays kFlushSpoolRefused.
    if (n > 0 && !Spool(context, piece.data(), static_cast<std::uint32_t>(n))) result = kFlushSpoolRefused;
    // A piece not filled marks the end. A file of 2500 bytes comes as 1024, 1024 and 452; one of
    // 2048 needs a third read that returns 0.
    if (n < piece.size()) break;
  }
  if (reader.failed()) result = kFlushSpoolRefused;
  reader.Close();
  path.Delete();
  return result;
}

std::int32_t OutputCallback(const std::uint8_t* data, std::int32_t length, std::intptr_t user,
                            std::int32_t recordComplete, std::int32_t stream, std::int32_t endOfStream) {
  auto* context = reinterpret_cast<OutputContext*>(user);
  if (!context || IsOutputMarker(context)) return stream == 0 ? kSpoolWriteFailed : kTempWriteFailed;
  // Tested before the stream number, so data and length are ignored at an end of stream, and an
  // end of stream 0 answers kFlushUnknownStream.
  if (endOfStream) return FlushTempFileToSpool(*context, stream);
  if (stream == 0) return WriteSpool(*context, data, length, recordComplete);
  return WriteTempFile(*context, data, length, recordComplete, stream);
}

std::int32_t CreateTempOutputFile(platform::TempFile& path, platform::FileHandle& file) {
  path.Delete();
  const std::string folder = platform::KnownFolderPath(platform::KnownFolder::LocalAppData) + "\\Quorvex";
  if (folder.size() > kMaxTempPathChars) return kJobTempFileFailed;
  if (!platform::FolderExists(folder) && !platform::CreateFolders(folder)) return kJobTempFileFailed;
  // Files of a job that was killed are nobody's: they go before a new one
  // is made. A running job holds its files, which stay.
  platform::ReclaimTempFiles(folder, kTempPrefix);
  // From here the file has its owner: whatever fails, it goes with it.
  auto name = platform::CreateTempFile(folder, kTempPrefix);
  if (!name || name->path().size() > kMaxTempPathChars) return kJobTempFileFailed;
  file = platform::FileHandle(name->path(), platform::FileHandle::Mode::CreateAlways);
  if (!file.is_open()) return kJobTempFileFailed;
  // The caller's path takes ownership only now; on a failure after the file was made, the local
  // owner deletes it.
  path = std::move(*name);
  return 0;
}

std::unique_ptr<OutputContext> CreateOutputContext(platform::DevObj* device, platform::IPrintOemDriverUni* helper,
                                                   bool whiteOn, bool highlight, std::int32_t* code) {
  std::unique_ptr<OutputContext> context(new (std::nothrow) OutputContext);
  if (!context) {
    *code = kJobNoMemoryForOutput;
    return nullptr;
  }
  context->pdevobj = device;
  context->helper = helper;
  *code = 0;
  if (whiteOn) {
    *code = CreateTempOutputFile(context->tempPath1, context->tempFile1);
    // Highlight counts only with white on, and the second file is not tried once the first has
    // failed.
    if (*code == 0 && highlight) *code = CreateTempOutputFile(context->tempPath2, context->tempFile2);
  }
  if (*code != 0) return nullptr;  // the context deletes what it made
  return context;
}

}  // namespace render
