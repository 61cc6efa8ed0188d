// The options of a tool's command line, declared once with the check of
// each value: "--help" and "-h" answer with the tool's help on standard
// output, "--" ends the options, and every mistake becomes a usage error
// that names the argument, with the tool's exit code for it.
//
//   cli::OptionParser line("px-tool", kHelp);
//   line.Flag("--strict", strict);
//   line.Value("--plane", "--plane needs a bit-plane number 0..3", [&](const std::string& v) {
//     const auto n = cli::IntegerIn(v, 0, 3);
//     if (!n) return "--plane takes 0..3, not " + cli::Quoted(v);
//     plane = *n;
//     return std::string();
//   });
//   std::vector<std::string> operands;
//   if (const auto code = line.Parse(argc, argv, operands)) return *code;
//
// A word that starts with '-' is an option, except "-" alone and a
// negative number ("-1"); after "--" every word is an operand. Help wins
// over every mistake on the line.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"

namespace cli {

class OptionParser {
 public:
  // Takes an option's value: empty when taken, else the usage error's message.
  using Take = std::function<std::string(const std::string& value)>;

  OptionParser(const char* tool, const char* help, int usageCode = kUsageError);

  // An option without a value; `names` holds its spellings separated by
  // '|' ("--colour-only|--color-only").
  void Flag(std::string_view names, std::function<void()> seen);
  void Flag(std::string_view names, bool& target);
  // An option whose value is the next argument; `missing` is the message
  // when there is none.
  void Value(std::string_view names, std::string missing, Take take);
  // The message of an unknown option (default: unknown option "X").
  void OnUnknownOption(std::function<std::string(const std::string& option)> message);
  // Reading stops at the first operand: it and every word after it are
  // left in `rest` for a command's own options (a command line of the form
  // "tool [options] COMMAND [ARGUMENTS]"); a command after "--" is
  // followed by "--" there, so that its words stay operands.
  void StopAtFirstOperand() { stopAtOperand_ = true; }

  // Reads `args` (without the program's name). Nothing when the line is
  // read; else the exit code after the help (0) or a usage error.
  std::optional<int> Parse(std::span<const std::string> args, std::vector<std::string>& operands,
                           std::vector<std::string>* rest = nullptr) const;
  std::optional<int> Parse(int argc, char** argv, std::vector<std::string>& operands,
                           std::vector<std::string>* rest = nullptr) const;

  // Parse for a command line "tool [options] COMMAND [ARGUMENTS]": reading
  // stops at the command, which `words` starts with, followed by its words
  // (see StopAtFirstOperand); a line without a command is a usage error.
  std::optional<int> ParseCommand(int argc, char** argv, std::vector<std::string>& words);

  // Parse for a command line of one operand, named `operand` in its
  // usage errors ("no FILE given").
  std::optional<int> ParseOne(int argc, char** argv, const char* operand, std::string& value) const;

  // A usage error found after the line was read: "TOOL: MESSAGE" and where
  // help is, on standard error; returns the tool's usage code.
  int Error(const std::string& message) const { return UsageError(tool_, message, usageCode_); }

 private:
  struct Option {
    std::vector<std::string> names;
    bool takesValue = false;
    std::string missing;
    std::function<void()> seen;
    Take take;
  };
  const Option* Find(std::string_view word) const;

  const char* tool_;
  const char* help_;
  int usageCode_;
  bool stopAtOperand_ = false;
  std::vector<Option> options_;
  std::function<std::string(const std::string&)> unknown_;
};

// "--root DIR", the system root of the tools that work on one; an empty
// DIR is a usage error.
void RootOption(OptionParser& line, std::optional<std::string>& root);

// Makes `root` (DIR of "--root DIR"), when given, the system root of this
// run and of the libraries and programs it starts, as PX315_SYSTEM_ROOT
// does; then checks the root, chosen either way. Nothing when it can hold
// the machine; else exit code 1 after "TOOL: the system root DIR is a file,
// not a folder" or "... cannot be made: REASON" on standard error.
std::optional<int> UseRoot(const char* tool, const std::optional<std::string>& root);

// Whether `word` is an option word: '-' and more, but not a negative number.
bool IsOptionWord(std::string_view word);

// A whole number low..high written in decimal digits (a '-' before them
// for a negative one), or nothing.
std::optional<long> IntegerIn(std::string_view text, long low, long high);
// A finite decimal number (as strtod reads it, the whole text), or nothing.
std::optional<double> Number(std::string_view text);
// The whole numbers of a list separated by ',' ("255,0,0"), at least
// `fewest` and at most `most` of them, each as IntegerIn reads it; nothing
// when one is not.
std::optional<std::vector<long>> IntegerList(std::string_view text, std::size_t fewest, std::size_t most, long low,
                                             long high);

}  // namespace cli
