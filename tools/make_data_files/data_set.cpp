// The files of the default data set, each in its binary or text format.
#include "data_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "ink_model.h"

namespace datafiles {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutLe16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutLe32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutFloat(Bytes& out, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  PutLe32(out, bits);
}

// The 116-byte header: signature and NUL in 32 bytes, fileType, depth, zeros.
Bytes Header(std::string_view signature, std::int32_t fileType, std::int32_t depth) {
  Bytes out(32, 0);
  std::memcpy(out.data(), signature.data(), signature.size());
  PutLe32(out, static_cast<std::uint32_t>(fileType));
  PutLe32(out, static_cast<std::uint32_t>(depth));
  out.resize(116, 0);
  return out;
}

void PutCurve(Bytes& out, const Curve& curve) {
  for (std::uint16_t v : curve) PutLe16(out, v);
}

std::uint16_t InkValue(double amount) {
  return static_cast<std::uint16_t>(std::lround(std::fmin(std::fmax(amount, 0.0), 1.0) * 4080));
}

// A 17 x 17 x 17 ink table: type 3 (K, Y, C, M, W) or type 2 (K, Y, C, M).
Bytes InkLut(bool white, bool withBlack) {
  Bytes out = Header("Ostrel LUT File", white ? 3 : 2, 12);
  for (int r = 0; r < 17; ++r)
    for (int g = 0; g < 17; ++g)
      for (int b = 0; b < 17; ++b) {
        auto coordinate = [](int k) { return (k == 16 ? 255 : 16 * k) / 255.0; };
        const Inks inks = InkOf(coordinate(r), coordinate(g), coordinate(b), withBlack);
        PutLe16(out, InkValue(inks.k));
        PutLe16(out, InkValue(inks.y));
        PutLe16(out, InkValue(inks.c));
        PutLe16(out, InkValue(inks.m));
        if (white) PutLe16(out, InkValue(inks.w));
      }
  return out;
}

// Grey balance curves C, M, Y, K at an ink volume.
Bytes Gray(double volume) {
  Bytes out = Header("Ostrel Gray File", 5, 12);
  PutCurve(out, GrayCurve(0.9, false, volume));
  PutCurve(out, GrayCurve(0.8, false, volume));
  PutCurve(out, GrayCurve(0.8, false, volume));
  PutCurve(out, GrayCurve(1.0, true, volume));
  return out;
}

// Calibration curves C, M, Y, K; type 10 adds the white curves of levels
// 0, 10, 20, 30, 40.
Bytes Calibration(bool white, double scale) {
  Bytes out = Header("Ostrel Calibration File", white ? 10 : 6, 16);
  for (int ink = 0; ink < 3; ++ink) PutCurve(out, CalibrationCurve(kColorCalibrationPower, scale));
  PutCurve(out, CalibrationCurve(kBlackCalibrationPower, scale));
  if (white)
    for (double power : {1.6, 1.3, 1.0, 0.8, 0.6}) PutCurve(out, CalibrationCurve(power, 1.0));
  return out;
}

Bytes Chroma() {
  Bytes out = Header("Ostrel Chroma File", 1, 10);
  for (int level : {10, 20, 30, 40}) PutCurve(out, ChromaCurve(level));
  return out;
}

Bytes Improve() {
  Bytes out = Header("Ostrel Improve File", 7, 10);
  for (int level : {0, 10, 20, 30, 40}) PutCurve(out, ImproveCurve(level));
  return out;
}

// The 160-byte AutoSetting record.
Bytes AutoSetting() {
  Bytes out = Header("Ostrel AutoSetting File", 5, 0);
  out.resize(108, 0);
  PutLe32(out, kInkLimitPercent);
  PutLe32(out, kDoublePrintInkLimitPercent);
  PutFloat(out, 1.0f);  // black factor when printing twice
  for (int i = 0; i < 10; ++i) PutFloat(out, 1.0f);
  return out;
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// White adjustment: percent of half the white by lightness step (rows) and
// hue (columns: neutral, then hues 45, 75, ..., 375). Less white under dark
// colours, all of it under light ones at level 400; light hues (yellow) a
// little less, dark ones (blue) a little more, never above all of it.
Bytes WhiteAdjustment() {
  constexpr int kHueShift[13] = {0, 0, -5, -10, -5, 0, 0, 0, 5, 10, 5, 0, 0};
  std::string text = "PX-315 white adjustment: neutral, then hues 45 to 375 by 30\r\n";
  for (int row = 0; row < 9; ++row) {
    for (int field = 0; field < 13; ++field) {
      if (field) text += ',';
      text += std::to_string(std::min(200, 120 + 10 * row + kHueShift[field]));
    }
    text += "\r\n";
  }
  return Text(text);
}

}  // namespace

std::vector<DataFile> DefaultDataSet() {
  return {
      {"K315N_WCMYK.vll", InkLut(true, true)},
      {"K315N_WCMY.vll", InkLut(true, false)},
      {"K315N_CO.vll", InkLut(false, true)},
      {"K315WCMYK_100.vll", InkLut(true, true)},
      {"K315CW_100.vlg", Gray(1.0)},
      {"K315C_80.vlg", Gray(0.8)},
      {"K315C_DP.vlg", Gray(0.6)},
      {"K315N_WCMYK.vlc", Calibration(true, 1.0)},
      {"K315N_WCMY.vlc", Calibration(true, 1.0)},
      {"K315C_SP.vlc", Calibration(false, 1.0)},
      {"K315C_SPT.vlc", Calibration(false, 1.0)},
      {"K315C_DP.vlc", Calibration(false, 0.6)},
      {"K315.vlcp", Chroma()},
      {"K315.vla", AutoSetting()},
      {"K315N.vlia", Improve()},
      {"K315.vlw", WhiteAdjustment()},
      {"K315.vlpi", Text("PX-315 platen table\r\n"
                         "Num:4\r\n"
                         "200,Standard 14x16,1400,1600,0,0\r\n"
                         "201,Youth 10x12,1000,1200,200,200\r\n"
                         "202,Sleeve 4x16,400,1600,500,0\r\n"
                         "203,Large 16x18,1600,1800,0,0\r\n")},
      {"K315.vlt", Text("4\r\n"
                        "255,255,255,White\r\n"
                        "0,0,0,Black\r\n"
                        "0,177,64,Green\r\n"
                        "0,71,187,Blue\r\n")},
  };
}

}  // namespace datafiles
