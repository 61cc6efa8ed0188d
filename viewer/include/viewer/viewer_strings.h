// The viewer's texts by string identifier, in the language of the request.
//
// The texts live in the string tables of the library "PXQDlg.dll", one per
// language, beside the library ("PXQDlg.<language>.strings",
// platform/modules/string_tables.h). Each entry call chooses the language; every
// text of the library is then looked up in exactly that language, with no
// fall-back to another: a missing text leaves what was there before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace viewer {

// The library's shipped name, by which its string tables are found.
inline constexpr const char* kViewerModuleName = "PXQDlg.dll";

// String identifiers of the viewer's table.
enum ViewerStringId : int {
  kStrAboutMenu = 101,
  kStrAboutTitle = 102,
  kStrPreviewCaption = 501,
  kStrJobName = 502,
  kStrDate = 503,
  kStrJobComment = 504,
  kStrPlatenSize = 505,
  kStrMediaColor = 506,
  kStrVividProcessing = 507,
  kStrDoublePrinting = 508,
  kStrInkVolume = 509,
  kStrYellowBlack = 510,
  kStrInk = 511,
  kStrPrint = 512,
  kStrSendToPrinter = 513,
  kStrBrowse = 514,
  kStrClose = 515,
  kStrWhite = 516,
  kStrPink = 517,
  kStrYellow = 518,
  kStrBlue = 519,
  kStrGray = 520,
  kStrSaveToFile = 521,
  kStrTooManyPrinters = 522,
  kStrPrinterNotFound = 523,
  kStrPrinterNotSelected = 524,
  kStrSending = 525,
  kStrCommunicationError = 527,
  kStrOpenFileError = 528,
  kStrInternalError = 529,
  kStrMemoryError = 530,
  kStrFileOutputPort = 531,  // kept in the table, never shown
  kStrVlpDataError = 532,
  kStrVlpFileEmpty = 533,
  kStrUndefiled = 536,
  kStrLevel = 539,
  kStrOff = 540,
  kStrOn = 541,
  kStrLoading = 542,
  kStrSave = 543,
  kStrContrast = 544,
  kStrAboutNotice = 546,
  kStrVersionLine = 547,
  kStrPiece = 548,
  kStrPieces = 549,
  kStrSelectPrinter = 550,
  kStrSaturation = 551,
  kStrUniDirection = 552,
  kStrBlackInk = 553,
  kStrInkSet = 556,
  kStrColorWhite = 557,
  kStrWhiteOnly = 558,
  kStrCmykOnly = 559,
  kStrInkCmyk = 560,
  kStrInkWhite = 561,
  kStrMask = 562,
  kStrHighlight = 563,
  kStrBackgroundColor = 564,
  kStrChange = 565,
  kStrShowWhite = 566,
  kStrChokeWidth = 567,
  kStrShowHighlight = 568,
  kStrColorMatching = 569,
  kStrMultiPass = 570,
};

// Result when the identifier has no text in the language.
inline constexpr int kStringMissing = -100;

// Longest text handed out, in UTF-16 units with the terminating zero.
inline constexpr std::size_t kLangStringUnits = 1024;

// The language of every text of the library (1033 until an entry sets it).
std::uint16_t LanguageId();
void SetLanguageId(std::uint16_t language);

// Copies entry `id` of the table of `language` into `buffer` (zero-filled
// first, at most 1023 units): 0, or kStringMissing when the table, its
// block or a non-empty entry is missing.
int FindLangStringResource(int id, std::uint16_t language, std::span<char16_t, kLangStringUnits> buffer);

// The text of `id` in LanguageId(), in the machine's ANSI code page:
// 0, or kStringMissing with `out` unchanged.
int LoadLangString(int id, std::string* out);

// The text of `id`, or an empty string when it has none.
std::string LangString(int id);

// Lets a program that holds the viewer's code without loading the library
// (the tools, the tests) find the tables in its own folder, where the build
// places them beside the library.
void UseStringTablesBesideProgram();

}  // namespace viewer
