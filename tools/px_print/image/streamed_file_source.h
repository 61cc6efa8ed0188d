// An image file handed to libvips as a stream of reads instead of a memory
// map, for the loaders that would otherwise map the whole file (binary PPM):
// a mapped page stays resident once read, so a full-platen image would take
// its whole size in memory while it is printed band by band.
#pragma once

#include <memory>
#include <string>

#include <vips/vips8>

namespace pxprint {

// Whether libvips would map `path` whole to read it (its loader is the
// PPM/PFM/PNM file loader).
bool LoaderMapsWholeFile(const std::string& path);

// A source that reads `path` through its own descriptor, with seeking, and
// keeps no more of it than the loader asks for. Throws vips::VError when the
// file cannot be opened.
class StreamedFileSource {
 public:
  explicit StreamedFileSource(const std::string& path);
  ~StreamedFileSource();
  StreamedFileSource(const StreamedFileSource&) = delete;
  StreamedFileSource& operator=(const StreamedFileSource&) = delete;

  const vips::VSource& source() const { return source_; }

  struct File;

 private:
  std::unique_ptr<File> file_;  // outlives the source's last read
  vips::VSource source_{nullptr};
};

}  // namespace pxprint
