// The body of both viewer entries.
#pragma once

#include "viewer/viewer_request.h"

namespace viewer {

// The results of the entries.
inline constexpr int kViewerRefused = -1;

// Checks the request, runs the viewer dialog modally and writes the save
// state back: the dialog's result (1 OK, 2 closed) or kViewerRefused for a
// mode other than 0 and 1, mode 1 without a path, or a dialog that could
// not be made. Uses the language already chosen (SetLanguageId).
int RunViewerDialog(ViewerRequest* request);

}  // namespace viewer
