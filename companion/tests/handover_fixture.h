// Test support for the hand-over: a print file in the hand-over folder, the
// seven texts of its request, and the stand-in viewer library's answers and
// notes.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "companion/request_record.h"
#include "driver_common/companion_request.h"

namespace companion::testing {

inline constexpr const char* kPrintData = "print data of the handed-over job";

// The path of a file in the hand-over folder (written with kPrintData).
std::string HandOverFile(const std::string& name = "job.vlp");
// The texts of a request for `path`, the document "C:\Art\Shirt.png".
HandOverTexts Texts(const std::string& path);
// The request record of `texts` for `kind` (2 or 3).
driver::CompanionRequest HandOverRecord(int kind, const HandOverTexts& texts);
// The user's documents folder ("C:\Users\...\Documents") and a file in it.
std::string Documents(const std::string& name = {});
// The file's bytes as text; empty when it cannot be read.
std::string Contents(const std::string& path);

// The stand-in viewer's answer ("1 1": Save, save state kept) for this
// process and the children it starts, and the calls it noted.
void SetViewerAnswer(const char* answerAndSaveFlag);
std::vector<std::string> ViewerCalls();
// Points the stand-in viewer's notes into the test's root.
void ResetViewerNotes();

}  // namespace companion::testing
