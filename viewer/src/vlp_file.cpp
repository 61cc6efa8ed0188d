// CVlpFile: loading, settings reset, the main loop and the job items.
#include "viewer/vlp_file.h"

#include <cstdio>

#include "platform/files/file_handle.h"
#include "platform/files/files.h"
#include "preview/density_sum.h"
#include "print_data_format.h"
#include "viewer/viewer_strings.h"
#include "vlp_parse_state.h"

namespace viewer {

// Loads a print-data job from disk and runs the loop that splits its bytes into zero padding,
// escape commands and records. LoadFile checks the path, has ParseJob reset the settings and
// parse, and calls Render only if that succeeded. The state of a single parse lives in a
// VlpParseState handed from handler to handler, while what outlasts the parse goes into `fields_`
// and the preview buffers. A negative result from a handler ends the loop. A start command has to
// precede the records and the end command.
std::string VisibleText(const std::string& field) { return field.substr(0, field.find('\0')); }

std::string LevelText(int level) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %d", LangString(kStrLevel).c_str(), level);
  return text;
}

// White has a buffer of its own with one byte per pixel. The other four planes are interleaved in
// one buffer, so the plane number is the first byte and 4 the step: plane 2 takes bytes 2, 6, 10
// and so on. An unknown plane sums to 0.
std::uint64_t DensitySum(const CVlpFile& file, int plane) {
  if (plane == kPlaneWhite) return SumDensityPlane(file.whiteDensity(), 0, 1);
  if (plane < 0 || plane > kPlaneK) return 0;
  return SumDensityPlane(file.cmykDensity(), static_cast<std::size_t>(plane), 4);
}

CVlpFile::CVlpFile(std::string path) : path_(std::move(path)) {}
CVlpFile::~CVlpFile() = default;

void CVlpFile::SetShowHighlight(int flag) { fields_.showHighlight = flag; }

int CVlpFile::LoadFile(std::string* errorText, int plane, std::uint32_t* backgroundColor, int showWhite,
                       int takeFileColor) {
  if (path_.empty()) return kVlpEmptyPath;
  // Set before parsing because ResetSettings carries it over and DensityRow needs it to pick the
  // bit-plane of a multi-level white layer.
  fields_.selectedPlane = plane;
  // Only a regular file is print data: a folder reads as nothing, a device
  // or a pipe may never end (or never open).
  if (!platform::FileExists(path_)) return kVlpOpenFailed;
  platform::FileHandle file(path_, platform::FileHandle::Mode::ReadExisting);
  if (!file.is_open()) return kVlpOpenFailed;
  fields_.skippingLayer = 0;
  int result;
  {
    // The reader keeps a pointer to `file`, so this block ends its life before the file is closed.
    VlpReader reader(file);
    result = ParseJob(reader, backgroundColor, errorText, takeFileColor);
  }
  file.Close();
  // Runs for failed parses too, and replaces a colour that ParseJob may just have taken from the
  // file: only a job with white keeps its background.
  if (fields_.jobKind != kJobWithWhite && backgroundColor) *backgroundColor = kWhiteColorRef;
  if (result < 0) return result;
  // A job without a layer start (a command job, say) loads with an empty
  // preview: there is nothing to draw, and nothing wrong.
  return Render(showWhite, backgroundColor ? *backgroundColor : kWhiteColorRef, fields_.noBlackInk);
}

// Starts each parse from default fields, but carries over the caller's plane and highlight choices
// and the ink set text, which stays until a start command replaces it.
int CVlpFile::ResetSettings() {
  VlpJobFields fresh;
  fresh.inkSetText = std::move(fields_.inkSetText);
  fresh.selectedPlane = fields_.selectedPlane;
  fresh.showHighlight = fields_.showHighlight;
  fresh.inkVolumeText = "10";
  fresh.maskText = LevelText(4);
  fresh.highlightText = LevelText(0);
  fresh.chokeText = LevelText(0);
  fields_ = std::move(fresh);
  rowDots_ = VlpRowDots{};
  dibHeader_ = BitmapInfoHeader{};
  dibBits_.Reset();
  cmykDensity_.Reset();
  whiteDensity_.Reset();
  // Negative dots mean "not given": AllocRasterBuffers then works out the size from resolution
  // times inches.
  platenWidthDots_ = platenHeightDots_ = -1;
  return 0;
}

int CVlpFile::ParseJob(VlpReader& file, std::uint32_t* backgroundColor, std::string* errorText,
                       int takeFileColor) {
  VlpParseState s;
  s.file = &file;
  s.errorText = errorText;
  s.compression = 5;
  int result = ResetSettings();
  while (result >= 0 && !s.endSeen) {
    const int byte = file.ReadByte();
    if (byte == VlpReader::kEndOfData) break;
    // Padding zeros count as well, so a file holding nothing but zeros ends as kVlpNoJobEnd, not
    // as an empty file.
    ++s.commandBytes;
    if (byte == 0x00) continue;
    if (byte == print_data::kEscape) {
      result = OnEscapeCommand(s);
    } else if (byte == print_data::kRecordMark) {
      result = OnAtmarkCommand(s);
    } else {
      char text[32];
      std::snprintf(text, sizeof text, "illegal command %02X", byte);
      result = Fail(s, kVlpIllegalCommand, text);
    }
  }
  if (result >= 0 && !s.endSeen) {
    result = Fail(s, kVlpNoJobEnd, "nothing job end command");
    // Only the code changes here; the diagnostic text stored by Fail stays.
    if (s.commandBytes == 0) result = kVlpEmptyFile;
  }
  if (takeFileColor && fields_.transparentColorOn == 1 && backgroundColor)
    *backgroundColor = fields_.transparentColor;
  return result;
}

