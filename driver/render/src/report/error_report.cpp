// Codes to messages, the message language, and where a message is shown.
#include "report/error_report.h"

#include <array>
#include <cstdio>

#include "driver_common/debug_print.h"
#include "driver_common/lang_string.h"
#include "platform/machine/machine_facts.h"
#include "platform/registry/registry.h"
#include "platform/modules/string_tables.h"
#include "platform/ui/message_box.h"
#include "report/companion_channel.h"

namespace render {
namespace {

// Turns a negative job or engine code into a message for the user. VLLog picks the language from
// the registry, maps the code through the range table, loads the text from the string tables with
// English as fallback, and passes it to Show, which chooses between the companion and a message
// box by system version. Nothing is kept between calls, so each report reads the language again.
// On the companion route the caller is held until the exchange ends or times out.
constexpr const char* kModuleName = "K315Uni.dll";
constexpr std::size_t kMessageChars = 200;  // the message with its code and NUL
// Leaves room for a code of up to four characters in its brackets: 193 plus the six of (-712) is
// 199, and the NUL makes 200.
constexpr std::size_t kMaxTextWithCode = 193;
constexpr const char* kToolsKey = "SOFTWARE\\Quorvex\\PX-315 Tools";

struct CodeRange {
  std::int32_t low, high;
  ErrorMessageId message;
};

// Every code not listed is an internal error.
constexpr CodeRange kCodeMessages[] = {
    {-712, -712, ErrorMessageId::DriverFilesMissing}, {-522, -521, ErrorMessageId::DriverFilesMissing},
    {-503, -501, ErrorMessageId::DriverFilesMissing}, {-104, -102, ErrorMessageId::DriverFilesMissing},
    {-86, -84, ErrorMessageId::DriverFilesMissing},   {-71, -71, ErrorMessageId::DriverFilesMissing},
    {-65, -63, ErrorMessageId::DriverFilesMissing},   {-25, -25, ErrorMessageId::DriverFilesMissing},
    {-5, -5, ErrorMessageId::DriverFilesMissing},
    {-492, -492, ErrorMessageId::FileOpenFailed},     {-4, -4, ErrorMessageId::FileOpenFailed},
    {-422, -422, ErrorMessageId::PlatenSizeError},
    {-493, -493, ErrorMessageId::PrinterDisconnected}, {-488, -488, ErrorMessageId::PrinterDisconnected},
    {-484, -484, ErrorMessageId::PrinterDisconnected}, {-482, -482, ErrorMessageId::PrinterDisconnected},
    {-480, -470, ErrorMessageId::PrinterDisconnected}, {-462, -462, ErrorMessageId::PrinterDisconnected},
    {-457, -457, ErrorMessageId::PrinterDisconnected}, {-452, -451, ErrorMessageId::PrinterDisconnected},
    {-444, -444, ErrorMessageId::PrinterDisconnected}, {-440, -440, ErrorMessageId::PrinterDisconnected},
    {-437, -437, ErrorMessageId::PrinterDisconnected}, {-429, -427, ErrorMessageId::PrinterDisconnected},
    {-423, -423, ErrorMessageId::PrinterDisconnected}, {-421, -421, ErrorMessageId::PrinterDisconnected},
    {-419, -419, ErrorMessageId::PrinterDisconnected}, {-416, -415, ErrorMessageId::PrinterDisconnected},
    {-412, -412, ErrorMessageId::PrinterDisconnected}, {-410, -410, ErrorMessageId::PrinterDisconnected},
    {-401, -401, ErrorMessageId::SpoolerError},
    {kPrintDataMayBeTooBig, kPrintDataMayBeTooBig, ErrorMessageId::MultiPassTooBig},
};

// The setup language's short and full forms.
constexpr std::pair<std::uint32_t, unsigned> kSetupLanguages[] = {
    {7, platform::kLanguageGerman},    {1031, platform::kLanguageGerman},   {10, platform::kLanguageSpanish},
    {1034, platform::kLanguageSpanish}, {12, platform::kLanguageFrench},    {1036, platform::kLanguageFrench},
    {16, platform::kLanguageItalian},   {1040, platform::kLanguageItalian}, {17, platform::kLanguageJapanese},
    {1041, platform::kLanguageJapanese},
};

// The string in `language`, else in English; empty with the loader's code.
std::u16string LoadMessage(ErrorMessageId id, unsigned language, int* code) {
  std::array<char16_t, kMessageChars> buffer{};
  *code = driver::LoadLangString(kModuleName, static_cast<std::uint32_t>(id), buffer.data(), buffer.size(), language);
  // The second load overwrites the first one's code, so the caller sees a failure only when
  // English failed too.
  if (*code != 0 && language != platform::kLanguageEnglish)
    *code = driver::LoadLangString(kModuleName, static_cast<std::uint32_t>(id), buffer.data(), buffer.size(),
                                   platform::kLanguageEnglish);
  return *code == 0 ? std::u16string(buffer.data()) : std::u16string();
}

void Show(const std::u16string& text) {
  if (IsWindows6OrLater()) {
    // Waits, bounded, for the user to close the message; the result is not used, so the caller
    // cannot tell whether the text was seen.
    SendToCompanion(text);
    return;
  }
  namespace ui = platform::ui;
  ui::MessageBox(ui::Hwnd{}, text, u"PX-315", ui::MB_OK | ui::MB_SYSTEMMODAL | ui::MB_ICONERROR);
}

}  // namespace

// The first range that holds the code wins, both bounds included: -502 falls within -503 to -501
// and gives DriverFilesMissing.
ErrorMessageId MessageForCode(std::int32_t code) {
  for (const CodeRange& r : kCodeMessages)
    if (code >= r.low && code <= r.high) return r.message;
  return ErrorMessageId::InternalError;
}

// A missing or unreadable value, or a language not in the table, ends in English. Short and full
// forms lead to the same language: 7 and 1031 both give German.
unsigned ReportLanguage() {
  std::uint32_t setup = 0;
  if (platform::QueryRegistryDword(platform::RegistryRoot::LocalMachine, kToolsKey, "SetupLangID", setup,
                                   platform::RegistryView::Bits32) != platform::RegistryStatus::Ok)
    return platform::kLanguageEnglish;
  for (const auto& [value, language] : kSetupLanguages)
    if (value == setup) return language;
  return platform::kLanguageEnglish;
}

std::u16string ErrorMessageText(ErrorMessageId id, unsigned language, std::int32_t code) {
  int loaded = 0;
  std::u16string text = LoadMessage(id, language, &loaded);
  if (text.empty() || code == 0) return text;
  // The longest code, (-2147483648), takes 13 characters and the NUL, so snprintf never cuts it.
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "(%d)", code);
  // Short texts get the code, and only when the whole of it fits the message.
  if (n > 0 && text.size() <= kMaxTextWithCode && text.size() + static_cast<std::size_t>(n) < kMessageChars)
    text.append(digits, digits + n);
  return text;
}

// The first load only tests that the string exists; when neither language has it, the loader's
// code is returned and nothing is shown. ErrorMessageText then loads it again.
int ShowErrorMessage(ErrorMessageId id, unsigned language, std::int32_t code) {
  int loaded = 0;
  LoadMessage(id, language, &loaded);
  if (loaded != 0) return loaded;
  Show(ErrorMessageText(id, language, code));
  return 0;
}

void VLLog(std::int32_t code) {
  const unsigned language = ReportLanguage();
  if (code >= 0) return;
  driver::DebugPrint("KQVLUNI: VLLog: Error code=%d\n", code);
  const ErrorMessageId id = MessageForCode(code);
  if (id == ErrorMessageId::MultiPassTooBig) {
    // The code 0 keeps the number off this text, since it is a warning about a page that was still
    // written.
    Show(ErrorMessageText(id, language, 0));  // an empty text when it is missing in both languages
    return;
  }
  // The returned loader code is not used: with no string in either language, the debug line above
  // is the only trace.
  ShowErrorMessage(id, language, code);
}

bool IsWindows6OrLater() { return platform::IsSystemVersion6OrLater(); }

}  // namespace render
