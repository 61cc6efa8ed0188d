// Record-level mutation of print-data jobs, with lengths and sums fixed.
//
// The job is never copied item by item: an item is a view of its bytes in
// the input, or in the one buffer that holds the single payload or job
// start a mutation changes. The views, the changed bytes and the job
// written out again live in work memory kept from one mutation to the next.
#include "vlp_record_mutator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "print_data_format.h"
#include "viewer/vlp_file.h"

namespace vlp_fuzz {
namespace {

using print_data::CommandCode;

struct Item {
  const std::uint8_t* bytes = nullptr;  // a record's payload, else the bytes kept as they are
  std::size_t size = 0;
  std::uint8_t code = 0;  // of a record
  bool record = false;    // a record, else bytes kept as they are
};

// The items of a job: the first `count` of `storage`, whose memory is kept
// from one job to the next.
struct ItemList {
  std::vector<Item> storage;
  std::size_t count = 0;

  Item& operator[](std::size_t i) { return storage[i]; }
  void Reserve(std::size_t n) {
    if (storage.size() < n) storage.resize(n);
  }
  void Insert(std::size_t at, std::size_t times, const Item& item) {
    Reserve(count + times);
    Item* const d = storage.data();
    std::memmove(d + at + times, d + at, (count - at) * sizeof(Item));
    std::fill(d + at, d + at + times, item);
    count += times;
  }
  void Erase(std::size_t at) {
    Item* const d = storage.data();
    std::memmove(d + at, d + at + 1, (count - at - 1) * sizeof(Item));
    --count;
  }
};

struct Work {
  ItemList items;
  std::vector<std::size_t> records, starts;  // the items that are records, job starts
  std::vector<std::uint8_t> payload;         // the payload a mutation changed
  std::array<std::uint8_t, print_data::kJobStartBytes> start{};  // the job start a mutation changed
  std::vector<std::uint8_t> out;             // the job written out again (room for maxSize bytes)
};

// The work memory of this thread.
Work& WorkMemory() {
  thread_local Work work;
  return work;
}

// The item at `at` (before `size`) of a job; the position after it. Bytes
// that do not frame as an item are one-byte items, so that nothing is lost.
std::size_t NextItem(const std::uint8_t* data, std::size_t size, std::size_t at, Item& item) {
  const std::uint8_t byte = data[at];
  if (byte == 0) {  // the preamble, or padding that no record claimed
    std::size_t end = at;
    while (end < size && data[end] == 0) ++end;
    item = {data + at, end - at, 0, false};
    return end;
  }
  if (byte == print_data::kEscape && size - at >= print_data::kJobEndBytes) {
    const bool start = size - at >= 5 && data[at + 4] == print_data::kJobStartTag[3];
    const std::size_t n = std::min(size - at, start ? print_data::kJobStartBytes : print_data::kJobEndBytes);
    item = {data + at, n, 0, false};
    return at + n;
  }
  if (byte == print_data::kRecordMark && size - at >= print_data::kRecordHeadBytes &&
      size - at - print_data::kRecordHeadBytes >= print_data::GetBE16(data + at + 2)) {
    const std::size_t length = print_data::GetBE16(data + at + 2);
    item = {data + at + print_data::kRecordHeadBytes, length, data[at + 1], true};
    const std::size_t padded = print_data::PaddedRecordBytes(length);
    std::size_t end = at + print_data::kRecordHeadBytes + length;
    while (end < size && end < at + padded && data[end] == 0) ++end;
    return end;
  }
  item = {data + at, 1, 0, false};
  return at + 1;
}

// Splits a job into its items.
void Split(const std::uint8_t* data, std::size_t size, ItemList& items) {
  items.Reserve(size);  // an item has at least one byte
  std::size_t n = 0;
  for (std::size_t at = 0; at < size; ++n) at = NextItem(data, size, at, items[n]);
  items.count = n;
}

// Writes the items out as a job into `out`, which holds `maxSize` bytes;
// the job's size, 0 when it would be empty or longer than that.
std::size_t Join(ItemList& items, std::size_t maxSize, std::uint8_t* out) {
  std::size_t used = 0, previousRecord = 0, previousLength = 0;
  bool hadRecord = false;
  for (std::size_t i = 0; i < items.count; ++i) {
    const Item& item = items[i];
    if (!item.record) {
      if (item.size > maxSize - used) return 0;
      std::memcpy(out + used, item.bytes, item.size);
      used += item.size;
      // Zero bytes stand between records; anything else parts them.
      for (std::size_t k = 0; k < item.size && hadRecord; ++k)
        if (item.bytes[k] != 0) hadRecord = false;
      continue;
    }
    const std::size_t length = std::min<std::size_t>(item.size, 0xFFFF);
    const std::size_t padded = print_data::PaddedRecordBytes(length);
    if (padded > maxSize - used) return 0;
    std::uint8_t* const head = out + used;
    head[0] = print_data::kRecordMark;
    head[1] = item.code;
    print_data::PutBE16(head + 2, static_cast<std::uint32_t>(length));
    // (copy_n: an empty payload may have no memory at all)
    std::copy_n(item.bytes, length, head + print_data::kRecordHeadBytes);
    std::memset(head + print_data::kRecordHeadBytes + length, 0, padded - print_data::kRecordHeadBytes - length);
    // A checksum record carries the word sum of the record before it.
    if (item.code == static_cast<std::uint8_t>(CommandCode::CmdRecordChecksum) && length == 8 && hadRecord)
      print_data::PutBE32(head + 8, print_data::WordSum(std::span(out + previousRecord, previousLength)));
    previousRecord = used;
    previousLength = print_data::kRecordHeadBytes + length;
    hadRecord = true;
    used += padded;
  }
  return used;
}

// The codes a record is most often turned into: the ones the parser reads.
constexpr CommandCode kCodes[] = {
    CommandCode::CmdResolution,  CommandCode::CmdMediaColor,     CommandCode::CmdPlaten,
    CommandCode::CmdPrintCount,  CommandCode::CmdJobComment,     CommandCode::CmdHeadMoveMode,
    CommandCode::CmdLF,          CommandCode::CmdScanDirection,  CommandCode::CmdCompress,
    CommandCode::CmdCRScan,      CommandCode::CmdZeroRaster,     CommandCode::CmdRasterK,
    CommandCode::CmdRasterY,     CommandCode::CmdRasterC,        CommandCode::CmdRasterM,
    CommandCode::CmdColorEnd,    CommandCode::CmdColorDotCount,  CommandCode::CmdJobName,
    CommandCode::CmdColorStart,  CommandCode::CmdDriverSettings, CommandCode::CmdRecordChecksum,
    CommandCode::CmdPrintMode,   CommandCode::CmdPlatenName,     CommandCode::CmdWhiteStart,
    CommandCode::CmdWhiteEnd,    CommandCode::CmdRasterW,        CommandCode::CmdWhiteDotCount,
    CommandCode::CmdWhiteSettings, CommandCode::CmdHighlightStart, CommandCode::CmdColorPosAdjust,
};

}  // namespace

std::size_t MutateJobRecords(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                                     unsigned seed, const ByteMutator& bytes) {
  Work& work = WorkMemory();
  ItemList& items = work.items;
  std::minstd_rand random(seed);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  Split(data, size, items);
  work.records.resize(std::max(work.records.size(), items.count));
  std::size_t recordCount = 0;
  for (std::size_t i = 0; i < items.count; ++i)
    if (items[i].record) work.records[recordCount++] = i;
  const std::size_t* const records = work.records.data();
  // Now and then, and whenever there is no record to work on, the bytes.
  if (recordCount == 0 || pick(8) == 0) return bytes(data, size, maxSize);

  Item& record = items[records[pick(recordCount)]];
  std::size_t operation = pick(7);
  // The job start's type and letter (the layer layout): the item keeps its
  // size, so the records after it still frame.
  work.starts.resize(std::max(work.starts.size(), items.count));
  std::size_t startCount = 0;
  for (std::size_t i = 0; i < items.count; ++i)
    if (!items[i].record && items[i].size == print_data::kJobStartBytes && items[i].bytes[0] == print_data::kEscape)
      work.starts[startCount++] = i;
  if (operation == 6 && startCount == 0) operation = 0;
  std::vector<std::uint8_t>& payload = work.payload;
  switch (operation) {
    case 0:
    case 1: {  // the payload, mutated by libFuzzer (twice as often as the rest)
      const std::size_t room = std::min<std::size_t>(0xFFFF, std::max<std::size_t>(record.size * 2, 64));
      const std::size_t used = record.size;
      payload.assign(room, 0);
      std::copy_n(record.bytes, used, payload.begin());
      record.size = used ? bytes(payload.data(), used, room) : pick(room + 1);
      record.bytes = payload.data();
      break;
    }
    case 2: {  // cut or grown: lengths around the ones the parser expects
      const std::size_t length = pick(4) == 0 ? pick(0x10000) : pick(20);
      payload.assign(length, static_cast<std::uint8_t>(random()));
      std::copy_n(record.bytes, std::min(length, record.size), payload.begin());
      record.bytes = payload.data();
      record.size = length;
      break;
    }
    case 3:  // another code
      record.code = static_cast<std::uint8_t>(pick(4) == 0 ? random() : static_cast<unsigned>(kCodes[pick(std::size(kCodes))]));
      break;
    case 4: {  // repeated (now and then up to 256 times, for the parser's limits) or dropped
      const std::size_t at = records[pick(recordCount)];
      if (pick(2) == 0) {
        const Item copy = items[at];
        const std::size_t times = pick(8) == 0 ? 1 + pick(256) : 1;
        items.Insert(pick(items.count + 1), times, copy);
      } else {
        items.Erase(at);
      }
      break;
    }
    case 6: {  // another job start: type 0..3 (or any), a letter of a layout (or any)
      static constexpr char kLetters[] = "ABCDEFGHIfghi";
      Item& item = items[work.starts[pick(startCount)]];
      std::array<std::uint8_t, print_data::kJobStartBytes>& start = work.start;
      std::copy_n(item.bytes, start.size(), start.begin());
      item.bytes = start.data();
      start[5] = static_cast<std::uint8_t>(pick(8) == 0 ? random() : pick(4));
      start[6] = static_cast<std::uint8_t>(pick(8) == 0 ? random() : kLetters[pick(sizeof kLetters - 1)]);
      break;
    }
    default: {  // moved next to another item
      const std::size_t from = records[pick(recordCount)];
      const std::size_t to = pick(items.count);
      const Item moved = items[from];
      items.Erase(from);
      items.Insert(std::min(to, items.count), 1, moved);
      break;
    }
  }
  if (work.out.size() < maxSize) work.out.resize(maxSize);
  const std::size_t joined = Join(items, maxSize, work.out.data());
  if (joined == 0) return bytes(data, size, maxSize);
  std::memcpy(data, work.out.data(), joined);
  return joined;
}

std::int64_t PreviewPixels(const std::uint8_t* data, std::size_t size) {
  static constexpr int kDpiByCode[4] = {300, 450, 600, 1200};
  // The parser's values before any record: 600 dpi, a 14 x 16 inch platen.
  int xDpi = 600, yDpi = 600;
  float widthInch = 14.0f, heightInch = 16.0f;
  std::int64_t widthDots = -1, heightDots = -1;  // of a platen given in dots
  Item item;
  for (std::size_t at = 0; at < size;) {
    at = NextItem(data, size, at, item);
    if (!item.record) continue;
    const std::uint8_t* const p = item.bytes;
    switch (static_cast<CommandCode>(item.code)) {
      case CommandCode::CmdResolution:
        if (item.size != 2 || p[0] > 3 || p[1] > 3) return 0;
        xDpi = kDpiByCode[p[0]];
        yDpi = kDpiByCode[p[1]];
        break;
      case CommandCode::CmdPlaten:
        if (item.size != 9) return 0;
        if (p[0] == 1 || p[0] == 2) {
          widthInch = p[0] == 1 ? 14.0f : 10.0f;
          heightInch = p[0] == 1 ? 16.0f : 12.0f;
          widthDots = heightDots = -1;
        } else if (p[0] == 0xFF) {
          widthDots = print_data::GetBE16(p + 1);
          heightDots = print_data::GetBE16(p + 3);
          if (widthDots < xDpi || heightDots < yDpi) return 0;
        } else {
          return 0;
        }
        break;
      case CommandCode::CmdColorStart:
      case CommandCode::CmdWhiteStart: {
        const std::int64_t w = widthDots >= 0 ? widthDots : static_cast<std::int64_t>(xDpi * widthInch);
        const std::int64_t h = heightDots >= 0 ? heightDots : static_cast<std::int64_t>(yDpi * heightInch);
        const std::int64_t pixels = ((w + 31) / 32 * 4 + 8) * (h / 8);
        return pixels <= viewer::kMaxPreviewPixels ? pixels : 0;
      }
      default: break;
    }
  }
  return 0;
}

}  // namespace vlp_fuzz
