// The toolkit's own texts (the buttons, labels and titles of its common
// dialogs) in the system's user-interface language.
#pragma once

#include <cstdint>
#include <string>

namespace platform::ui::wx {

// While it lives, the toolkit speaks `language` (a language of
// string_tables.h): the toolkit's and GTK's message catalogs of that language
// are used. The process's message language and catalogs are put back as they
// were when it ends, so that nothing else of the process changes its words.
class ToolkitLanguage {
 public:
  explicit ToolkitLanguage(std::uint16_t language);
  ~ToolkitLanguage();
  ToolkitLanguage(const ToolkitLanguage&) = delete;
  ToolkitLanguage& operator=(const ToolkitLanguage&) = delete;

 private:
  bool hadLanguage_ = false;
  std::string language_;  // LANGUAGE as it was
  std::string messages_;  // the LC_MESSAGES locale as it was
};

}  // namespace platform::ui::wx
