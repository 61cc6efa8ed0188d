// The job flow's error reporter: a negative code becomes one of seven
// localized messages, shown by the job companion or, on systems before
// version 6, in a message box.
#pragma once

#include <cstdint>
#include <string>

namespace render {

enum class ErrorMessageId : std::uint32_t {
  DriverFilesMissing = 200,  // "Some of Printer Driver files are missing.\nPlease reinstall."
  FileOpenFailed = 201,      // "File open failed."
  PlatenSizeError = 202,     // "Platen Size Error"
  PrinterDisconnected = 203, // "Printer Disconnected"
  SpoolerError = 204,        // "Spooler Error"
  InternalError = 205,       // "Internal Error"
  MultiPassTooBig = 206,     // "Print data made by Multi-Pass Printing may be too big ..." (shown without a code)
};

// The engine's word at the end of a page that a layer of the print data,
// written whole, grew beyond what the printer may take: shown as message
// 206, the job goes on.
inline constexpr std::int32_t kPrintDataMayBeTooBig = -499;

// The message of a negative code.
ErrorMessageId MessageForCode(std::int32_t code);

// The language of the messages, from the tools' setup language (1033 when
// it is not set or not one of the plug-in's languages).
unsigned ReportLanguage();

// The text shown for message `id` and `code` (no code appended when 0):
// the string in `language`, or in English when that language lacks it, with
// "(code)" appended when it fits the 200-character message. Empty when the
// string exists in neither.
std::u16string ErrorMessageText(ErrorMessageId id, unsigned language, std::int32_t code);

// Shows message `id` with `code`; 0, or the string loader's code when the
// text was found in neither language (nothing is shown then).
int ShowErrorMessage(ErrorMessageId id, unsigned language, std::int32_t code);

// Reports a code of the job flow: nothing for 0 or more.
void VLLog(std::int32_t code);

// The system is version 6 or later: messages go to the job companion.
bool IsWindows6OrLater();

}  // namespace render
