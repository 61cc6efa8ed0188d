// px-reg: reads and sets registry values of a system root, as an installer would.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "escaped_text.h"
#include "option_parser.h"
#include "platform/files/system_root.h"
#include "platform/machine/machine_facts.h"
#include "platform/machine/setup_language.h"
#include "platform/modules/string_tables.h"
#include "platform/registry/registry.h"
#include "platform/text/text_encoding.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryStatus;
using platform::RegistryType;
using platform::RegistryValue;

// Reads or changes one registry key or value, or the machine's language, from a single command
// line. The command line is checked first and completely: command, operand count, hive and, for
// set, the data, each mistake ending in exit code 64. Only then does cli::UseRoot settle the
// system root, and the registry calls follow it, so a wrong command line never gets as far as the
// root. Registry statuses become exit codes in Fail, and values become text in ValueText, which
// get and list share.
constexpr int kUsageError = 64;

constexpr const char* kHelp =
    "usage: px-reg [--root DIR] [--32] COMMAND HIVE KEY [NAME [TYPE DATA]]\n"
    "       px-reg [--root DIR] language [LANGUAGE]\n"
    "Reads and sets registry values of a system root, as an installer would.\n"
    "\n"
    "  get HIVE KEY NAME              print a value (NAME \"\" is the default value)\n"
    "  set HIVE KEY NAME TYPE DATA    set a value; TYPE: dword (decimal or 0x hex),\n"
    "                                 text (UTF-8), binary (hex bytes: \"01 ff\" or \"01,ff\")\n"
    "  delete HIVE KEY [NAME]         delete a value, or the key with its subkeys\n"
    "  list HIVE KEY                  list subkeys as [NAME] and values as NAME = VALUE\n"
    "                                 (@ the default value); a name or text with a control\n"
    "                                 character, quote, backslash, '=', '[', ']', '@' alone\n"
    "                                 or blanks at its ends is quoted with C escapes (\\n)\n"
    "  HIVE: HKLM, HKCU or HKCR (or HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER,\n"
    "        HKEY_CLASSES_ROOT)\n"
    "  language LANGUAGE              make the machine a system of LANGUAGE, as one\n"
    "                                 set up in it has it: its user-interface language\n"
    "                                 (the tool sets' SetupLangID, which the system's own\n"
    "                                 texts speak too) and its ANSI code page (932 for\n"
    "                                 Japanese, 1252 for the others); LANGUAGE: 1031\n"
    "                                 German, 1033 English, 1034 Spanish, 1036 French,\n"
    "                                 1040 Italian, 1041 Japanese\n"
    "  language                       print the machine's language and code page\n"
    "\n"
    "  --root DIR   the system root (default: $PX315_SYSTEM_ROOT, else\n"
    "               ~/.local/share/px315/root)\n"
    "  --32         the 32-bit view of the registry\n"
    "  --           ends the options, for a NAME or DATA that starts with '-'\n"
    "  --help       this text\n"
    "\n"
    "example: px-reg set HKLM \"SOFTWARE\\Quorvex\\PX-315 Tools\" SetupLangID dword 1031\n"
    "         px-reg language 1041\n"
    "\n"
    "exit status: 0 done; 1 the registry could not be read or written; 2 the key\n"
    "or value does not exist; 64 the command line is wrong\n";

// Hands back the exit code, so a check can print its message and leave in one return statement.
int UsageError(const std::string& what) { return cli::UsageError("px-reg", what, kUsageError); }

using cli::Quoted;

// Matches exactly, in upper case: "hklm" gives nothing, which main reports as an unknown hive.
std::optional<RegistryRoot> ParseHive(std::string_view s) {
  if (s == "HKLM" || s == "HKEY_LOCAL_MACHINE") return RegistryRoot::LocalMachine;
  if (s == "HKCU" || s == "HKEY_CURRENT_USER") return RegistryRoot::CurrentUser;
  if (s == "HKCR" || s == "HKEY_CLASSES_ROOT") return RegistryRoot::ClassesRoot;
  return std::nullopt;
}

