// A stand-in of the viewer library for the companion's tests: its entries
// note each call in the file PX_FAKE_VIEWER_LOG ("entry mode saveFlag
// path") and answer as PX_FAKE_VIEWER_ANSWER says ("answer saveFlag",
// default "1 1": Save pressed, the save state kept).
#include <cstdio>
#include <cstdlib>

#include "viewer/viewer_request.h"

namespace {

int Answer(const char* entry, ViewerRequest* request) {
  if (const char* log = std::getenv("PX_FAKE_VIEWER_LOG")) {
    if (std::FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "%s %d %d %.259s\n", entry, request->mode, request->saveFlag, request->path);
      std::fclose(f);
    }
  }
  int answer = 1;
  int saveFlag = 1;
  if (const char* wanted = std::getenv("PX_FAKE_VIEWER_ANSWER")) std::sscanf(wanted, "%d %d", &answer, &saveFlag);
  request->saveFlag = saveFlag;
  return answer;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int PXQuick(ViewerRequest* request) {
  return Answer("_PXQuick@4", request);
}
extern "C" __attribute__((visibility("default"))) int PXQuick315(ViewerRequest* request) {
  return Answer("_PXQuick315@4", request);
}
