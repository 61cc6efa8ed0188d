// px-header-job: writes a print-data job of the job header and job end only,
// as a session that is opened and closed without bands produces it.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "print_data_writer.h"
#include "spool_capture.h"

// Builds the job in memory and then writes it to the path given as the only argument. The header
// must be written before the job end, and the file is touched only when both succeeded. The exit
// code is 2 for a wrong argument count and 1 for a failure.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.vlp\n", argv[0]);
    return 2;
  }
  ImgProcessJob job{};
  std::strcpy(job.platenName, "Standard 14x16");
  job.platenWidth = 1400;
  job.platenHeight = 1600;
  job.compression = 1;
  job.copies = 1;
  std::strcpy(job.documentName, "header-only job");
  ImgProcessSettings settings{};

  engine::testing::SpoolCapture spool;
  // The writer gets the spool's user value and callback, so the spool is declared before the
  // writer and outlives it.
  engine::PrintDataWriterConfig config{spool.user(), engine::testing::SpoolCapture::callback()};
  std::int32_t error = 0;
  auto writer = engine::CreatePrintDataWriter(config, &error);
  if (!writer) return 1;
  const std::int32_t header = engine::WriteJobHeader(writer.get(), job, settings);
  const std::int32_t end = engine::WriteJobEnd(writer.get(), nullptr, nullptr);
  if (header < 0 || end < 0) {
    std::fprintf(stderr, "writing the job failed: header %d, job end %d\n", header, end);
    return 1;
  }
  if (!platform::WriteWholeFile(argv[1], spool.job())) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("wrote %s: %zu bytes\n", argv[1], spool.job().size());
  return 0;
}