// The value of `data` as `type`, or a message that names what is wrong.
std::optional<RegistryValue> ParseValue(std::string_view type, const std::string& data, std::string& error) {
  if (type == "dword") {
    char* end = nullptr;
    // strtoull reports overflow through errno but does not clear it on success, so a stale value
    // would refuse good input.
    errno = 0;
    // Base 0 lets the prefix choose the base: 1031 and 0x407 give the same number.
    const unsigned long long n = std::strtoull(data.c_str(), &end, 0);
    // Empty data needs its own test, because strtoull reads it as 0 with nothing left over. The
    // minus test is needed because strtoull negates in unsigned arithmetic:
    // "-18446744073709551615" would come back as 1 and pass the range check.
    if (!data.empty() && data[0] != '-' && !*end && !errno && n <= 0xFFFFFFFFull)
      return RegistryValue::FromDword(static_cast<std::uint32_t>(n));
    error = "dword value " + Quoted(data) + " is not a number 0..4294967295 (decimal or 0x hex)";
    return std::nullopt;
  }
  if (type == "text") {
    if (auto wide = platform::Utf8ToUtf16(data)) return RegistryValue::FromText(*wide);
    error = "text value is not valid UTF-8";
    return std::nullopt;
  }
  if (type == "binary") {
    std::string hex;
    // Separators are dropped wherever they stand, so "01 ff", "01,ff" and "01ff" all give the
    // bytes 01 and ff. Empty data is valid and gives a binary value of no bytes.
    for (char c : data)
      if (c != ' ' && c != ',') hex += c;
    std::vector<std::uint8_t> bytes;
    bool valid = hex.size() % 2 == 0;
    for (std::size_t i = 0; valid && i < hex.size(); i += 2) {
      // Both digits are checked before std::stoul sees them, since it would throw on "g0" and
      // quietly read "0g" as 0. The casts keep bytes above 0x7F from reaching isxdigit as negative
      // numbers, which is undefined.
      valid = std::isxdigit(static_cast<unsigned char>(hex[i])) && std::isxdigit(static_cast<unsigned char>(hex[i + 1]));
      if (valid) bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    if (valid) return RegistryValue::FromBinary(bytes);
    error = "binary value " + Quoted(data) + " is not hex bytes such as \"01 ff\" or \"01,ff\"";
    return std::nullopt;
  }
  error = "unknown type " + Quoted(type) + " (dword, text or binary)";
  return std::nullopt;
}

// `s` as it stands when it reads unmistakably in a listing, else quoted
// with C escapes.
std::string ListedText(std::string_view s) {
  // An empty text must be quoted to be visible at all, and a bare @ is the listing's mark for the
  // default value. The empty test comes first because front() and back() need at least one
  // character.
  bool plain = !s.empty() && s != "@" && s.front() != ' ' && s.back() != ' ';
  for (const char c : s) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as plain, so UTF-8 letters are not a reason for quoting.
    plain = plain && byte >= 0x20 && byte != 0x7F && c != '"' && c != '\\' && c != '=' && c != '[' && c != ']';
  }
  return plain ? std::string(s) : Quoted(cli::EscapedText(s, true));
}

// Chooses the form by type, with the hex dump at the end as the fallback, which also takes a dword
// whose data is not exactly 4 bytes. `listed` affects text only: it quotes what could be misread
// in a listing, while get prints the text raw.
std::string ValueText(const RegistryValue& v, bool listed) {
  if (v.type == RegistryType::Dword && v.data.size() == 4) {
    // Data is little-endian: 07 04 00 00 gives 1031. The top byte is made unsigned before its
    // shift, because 0x80 or more shifted by 24 does not fit a signed int.
    const std::uint32_t n = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<std::uint32_t>(v.data[3]) << 24);
    char text[40];
    std::snprintf(text, sizeof text, "dword %u (0x%08x)", n, n);
    return text;
  }
  if (v.type == RegistryType::Text || v.type == RegistryType::ExpandText) {
    std::u16string wide;
    // Takes whole 16-bit units up to the first zero, so data without a terminator ends at its last
    // full unit and an odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < v.data.size(); i += 2) {
      const char16_t c = static_cast<char16_t>(v.data[i] | (v.data[i + 1] << 8));
      if (!c) break;
      wide.push_back(c);
    }
    const std::optional<std::string> text = platform::Utf16ToUtf8(wide);
    // Text that cannot be converted, such as one with half a surrogate pair, still gives a
    // printable line instead of failing the command.
    if (!text) return "text (not valid UTF-16)";
    return "text " + (listed ? ListedText(*text) : *text);
  }
  std::string text = "type " + std::to_string(static_cast<unsigned>(v.type)) + ":";
  for (std::uint8_t b : v.data) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x", b);
    text += hex;
  }
  return text;
}