int CVlpFile::OnEscapeCommand(VlpParseState& s) {
  std::uint8_t tag[4];
  if (s.file->Read(tag) < 4) return Fail(s, kVlpIncompleteEscape, "incomplete escape command");
  // After the escape byte come `|10` and one more character: `$` ends the job, `@` starts it.
  if (tag[0] != '|' || tag[1] != '1' || tag[2] != '0') return Fail(s, kVlpIllegalEscape, "illegal escape command");
  if (tag[3] == '$') return OnEndCommand(s);
  if (tag[3] == '@') return OnStartCommand(s);
  return Fail(s, kVlpIllegalJobCommand, "illegal job command");
}

int CVlpFile::OnEndCommand(VlpParseState& s) {
  if (!s.startSeen) return Fail(s, kVlpEndWithoutStart, "end command without start command");
  // Stops the loop in ParseJob, so bytes after the end command are not parsed.
  s.endSeen = 1;
  return 0;
}

int CVlpFile::OnStartCommand(VlpParseState& s) {
  std::uint8_t head[3];
  if (s.file->Read(head) < 3) return Fail(s, kVlpIncompleteStart, "incomplete start command");
  const std::uint8_t type = head[0];
  const char letter = static_cast<char>(head[1]);
  if (type >= 4) return Fail(s, kVlpIllegalStartType, "illegal start command");

  int kind;
  const char* inkSet = nullptr;
  int whiteOnly = 0;
  // Types 0 and 1 take the letters A to D and mean the old layout. Types 2 and 3 choose by letter:
  // `f` gives a job with white that is also white only, `h` one with colour and white.
  if (type <= 1) {
    if (letter < 'A' || letter > 'D') return Fail(s, kVlpUndefinedStartLetter, "undefine start command");
    kind = kJobOldLayout;
  } else if (letter == 'B' || letter == 'E') {
    kind = kJobColorOnly;
    inkSet = "CMYK Only";
  } else if (letter == 'F' || letter == 'G' || letter == 'f' || letter == 'g') {
    kind = kJobWithWhite;
    whiteOnly = 1;
  } else if (letter == 'H' || letter == 'I' || letter == 'h' || letter == 'i') {
    kind = kJobWithWhite;
  } else {
    return Fail(s, kVlpUndefinedStartLetter, "undefine start command");
  }

  // A second start fails in any case and leaves the job kind alone; a missing time stamp only
  // changes which error is reported.
  if (s.startSeen) {
    Fail(s, kVlpDoubleStart, "double start command");
    std::uint8_t time[4];
    if (type >= 2 && s.file->Read(time) < 4) return Fail(s, kVlpIllegalStartTime, "illegal start command");
    return kVlpDoubleStart;
  }
  s.startSeen = 1;
  fields_.jobKind = kind;
  // The old layout has no time stamp here, so reading on would swallow the bytes of the next
  // command.
  if (kind == kJobOldLayout) return 0;
  if (inkSet) fields_.inkSetText = inkSet;
  else fields_.inkSetText = LangString(whiteOnly ? kStrWhiteOnly : kStrColorWhite);
  if (whiteOnly) fields_.whiteOnly = 1;
  // The time stamp is read but not used: the date shown comes from the
  // driver-settings record.
  std::uint8_t time[4];
  if (s.file->Read(time) < 4) return Fail(s, kVlpIllegalStartTime, "illegal start command");
  return 0;
}

int CVlpFile::OnAtmarkCommand(VlpParseState& s) {
  if (!s.startSeen) return Fail(s, kVlpRecordWithoutStart, "atmark command without start command");
  std::uint8_t head[3];
  if (s.file->Read(head) < 3) return Fail(s, kVlpIncompleteRecordHead, "incomplete atmark command");
  const std::uint8_t code = head[0];
  // The length is big-endian: bytes 01 2C announce 300 payload bytes.
  const std::uint16_t length = print_data::GetBE16(head + 1);
  using print_data::CommandCode;

  // Inside a passed-over layer just the two records that can end the skipping are acted on. The
  // others still have to be dropped by their exact length, or the loop would take payload bytes
  // for commands.
  if (fields_.skippingLayer) {
    if (code == static_cast<std::uint8_t>(CommandCode::CmdWhiteEnd)) return OnWhiteEnd(s, length);
    if (code == static_cast<std::uint8_t>(CommandCode::CmdHighlightStart)) return OnHighlightStart(s, length);
    s.file->Drop(length);  // passed over; running past the end is met by the next read
    return 0;
  }
  return DispatchRecord(s, code, length);
}

int CVlpFile::SkipCommand(VlpParseState& s, std::uint16_t length) {
  if (s.file->Drop(length) < length) return Fail(s, kVlpIncompleteUnknown, "incomplete undefine command");
  return 0;
}

}  // namespace viewer
