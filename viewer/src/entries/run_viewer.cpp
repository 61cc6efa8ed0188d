// The body of the viewer's entries: check the request, run the dialog.
#include "viewer/run_viewer.h"

#include <cstring>
#include <string_view>

#include "viewer/viewer_dialog.h"

namespace viewer {

int RunViewerDialog(ViewerRequest* request) {
  if (!request) return kViewerRefused;
  // The path need not be terminated within its field.
  const std::string_view path(request->path, strnlen(request->path, sizeof request->path));
  if (request->mode != kModeViewer && request->mode != kModePreview) return kViewerRefused;
  if (request->mode == kModePreview && path.empty()) return kViewerRefused;

  CViewerDlg dialog;
  dialog.SetMode(request->mode);
  if (request->mode == kModePreview) {
    dialog.SetRequestPath(path);
    dialog.SetSaveState(request->saveFlag);
  }
  const std::intptr_t result = dialog.DoModal();
  request->saveFlag = dialog.saveState();
  return result < 0 ? kViewerRefused : static_cast<int>(result);
}

}  // namespace viewer