// Writes to stderr only, so a script that captures stdout never takes the message for a value.
int Fail(const std::string& subject, RegistryStatus s) {
  std::fprintf(stderr, "px-reg: %s: %s\n", subject.c_str(), platform::RegistryStatusName(s));
  return s == RegistryStatus::KeyMissing || s == RegistryStatus::ValueMissing ? 2 : 1;
}

// The machine's languages, as "SetupLangID" names them.
struct MachineLanguage {
  // Compared as text with the operand, so "01031" does not match.
  std::string_view setupLangId;
  // What the platform calls take and return. It need not equal the number in setupLangId: a
  // machine set up with 1034 reports 3082.
  std::uint16_t language;
  const char* name;
};
// Searched both ways: by setupLangId to set a language, by language to name the current one. The
// numbers are repeated in kHelp and in the unknown-language message, so a new row means changing
// those too.
constexpr MachineLanguage kMachineLanguages[] = {
    {"1031", platform::kLanguageGerman, "German"},   {"1033", platform::kLanguageEnglish, "English"},
    {"1034", platform::kLanguageSpanish, "Spanish"}, {"1036", platform::kLanguageFrench, "French"},
    {"1040", platform::kLanguageItalian, "Italian"}, {"1041", platform::kLanguageJapanese, "Japanese"},
};

// `language`: the machine's language and code page, or with a LANGUAGE
// operand the machine made a system of it.
int LanguageCommand(const std::vector<std::string>& args, const std::optional<std::string>& systemRoot) {
  // Stays null without an operand, and then the command only reads and prints.
  const MachineLanguage* chosen = nullptr;
  // args[0] is the word "language" itself, so two entries mean one operand.
  if (args.size() > 2) return UsageError("language takes [LANGUAGE]");
  if (args.size() == 2) {
    for (const MachineLanguage& l : kMachineLanguages)
      if (args[1] == l.setupLangId) chosen = &l;
    if (!chosen)
      return UsageError("unknown language " + Quoted(args[1]) +
                        " (1031, 1033, 1034, 1036, 1040 or 1041)");
  }
  if (const auto code = cli::UseRoot("px-reg", systemRoot)) return *code;
  if (chosen && !platform::SetMachineLanguage(chosen->language)) {
    std::fputs("px-reg: the machine's language could not be written into the registry\n", stderr);
    return 1;
  }
  // Read back rather than taken from `chosen`, so both forms of the command print what the
  // platform reports.
  const std::uint16_t language = platform::ReadSystemUiLanguage();
  const char* name = "English";
  for (const MachineLanguage& l : kMachineLanguages)
    if (l.language == language) name = l.name;
  std::printf("language %u (%s), ANSI code page %u\n", language, name, platform::AnsiCodePage());
  return 0;
}

