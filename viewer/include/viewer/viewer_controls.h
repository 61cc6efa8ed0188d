// Control identifiers of the viewer's dialogs.
#pragma once

namespace viewer {

// Template identifiers.
inline constexpr int kViewerTemplateId = 4000;
inline constexpr int kSelectPrinterTemplateId = 4001;
inline constexpr int kAboutTemplateId = 4003;
inline constexpr int kViewerIconId = 4002;

// The viewer dialog: label and field of each setting.
enum ViewerControl : int {
  kIdJobNameField = 4000,
  kIdDateField = 4001,
  kIdCommentField = 4002,
  kIdPrintField = 4003,       // copies
  kIdPlatenField = 4004,
  kIdVividField = 4005,       // vivid processing (kind 0) or contrast
  kIdMediaField = 4006,
  kIdInkVolumeField = 4007,
  kIdInkField = 4008,         // colour ink use
  kIdDoublePrintField = 4009,
  kIdSaveToFile = 4010,       // check box, always hidden
  kIdSend = 4011,
  kIdBrowse = 4012,
  kIdVividLabel = 4013,
  kIdInkVolumeLabel = 4014,
  kIdDoublePrintLabel = 4015,
  kIdYellowBlackLabel = 4016,
  kIdRulerBottomZero = 4017,
  kIdRulerRightTop = 4018,
  kIdRulerBottomRight = 4019,
  kIdYellowBlackField = 4020,
  kIdMediaSwatch = 4021,
  kIdRulerBottomLeft = 4022,
  kIdRulerRightBottom = 4023,
  kIdRulerRightZero = 4024,
  kIdJobNameLabel = 4025,
  kIdDateLabel = 4026,
  kIdUniDirectionLabel = 4027,
  kIdCommentLabel = 4028,
  kIdPlatenLabel = 4029,
  kIdMediaLabel = 4030,
  kIdInkLabel = 4031,
  kIdPrintLabel = 4032,
  kIdSaturationLabel = 4033,
  kIdSaturationField = 4034,
  kIdShowWhite = 4035,
  kIdChange = 4036,
  kIdInkSetField = 4037,
  kIdChokeLabel = 4038,
  kIdPlaneC = 4039,           // radio buttons C, M, Y, K, always hidden
  kIdPlaneM = 4040,
  kIdPlaneY = 4041,
  kIdPlaneK = 4042,
  kIdInkWhiteLabel = 4043,
  kIdMaskLabel = 4044,
  kIdHighlightLabel = 4045,
  kIdBlackInkLabel = 4046,
  kIdInkSetLabel = 4047,
  kIdBackgroundLabel = 4048,
  kIdBlackInkField = 4049,
  kIdMaskField = 4050,
  kIdHighlightField = 4051,
  kIdInkWhiteField = 4052,
  kIdShowHighlight = 4053,
  kIdUniDirectionField = 4054,
  kIdBackgroundSwatch = 4055,
  kIdChokeField = 4056,
  kIdMultiPassLabel = 4057,
  kIdMultiPassField = 4058,
  kIdColorMatchingLabel = 4059,
  kIdColorMatchingField = 4060,
};

// The About box.
inline constexpr int kIdAboutVersion = 4033;
inline constexpr int kIdAboutNotice = 4034;

// Commands of the window menu from here to kAboutCommandLast open the About box.
inline constexpr unsigned kAboutCommand = 16;
inline constexpr unsigned kAboutCommandLast = 31;

// The timer that repaints once after the window was resized, and its delay.
inline constexpr unsigned kResizeTimer = 1;
inline constexpr unsigned kResizeDelayMs = 100;

}  // namespace viewer
