// The viewer library's preview, run for one hand-over: the library loaded
// by its full path for the call and unloaded after it.
#pragma once

#include <string>
#include <string_view>

#include "viewer/viewer_request.h"

namespace companion {

inline constexpr const char* kViewerLibrary = "PXQDlg.dll";
inline constexpr const char* kViewerEntryGeneric = "_PXQuick@4";   // kind 2
inline constexpr const char* kViewerEntryModel = "_PXQuick315@4";  // kind 3

enum class ViewerOutcome {
  Ran,            // the entry ran; `answer` is its result
  LibraryMissing, // the library is not in the folder or cannot be loaded
  EntryMissing,   // the library has no such entry
};

struct ViewerCall {
  ViewerOutcome outcome = ViewerOutcome::LibraryMissing;
  int answer = 0;  // 1 ended with OK (Save), 2 closed, -1 refused or not shown
};

// Loads the viewer library from `folder` (never by a search, never from the
// current folder), runs `entry` with `request` and unloads the library.
ViewerCall CallViewer(std::string_view folder, std::string_view entry, ViewerRequest& request);

// The folder of the running program, where the companion finds the viewer
// library; empty when it cannot be told.
std::string ProgramFolder();

}  // namespace companion
