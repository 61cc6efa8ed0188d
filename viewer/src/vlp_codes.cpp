// The message of a parser result code.
#include "viewer/vlp_codes.h"

#include "viewer/viewer_strings.h"

namespace viewer {

int GetErrorMessageId(int code) {
  if (code >= 0) return 0;
  switch (code) {
    case kVlpOpenFailed: return kStrOpenFileError;
    case kVlpEmptyPath: return kStrInternalError;
    case kVlpEmptyFile: return kStrVlpFileEmpty;
    default: return kStrVlpDataError;
  }
}

}  // namespace viewer
