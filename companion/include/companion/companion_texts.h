// The job companion's own texts (English only): every text the companion
// shows that does not come with a request, named once.
#pragma once

namespace companion {

// A request the companion cannot act on: no readable request file, an
// unknown kind, or a hand-over without a usable file path.
inline constexpr const char16_t* kDataErrorText = u"Vista Data Error";
// The caption of a message the driver sent.
inline constexpr const char16_t* kMessageCaption = u"PX Printer Driver";
// The caption of the companion's own dialogs.
inline constexpr const char16_t* kDialogCaption = u"Quorvex PX Printer";
// The template texts of its dialogs, replaced when they open.
inline constexpr const char16_t* kMessageTemplateText = u"Missing PXQuick Dll module.";
inline constexpr const char16_t* kWarningTemplateText = u"File name waring.";
// The save dialog's filters and default extension.
inline constexpr const char16_t* kPrintFileFilter = u"PX Print File (*.vlp)";
inline constexpr const char16_t* kPrintFilePattern = u"*.vlp";
inline constexpr const char16_t* kAllFilesFilter = u"All Files";
inline constexpr const char16_t* kAllFilesPattern = u"*.*";
inline constexpr const char16_t* kPrintFileExtension = u"vlp";

}  // namespace companion
