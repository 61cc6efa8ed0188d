// Records held back for the calling thread: what a writer working on a
// worker thread would have sent and copied, replayed later in order.
//
// A writer with a queue (PrintDataWriter::queue) adds its pass records'
// pieces and debug-copy appends here instead of calling the output callback
// and the debug copy; the calling thread replays them with ReplayRecords,
// so the callback sees the calls one thread makes, in the same order. A
// piece carries the code its writer function returns when the callback
// refuses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct PrintDataWriter;

class RecordQueue {
 public:
  // One piece for the callback: bytes, complete flag, stream; `refusal` is
  // the code a refusal gives.
  void addPiece(std::span<const std::uint8_t> bytes, std::int32_t complete, std::int32_t stream,
                std::int32_t refusal);
  // One record for the debug copy, as DebugCopy::Append takes it.
  void addDebugRecord(std::span<const std::uint8_t> head, std::span<const std::uint8_t> payload);
  bool empty() const { return items_.empty(); }
  // Forgets the items; keeps the room for the next ones.
  void clear();

 private:
  friend std::int32_t ReplayRecords(const RecordQueue& queue, const PrintDataWriter& writer);
  struct Item {
    std::size_t offset = 0;       // in bytes_
    std::uint32_t size = 0;       // bytes of the piece, or of head and payload
    std::uint32_t headSize = 0;   // a debug record's head
    std::int32_t complete = 0;
    std::int32_t stream = 0;
    std::int32_t refusal = 0;
    bool debug = false;
  };
  std::size_t keep(std::span<const std::uint8_t> bytes);

  std::vector<std::uint8_t> bytes_;
  std::vector<Item> items_;
};

// Sends the queue's pieces through the writer's callback and appends its
// debug records to the writer's debug copy, in order: 0, or the refusal
// code of the first piece the callback refuses (nothing after it goes out).
[[nodiscard]] std::int32_t ReplayRecords(const RecordQueue& queue, const PrintDataWriter& writer);

}  // namespace engine
