// The exported entries of PXQDlg: the language of the tool set, then the
// viewer dialog.
#include "platform/modules/export_names.h"
#include "viewer/run_viewer.h"
#include "viewer/setup_language.h"
#include "viewer/viewer_request.h"
#include "viewer/viewer_strings.h"

#define PXQDLG_EXPORT extern "C" __attribute__((visibility("default")))

static_assert(platform::LinkableExportName("_PXQuick@4") == "PXQuick");
static_assert(platform::LinkableExportName("_PXQuick315@4") == "PXQuick315");

namespace {

int RunWithLanguageOf(std::string_view key, ViewerRequest* request) {
  try {
    viewer::SetLanguageId(viewer::GetSetupLangId(key));
    return viewer::RunViewerDialog(request);
  } catch (...) {
    // Nothing may cross into the caller.
    return viewer::kViewerRefused;
  }
}

}  // namespace

PXQDLG_EXPORT int PXQuick(ViewerRequest* request) { return RunWithLanguageOf(viewer::kGenericToolsKey, request); }

PXQDLG_EXPORT int PXQuick315(ViewerRequest* request) { return RunWithLanguageOf(viewer::kModelToolsKey, request); }
