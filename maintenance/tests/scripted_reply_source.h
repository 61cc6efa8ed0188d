// Test support: a printer whose "KqLemRawReadTest" answers follow a script.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "channel/reply_puller.h"

namespace maint::testing {

using Bytes = std::vector<std::uint8_t>;

struct Answer {
  bool ok = true;
  Bytes value;                            // status word and reply bytes
  std::optional<std::uint32_t> returned;  // the size the read claims (default: value.size())
};

// A good status word and the reply bytes.
Answer Reply(std::span<const std::uint8_t> bytes);
Answer Empty();                       // the status word alone
Answer Status(std::uint8_t status);   // a status error
Answer Failed();                      // the read itself fails

// A reply stream as the printer hands it out: pieces of at most 512 bytes.
std::vector<Answer> Pieces(std::span<const std::uint8_t> stream);

// Answers in order; once the script is used up every read is empty.
class ScriptedReplySource final : public RawReadSource {
 public:
  ScriptedReplySource() = default;
  explicit ScriptedReplySource(std::vector<Answer> script) { Add(std::move(script)); }
  void Add(std::vector<Answer> script) { script_.insert(script_.end(), script.begin(), script.end()); }
  void Add(Answer answer) { script_.push_back(std::move(answer)); }

  ValueRead ReadRawValue(std::span<std::uint8_t> buffer) override;
  int reads() const { return reads_; }

 private:
  std::deque<Answer> script_;
  int reads_ = 0;
};

// Reads every byte `reader` hands out until it stops; the bytes.
Bytes ReadAll(ReplyByteReader& reader);

}  // namespace maint::testing
