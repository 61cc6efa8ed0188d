// Reading the driver's set-up information file within fixed limits.
#include "setup_information.h"

#include <map>

#include "platform/files/windows_path.h"

namespace platform::printui {
namespace {

// Reads a driver's set-up information text and returns the files it names. Parse cuts the text
// into sections of entries, and FindDriverSetup then follows names from one section to the next:
// architecture, model, files to copy. Both stop at the first problem and give a reason, which a
// caller may decline by passing null. A file name is handed out only after it has passed the
// plain-name test, and the driver's own files must also appear in the copy list.
struct Entry {
  std::string key;  // empty for a bare value
  std::string value;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Removes blanks and tabs only; Parse takes off the carriage return itself.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A key or value: its quotes removed when it is quoted as a whole.
std::string Unquote(std::string_view s) {
  s = Trim(s);
  // The size test keeps a single quote character from serving as both ends. One pair is removed,
  // and blanks inside it stay.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// The line without its comment; nothing for an unclosed quote.
std::optional<std::string_view> StripComment(std::string_view line) {
  // A ';' between quotes is text: in key="a;b" ;note the cut falls at the second ';'.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ';' && !quoted) return line.substr(0, i);
  }
  // Reached only when no comment was cut, so an odd quote inside a comment does not count as
  // unclosed.
  if (quoted) return std::nullopt;
  return line;
}

using Sections = std::map<std::string, std::vector<Entry>>;

// The constant false lets Parse report and return in one statement.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

bool Parse(std::string_view text, Sections& sections, std::string* error) {
  if (text.size() > kMaxSetupInformationBytes) return Fail(error, "the file is larger than 64 KiB");
  // Points into the map; std::map leaves its elements in place when others are added, so the
  // pointer stays valid.
  std::vector<Entry>* current = nullptr;
  std::size_t entries = 0;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    // Without a final newline `end` is npos, and substr then takes the rest of the text.
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // Measured without the line ending but with any comment.
    if (line.size() > kMaxSetupLineBytes) return Fail(error, where + "longer than 1024 bytes");
    // Runs before the comment is cut, so control characters are refused there too. The cast keeps
    // bytes from 0x80 up from comparing as negative where char is signed.
    for (char c : line)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return Fail(error, where + "a control character");
    const auto content = StripComment(line);
    if (!content) return Fail(error, where + "a double quote is not closed");
    const std::string_view body = Trim(*content);
    if (body.empty()) continue;
    if (body.front() == '[') {
      if (body.back() != ']' || body.size() < 3) return Fail(error, where + "a section name is not closed by ']'");
      // A section that appears again continues the earlier one, since its entries are appended.
      current = &sections[Lower(Trim(body.substr(1, body.size() - 2)))];
      continue;
    }
    if (!current) return Fail(error, where + "an entry before the first section");
    // Counted over the whole file, not per section: entry 2048 is accepted and the next one
    // refused.
    if (++entries > kMaxSetupEntries) return Fail(error, "more than 2048 entries");
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) current->push_back({"", Unquote(body)});
    else current->push_back({Unquote(body.substr(0, equals)), Unquote(body.substr(equals + 1))});
  }
  return true;
}

const std::vector<Entry>* Section(const Sections& sections, std::string_view name) {
  const auto it = sections.find(Lower(name));
  return it == sections.end() ? nullptr : &it->second;
}

// The first matching key wins. Bare values are passed over, so a listed file name cannot be taken
// for a key.
const std::string* Value(const std::vector<Entry>& section, std::string_view key) {
  for (const Entry& e : section)
    if (!e.key.empty() && EqualsIgnoreCase(e.key, key)) return &e.value;
  return nullptr;
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  return true;
}

std::optional<DriverSetup> FindDriverSetup(std::string_view text, std::string_view model,
                                           std::string_view architecture, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<DriverSetup> {
    Fail(error, std::move(why));
    return std::nullopt;
  };
  Sections sections;
  // Parse has already set the reason.
  if (!Parse(text, sections, error)) return std::nullopt;
  const std::string modelsName = "Models." + std::string(architecture);
  const std::vector<Entry>* models = Section(sections, modelsName);
  if (!models) return fail("no section [" + modelsName + "]");
  // With MODEL=ABC in the architecture's section, the value ABC is the name of the section to read
  // next.
  const std::string* modelSection = Value(*models, model);
  if (!modelSection) return fail("the model \"" + std::string(model) + "\" is not listed");
  const std::vector<Entry>* driver = Section(sections, *modelSection);
  if (!driver) return fail("no section [" + *modelSection + "]");

  DriverSetup setup;
  struct Named {
    const char* key;
    std::string* out;
    bool required;
  };
  const Named named[] = {{"DriverFile", &setup.driverFile, true},
                         {"ConfigFile", &setup.configFile, false},
                         {"DataFile", &setup.dataFile, true}};
  for (const Named& n : named) {
    const std::string* v = Value(*driver, n.key);
    // Only ConfigFile may be absent; when present, its name is tested like the others.
    if (!v && !n.required) continue;
    if (!v || !IsPlainFileName(*v)) return fail(std::string(n.key) + " is missing or not a plain file name");
    *n.out = *v;
  }
  const std::string* copyName = Value(*driver, "CopyFiles");
  const std::vector<Entry>* copy = copyName ? Section(sections, *copyName) : nullptr;
  if (!copy) return fail("no section of the files to copy");
  // The section may hold bare names only, so a key=value line is refused.
  for (const Entry& e : *copy) {
    if (!e.key.empty() || !IsPlainFileName(e.value))
      return fail("\"" + e.value + "\" among the files to copy is not a plain file name");
    // Tested before the push, so 256 files are accepted and the 257th is refused.
    if (setup.copyFiles.size() == kMaxDriverFiles) return fail("more than 256 files to copy");
    setup.copyFiles.push_back(e.value);
  }
  // Keeps the driver from being registered with a file that the installer was never told to copy.
  for (const std::string* file : {&setup.driverFile, &setup.configFile, &setup.dataFile}) {
    if (file->empty()) continue;
    bool listed = false;
    for (const std::string& f : setup.copyFiles) listed |= EqualsIgnoreCase(f, *file);
    if (!listed) return fail(*file + " is not among the files to copy");
  }
  return setup;
}

}  // namespace platform::printui
