// An image file read by libvips through reads and seeks, never mapped.
#include "image/streamed_file_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pxprint {

// Feeds a libvips custom source from a file descriptor, answering its read and seek signals with
// plain read and lseek calls. The callbacks get this File by address, so the StreamedFileSource
// that owns it must live as long as the source is read.
struct StreamedFileSource::File {
  int descriptor = -1;
  ~File() {
    if (descriptor >= 0) ::close(descriptor);
  }
};

namespace {

gint64 ReadPiece(VipsSourceCustom*, void* buffer, gint64 length, void* user) {
  const int fd = static_cast<StreamedFileSource::File*>(user)->descriptor;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, static_cast<std::size_t>(length));
    // Only an interrupted read is repeated; a count, 0 at the end of the file or -1 for another
    // error goes back to libvips as it is.
    if (n >= 0 || errno != EINTR) return n;
  }
}

gint64 Seek(VipsSourceCustom*, gint64 offset, int whence, void* user) {
  return ::lseek(static_cast<StreamedFileSource::File*>(user)->descriptor, offset, whence);
}

}  // namespace

bool LoaderMapsWholeFile(const std::string& path) {
  const char* loader = vips_foreign_find_load(path.c_str());
  if (!loader) {
    vips_error_clear();
    return false;
  }
  return std::strcmp(loader, "VipsForeignLoadPpmFile") == 0;
}

StreamedFileSource::StreamedFileSource(const std::string& path) : file_(std::make_unique<File>()) {
  file_->descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file_->descriptor < 0) throw vips::VError(path + ": " + std::strerror(errno));
  VipsSourceCustom* custom = vips_source_custom_new();
  if (!custom) throw vips::VError("the image library cannot make a source for " + path);
  g_signal_connect(custom, "read", G_CALLBACK(ReadPiece), file_.get());
  g_signal_connect(custom, "seek", G_CALLBACK(Seek), file_.get());
  // The VSource takes over the reference that vips_source_custom_new returned, so custom is not
  // released separately here.
  source_ = vips::VSource(VIPS_SOURCE(custom));
}

StreamedFileSource::~StreamedFileSource() = default;

}  // namespace pxprint
