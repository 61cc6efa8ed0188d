// Result codes of the print-data parser and their messages.
//
// Every step of the parser returns 0 or one of these codes; the first
// negative code stops the reading. Raster-row codes -78..-85 are moved
// 1000, 2000 or 3000 further from zero in M, Y and K rows (kRasterPlaneStep).
#pragma once

namespace viewer {

enum VlpCode : int {
  kVlpOk = 0,
  kVlpOpenFailed = -20,
  kVlpIllegalCommand = -21,
  kVlpIncompleteEscape = -22,
  kVlpIllegalEscape = -23,
  kVlpIllegalJobCommand = -24,
  kVlpIncompleteStart = -25,
  kVlpIllegalStartType = -26,
  kVlpUndefinedStartLetter = -27,
  kVlpDoubleStart = -28,
  kVlpEndWithoutStart = -29,
  kVlpRecordWithoutStart = -30,
  kVlpIncompleteRecordHead = -31,
  kVlpIllegalResolution = -32,
  kVlpIncompleteResolution = -33,
  kVlpUndefinedResolutionX = -34,
  kVlpUndefinedResolutionY = -35,
  kVlpIncompleteMediaColor = -36,
  kVlpIllegalPlaten = -37,
  kVlpIncompletePlaten = -38,
  kVlpUndefinedPlaten = -39,
  kVlpIllegalPrintCount = -40,
  kVlpIncompletePrintCount = -41,
  kVlpIncompleteJobComment = -42,
  kVlpIllegalHeadMoveMode = -43,
  kVlpIncompleteHeadMoveMode = -44,
  kVlpUndefinedHeadMoveMode = -45,
  kVlpIllegalLineFeed = -46,      // also CmdColorPosAdjust
  kVlpIncompleteLineFeed = -47,   // also CmdColorPosAdjust
  kVlpTooManyLineFeeds = -48,
  kVlpIllegalCompress = -49,
  kVlpIncompleteCompress = -50,
  kVlpUndefinedCompress = -51,
  kVlpIllegalCRScan = -52,
  kVlpIncompleteCRScan = -53,
  kVlpTooManyCRScans = -54,
  kVlpIllegalZeroRaster = -55,
  kVlpIllegalStartTime = -60,
  kVlpAllocRaster = -61,
  kVlpAllocWhite = -62,
  kVlpIllegalWhiteStart = -63,
  kVlpIncompleteWhiteStart = -64,
  kVlpIllegalWhiteDotCount = -65,
  kVlpIncompleteWhiteDotCount = -66,
  kVlpAllocPreview = -70,
  kVlpAllocDensity = -71,
  kVlpRasterOrder = -78,
  kVlpRawOverflow = -79,
  kVlpRawIncomplete = -80,
  kVlpRunLengthIncomplete = -81,
  kVlpRepeatIncomplete = -82,
  kVlpRepeatOverflow = -83,
  kVlpLiteralOverflow = -84,
  kVlpLiteralIncomplete = -85,
  kVlpIllegalColorDotCount = -86,
  kVlpIncompleteColorDotCount = -87,
  kVlpIncompleteJobName = -88,
  kVlpIllegalColorStart = -89,
  kVlpIllegalDriverSettings = -92,
  kVlpIncompleteDriverSettings = -93,
  kVlpIncompletePlatenName = -94,
  kVlpIncompleteUnknown = -95,
  kVlpNoJobEnd = -96,
  kVlpEmptyFile = -97,
  kVlpIllegalWhiteSettings = -98,
  kVlpIncompleteWhiteSettings = -99,
  kVlpIllegalPrintMode = -100,
  kVlpIncompletePrintMode = -101,
  // A platen smaller than one inch, or one whose preview would exceed
  // kMaxPreviewPixels.
  kVlpIllegalPlatenSize = -102,
  kVlpEmptyPath = -501,
};

// Distance by which a raster-row code moves per plane step (M 1, Y 2, K 3).
inline constexpr int kRasterPlaneStep = 1000;

// String identifier of the message for `code`; 0 for codes 0 and above.
int GetErrorMessageId(int code);

}  // namespace viewer
