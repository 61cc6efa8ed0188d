// Held-back records: kept in one byte store, replayed in order.
#include "record_queue.h"

#include "debug_copy.h"
#include "print_data_writer.h"

namespace engine {

// Copies held-back output into one growing byte vector and replays it later in the order it was
// added. Each item records an offset rather than a pointer, because a later append may reallocate
// the vector. ReplayRecords rebuilds a span from offset and size, then picks the callback or the
// debug copy by the item's debug flag.
std::size_t RecordQueue::keep(std::span<const std::uint8_t> bytes) {
  const std::size_t offset = bytes_.size();
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return offset;
}

void RecordQueue::addPiece(std::span<const std::uint8_t> bytes, std::int32_t complete, std::int32_t stream,
                           std::int32_t refusal) {
  Item item;
  item.offset = keep(bytes);
  item.size = static_cast<std::uint32_t>(bytes.size());
  item.complete = complete;
  item.stream = stream;
  item.refusal = refusal;
  items_.push_back(item);
}

void RecordQueue::addDebugRecord(std::span<const std::uint8_t> head, std::span<const std::uint8_t> payload) {
  Item item;
  item.offset = keep(head);
  // The payload must directly follow the head, as replay reads both as one span and splits it at
  // headSize: head 4 and payload 10 give size 14.
  keep(payload);
  item.size = static_cast<std::uint32_t>(head.size() + payload.size());
  item.headSize = static_cast<std::uint32_t>(head.size());
  item.debug = true;
  items_.push_back(item);
}

void RecordQueue::clear() {
  bytes_.clear();
  items_.clear();
}

std::int32_t ReplayRecords(const RecordQueue& queue, const PrintDataWriter& writer) {
  for (const RecordQueue::Item& item : queue.items_) {
    const std::span<const std::uint8_t> bytes(queue.bytes_.data() + item.offset, item.size);
    if (item.debug) {
      if (writer.debugFile) writer.debugFile->Append(bytes.first(item.headSize), bytes.subspan(item.headSize));
      continue;
    }
    // Only a negative result counts as a refusal, and the caller gets the item's stored code, not
    // the callback's own.
    if (writer.write(bytes.data(), static_cast<std::int32_t>(bytes.size()), writer.user, item.complete, item.stream,
                     0) < 0)
      return item.refusal;
  }
  return 0;
}

}  // namespace engine
