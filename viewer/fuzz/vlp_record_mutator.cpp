// Record-level mutation of print-data jobs, with lengths and sums fixed.
#include "vlp_record_mutator.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "print_data_format.h"

namespace vlp_fuzz {
namespace {

using print_data::CommandCode;

struct Item {
  bool record = false;             // a record, else bytes kept as they are
  std::uint8_t code = 0;           // of a record
  std::vector<std::uint8_t> bytes; // a record's payload, else the bytes
};

// Splits a job into items; bytes that do not frame as an item are kept as
// one-byte items, so that nothing is lost.
std::vector<Item> Split(const std::uint8_t* data, std::size_t size) {
  std::vector<Item> items;
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t byte = data[at];
    if (byte == 0) {  // the preamble, or padding that no record claimed
      std::size_t end = at;
      while (end < size && data[end] == 0) ++end;
      items.push_back({false, 0, std::vector<std::uint8_t>(data + at, data + end)});
      at = end;
    } else if (byte == print_data::kEscape && size - at >= print_data::kJobEndBytes) {
      const bool start = size - at >= 5 && data[at + 4] == print_data::kJobStartTag[3];
      const std::size_t n = std::min(size - at, start ? print_data::kJobStartBytes : print_data::kJobEndBytes);
      items.push_back({false, 0, std::vector<std::uint8_t>(data + at, data + at + n)});
      at += n;
    } else if (byte == print_data::kRecordMark && size - at >= print_data::kRecordHeadBytes &&
               size - at - print_data::kRecordHeadBytes >= print_data::GetBE16(data + at + 2)) {
      const std::size_t length = print_data::GetBE16(data + at + 2);
      const std::uint8_t* payload = data + at + print_data::kRecordHeadBytes;
      items.push_back({true, data[at + 1], std::vector<std::uint8_t>(payload, payload + length)});
      const std::size_t padded = print_data::PaddedRecordBytes(length);
      std::size_t end = at + print_data::kRecordHeadBytes + length;
      while (end < size && end < at + padded && data[end] == 0) ++end;
      at = end;
    } else {
      items.push_back({false, 0, {byte}});
      ++at;
    }
  }
  return items;
}

std::vector<std::uint8_t> Join(const std::vector<Item>& items) {
  std::vector<std::uint8_t> out;
  std::size_t previousRecord = 0, previousLength = 0;
  bool hadRecord = false;
  for (const Item& item : items) {
    if (!item.record) {
      out.insert(out.end(), item.bytes.begin(), item.bytes.end());
      // Zero bytes stand between records; anything else parts them.
      if (std::any_of(item.bytes.begin(), item.bytes.end(), [](std::uint8_t b) { return b != 0; })) hadRecord = false;
      continue;
    }
    const std::size_t start = out.size();
    const std::size_t length = std::min<std::size_t>(item.bytes.size(), 0xFFFF);
    out.resize(start + print_data::PaddedRecordBytes(length), 0);
    out[start] = print_data::kRecordMark;
    out[start + 1] = item.code;
    print_data::PutBE16(&out[start + 2], static_cast<std::uint32_t>(length));
    std::copy_n(item.bytes.begin(), length, out.begin() + static_cast<std::ptrdiff_t>(start + print_data::kRecordHeadBytes));
    // A checksum record carries the word sum of the record before it.
    if (item.code == static_cast<std::uint8_t>(CommandCode::CmdRecordChecksum) && length == 8 && hadRecord)
      print_data::PutBE32(&out[start + 8],
                          print_data::WordSum(std::span(&out[previousRecord], previousLength)));
    previousRecord = start;
    previousLength = print_data::kRecordHeadBytes + length;
    hadRecord = true;
  }
  return out;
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

std::size_t MutateJobRecords(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                             const ByteMutator& bytes) {
  std::minstd_rand random(seed);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::vector<Item> items = Split(data, size);
  std::vector<std::size_t> records;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].record) records.push_back(i);
  // Now and then, and whenever there is no record to work on, the bytes.
  if (records.empty() || pick(8) == 0) return bytes(data, size, maxSize);

  Item& record = items[records[pick(records.size())]];
  std::size_t operation = pick(7);
  // The job start's type and letter (the layer layout): the item keeps its
  // size, so the records after it still frame.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].record && items[i].bytes.size() == print_data::kJobStartBytes &&
        items[i].bytes[0] == print_data::kEscape)
      starts.push_back(i);
  if (operation == 6 && starts.empty()) operation = 0;
  switch (operation) {
    case 0:
    case 1: {  // the payload, mutated by libFuzzer (twice as often as the rest)
      const std::size_t room = std::min<std::size_t>(0xFFFF, std::max<std::size_t>(record.bytes.size() * 2, 64));
      const std::size_t used = record.bytes.size();
      record.bytes.resize(room);
      record.bytes.resize(used ? bytes(record.bytes.data(), used, room) : pick(room + 1));
      break;
    }
    case 2: {  // cut or grown: lengths around the ones the parser expects
      const std::size_t length = pick(4) == 0 ? pick(0x10000) : pick(20);
      record.bytes.resize(length, static_cast<std::uint8_t>(random()));
      break;
    }
    case 3:  // another code
      record.code = static_cast<std::uint8_t>(pick(4) == 0 ? random() : static_cast<unsigned>(kCodes[pick(std::size(kCodes))]));
      break;
    case 4: {  // repeated (now and then up to 256 times, for the parser's limits) or dropped
      const std::size_t at = records[pick(records.size())];
      if (pick(2) == 0) {
        const Item copy = items[at];
        const std::size_t times = pick(8) == 0 ? 1 + pick(256) : 1;
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(pick(items.size() + 1)), times, copy);
      } else {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
      }
      break;
    }
    case 6: {  // another job start: type 0..3 (or any), a letter of a layout (or any)
      static constexpr char kLetters[] = "ABCDEFGHIfghi";
      std::vector<std::uint8_t>& start = items[starts[pick(starts.size())]].bytes;
      start[5] = static_cast<std::uint8_t>(pick(8) == 0 ? random() : pick(4));
      start[6] = static_cast<std::uint8_t>(pick(8) == 0 ? random() : kLetters[pick(sizeof kLetters - 1)]);
      break;
    }
    default: {  // moved next to another item
      const std::size_t from = records[pick(records.size())];
      const std::size_t to = pick(items.size());
      Item moved = std::move(items[from]);
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(from));
      items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(to, items.size())), std::move(moved));
      break;
    }
  }
  const std::vector<std::uint8_t> out = Join(items);
  if (out.size() > maxSize || out.empty()) return bytes(data, size, maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}

}  // namespace vlp_fuzz