struct Command {
  const char* name;
  // Both bounds are inclusive; main checks them before it indexes into the arguments.
  std::size_t fewest, most;  // arguments after the command
  const char* operands;
};
constexpr Command kCommands[] = {
    {"get", 3, 3, "HIVE KEY NAME"},
    {"set", 5, 5, "HIVE KEY NAME TYPE DATA"},
    {"delete", 2, 3, "HIVE KEY [NAME]"},
    {"list", 2, 2, "HIVE KEY"},
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> systemRoot;
  auto view = platform::RegistryView::Native;
  cli::OptionParser line("px-reg", kHelp, kUsageError);
  // Reaches the registry calls made in main; LanguageCommand is not given the view.
  line.Flag("--32", [&view] { view = platform::RegistryView::Bits32; });
  cli::RootOption(line, systemRoot);
  std::vector<std::string> args;
  // A returned code is not always an error: --help also ends here, with 0.
  if (const auto code = line.Parse(argc, argv, args)) return *code;
  if (args.empty()) return UsageError("no command given (get, set, delete, list or language)");
  // Taken before the table lookup because its operand is a language, not a hive and a key.
  if (args[0] == "language") return LanguageCommand(args, systemRoot);
  const Command* command = nullptr;
  for (const Command& c : kCommands)
    if (args[0] == c.name) command = &c;
  if (!command) return UsageError("unknown command " + Quoted(args[0]) + " (get, set, delete, list or language)");
  // Once the count fits, args[1] is the hive, args[2] the key, args[3] the name, args[4] the type
  // and args[5] the data, as far as the command takes them.
  const std::size_t operands = args.size() - 1;
  if (operands < command->fewest || operands > command->most)
    return UsageError(std::string(command->name) + " takes " + command->operands);
  const std::optional<RegistryRoot> hive = ParseHive(args[1]);
  if (!hive) return UsageError("unknown hive " + Quoted(args[1]) + " (HKLM, HKCU or HKCR)");
  std::optional<RegistryValue> value;
  if (args[0] == "set") {
    std::string error;
    value = ParseValue(args[4], args[5], error);
    if (!value) return UsageError(error);
  }
  if (const auto code = cli::UseRoot("px-reg", systemRoot)) return *code;

  const std::string& key = args[2];
  // Names the target in error messages, with the hive spelled as the user typed it.
  const std::string subject = args[1] + "\\" + key + (args.size() > 3 ? "\\" + args[3] : std::string());
  if (args[0] == "get") {
    RegistryValue v;
    const RegistryStatus s = platform::QueryRegistryValue(*hive, key, args[3], v, view);
    if (s != RegistryStatus::Ok) return Fail(subject, s);
    std::printf("%s\n", ValueText(v, false).c_str());
    return 0;
  }
  if (args[0] == "set") {
    const RegistryStatus s = platform::SetRegistryValue(*hive, key, args[3], *value, view);
    return s == RegistryStatus::Ok ? 0 : Fail(subject, s);
  }
  if (args[0] == "delete") {
    // Counts arguments instead of testing for an empty name: delete with NAME "" goes to the
    // default value, and only a NAME left out deletes the whole key.
    const RegistryStatus s = args.size() == 4 ? platform::DeleteRegistryValue(*hive, key, args[3], view)
                                              : platform::DeleteRegistryKey(*hive, key, view);
    return s == RegistryStatus::Ok ? 0 : Fail(subject, s);
  }
  std::vector<std::string> subkeys, names;
  // Both lists are fetched before anything is printed, so a failure leaves no half listing on
  // stdout.
  RegistryStatus s = platform::ListRegistrySubkeys(*hive, key, subkeys, view);
  if (s == RegistryStatus::Ok) s = platform::ListRegistryValues(*hive, key, names, view);
  if (s != RegistryStatus::Ok) return Fail(subject, s);
  for (const auto& k : subkeys) std::printf("[%s]\n", ListedText(k).c_str());
  for (const auto& n : names) {
    RegistryValue v;
    // A value that was listed but cannot be queried is left out, and the listing still ends with
    // 0.
    if (platform::QueryRegistryValue(*hive, key, n, v, view) != RegistryStatus::Ok) continue;
    // The default value has an empty name and shows as a bare @; a value really named "@" comes
    // out of ListedText in quotes, so the two stay apart.
    std::printf("%s = %s\n", n.empty() ? "@" : ListedText(n).c_str(), ValueText(v, true).c_str());
  }
  return 0;
}
