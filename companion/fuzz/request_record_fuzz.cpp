// libFuzzer target: any request file as the companion reads it: the record
// (or its refusal), the message and the seven hand-over texts, and the
// name rule and the ".vlp" extension applied to the texts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "companion/print_file_name.h"
#include "companion/request_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto record = companion::RecordFromBytes(std::span(data, size));
  if (!record) return 0;
  const std::string message = companion::MessageText(*record);
  if (message.size() > sizeof record->text) __builtin_trap();
  const companion::HandOverTexts texts = companion::SplitHandOverTexts(*record);
  std::size_t total = 0;
  for (const std::string* t : {&texts.spoolFilePath, &texts.documentName, &texts.textViewerMissing,
                               &texts.textCopyFailed, &texts.textDeleteFailed, &texts.textSaveDialogFailed,
                               &texts.textFileNameWarning}) {
    total += t->size();
    const int code = companion::CheckPrintFileName(*t);
    if (code > 0 || code < companion::kNameHasForbiddenChar) __builtin_trap();
    const std::u16string wide(t->begin(), t->end());
    const std::u16string normalized = companion::NormalizeVlpExtension(wide);
    if (normalized.size() > 260 && normalized.size() > wide.size() + 4) __builtin_trap();
  }
  if (total > sizeof record->text) __builtin_trap();
  return 0;
}
