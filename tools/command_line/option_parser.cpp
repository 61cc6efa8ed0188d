// Reading a tool's options: help, option words, values and their checks.
#include "option_parser.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/files/system_root.h"

namespace cli {
namespace {

// Turns a command line into callbacks, operands and an exit code. Options are declared first, into
// one table; the span form of Parse then walks the words, looks each option up there and runs its
// callback as it is met, so targets may already be changed when an error is returned. The first
// mistake is kept and reported after the walk, once no help word can still turn up. ParseOne and
// ParseCommand are thin layers on that walk, and the number readers serve the callbacks.
bool IsHelpWord(std::string_view word) { return word == "--help" || word == "-h"; }

std::vector<std::string> Spellings(std::string_view names) {
  std::vector<std::string> out;
  while (!names.empty()) {
    const std::size_t bar = names.find('|');
    out.emplace_back(names.substr(0, bar));
    // Without a bar the rest of the text is the last name. A bar at the very end adds no empty
    // name, because the loop stops on empty text.
    names.remove_prefix(bar == std::string_view::npos ? names.size() : bar + 1);
  }
  return out;
}

}  // namespace

OptionParser::OptionParser(const char* tool, const char* help, int usageCode)
    : tool_(tool), help_(help), usageCode_(usageCode),
      unknown_([](const std::string& option) { return "unknown option " + Quoted(option); }) {}

void OptionParser::Flag(std::string_view names, std::function<void()> seen) {
  options_.push_back(Option{Spellings(names), false, {}, std::move(seen), nullptr});
}

void OptionParser::Flag(std::string_view names, bool& target) {
  // The callback keeps a reference, so the target must live as long as the parser can still read a
  // line.
  Flag(names, [&target] { target = true; });
}

void OptionParser::Value(std::string_view names, std::string missing, Take take) {
  options_.push_back(Option{Spellings(names), true, std::move(missing), nullptr, std::move(take)});
}

void OptionParser::OnUnknownOption(std::function<std::string(const std::string&)> message) {
  unknown_ = std::move(message);
}

const OptionParser::Option* OptionParser::Find(std::string_view word) const {
  // When two options share a spelling, the one declared first is found.
  for (const Option& option : options_)
    for (const std::string& name : option.names)
      if (name == word) return &option;
  return nullptr;
}

std::optional<int> OptionParser::Parse(std::span<const std::string> args, std::vector<std::string>& operands,
                                       std::vector<std::string>* rest) const {
  std::string error;  // the first mistake; the words after it are still read for help
  bool help = false, ended = false;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (ended || !IsOptionWord(word)) {
      // Leaves i on the command itself, which the code after the loop relies on.
      if (stopAtOperand_) break;
      operands.push_back(word);
    } else if (word == "--") {
      ended = true;
    } else if (IsHelpWord(word)) {
      help = true;
    } else if (const Option* option = Find(word)) {
      if (!option->takesValue) {
        option->seen();
      } else if (i + 1 >= args.size()) {
        if (error.empty()) error = option->missing.empty() ? word + " needs a value" : option->missing;
      } else {
        // The next word is taken whatever it looks like, so "--name -h" stores "-h" and asks for
        // no help. The callback runs even after an earlier mistake; only its message is then
        // dropped.
        std::string why = option->take(args[++i]);
        if (error.empty()) error = std::move(why);
      }
    } else if (error.empty()) {
      error = unknown_(word);
    }
  }
  // The words left to a command: help among them still comes first.
  for (std::size_t j = i; j < args.size() && args[j] != "--"; ++j) help = help || IsHelpWord(args[j]);
  if (help) return PrintHelp(help_);
  if (!error.empty()) return Error(error);
  // Words are left over only when reading stopped at an operand; otherwise `rest` keeps what it
  // held.
  if (rest && i < args.size()) {
    // The command, then its words; after "--" they stay operands.
    rest->assign({args[i]});
    // For "-- -cmd --fast" this gives "-cmd", "--", "--fast".
    if (ended) rest->push_back("--");
    rest->insert(rest->end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  }
  return std::nullopt;
}

std::optional<int> OptionParser::Parse(int argc, char** argv, std::vector<std::string>& operands,
                                       std::vector<std::string>* rest) const {
  // With argc 0 the range is empty, instead of starting past the end of argv.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  return Parse(args, operands, rest);
}

std::optional<int> OptionParser::ParseOne(int argc, char** argv, const char* operand, std::string& value) const {
  std::vector<std::string> operands;
  if (const auto code = Parse(argc, argv, operands)) return code;
  if (const std::string why = OneOperandError(operand, operands); !why.empty()) return Error(why);
  value = operands[0];
  return std::nullopt;
}

std::optional<int> OptionParser::ParseCommand(int argc, char** argv, std::vector<std::string>& words) {
  // The setting stays on the parser for later calls, which is why this method is not const.
  StopAtFirstOperand();
  std::vector<std::string> none;
  if (const auto code = Parse(argc, argv, none, &words)) return code;
  // Parse leaves `words` alone when there is no command, so the caller must pass it in empty.
  if (words.empty()) return Error("no command given");
  return std::nullopt;
}

void RootOption(OptionParser& line, std::optional<std::string>& root) {
  line.Value("--root", "--root needs a folder", [&root](const std::string& v) {
    if (v.empty()) return std::string("--root needs a folder");
    root = v;
    return std::string();
  });
}

std::optional<int> UseRoot(const char* tool, const std::optional<std::string>& root) {
  if (root) {
    platform::SetSystemRoot(*root);
    // Libraries with a platform of their own find the root in the environment.
    setenv(platform::kSystemRootVariable, platform::SystemRoot().c_str(), 1);
  }
  const std::string problem = platform::SystemRootProblem();
  if (problem.empty()) return std::nullopt;
  std::fprintf(stderr, "%s: %s\n", tool, problem.c_str());
  return 1;
}

bool IsOptionWord(std::string_view word) {
  if (word.size() < 2 || word[0] != '-') return false;
  // Only the character after the dash counts: "-5x" is an operand, while "-.5" is an option word.
  return !(word[1] >= '0' && word[1] <= '9');
}

std::optional<long> IntegerIn(std::string_view text, long low, long high) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  // strtol would also accept leading spaces and a '+', so the characters are checked before it
  // runs.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const std::string s(text);
  // strtol sets errno on overflow but does not clear it on success, so an old error would reject a
  // good number.
  errno = 0;
  const long v = std::strtol(s.c_str(), nullptr, 10);
  if (errno != 0 || v < low || v > high) return std::nullopt;
  return v;
}

std::optional<double> Number(std::string_view text) {
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // Empty text needs its own test, since strtod then stops at the terminator as if all was read.
  // "inf" parses without an error, so finiteness is tested too.
  if (s.empty() || *end != 0 || errno != 0 || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::vector<long>> IntegerList(std::string_view text, std::size_t fewest, std::size_t most, long low,
                                             long high) {
  std::vector<long> out;
  for (;;) {
    const std::size_t comma = text.find(',');
    const auto n = IntegerIn(text.substr(0, comma), low, high);
    if (!n || out.size() == most) return std::nullopt;
    out.push_back(*n);
    // The loop ends on a missing comma, not on empty text: "1,2,3," leaves an empty last entry,
    // which IntegerIn refuses.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (out.size() < fewest) return std::nullopt;
  return out;
}

}  // namespace cli
