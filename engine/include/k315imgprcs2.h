/* K315ImgPrcs2: the image-processing engine of the PX-315 printer driver.
 *
 * The engine turns the RGB bands of one printed page into one print-data job.
 * The rendering plug-in opens a session with the two parameter blocks below,
 * hands it the page's bands from top to bottom, ends the page and closes the
 * session; every byte of print data leaves through the caller's output
 * callback, synchronously, while one of the entries runs.
 *
 * Records that cross the module boundary have a fixed layout: little-endian,
 * 32-bit signed integers unless noted, texts NUL-terminated ANSI strings in
 * fixed arrays. The first-generation library takes the same blocks.
 *
 * Every entry returns 0 or a negative code; a handle is a session pointer and
 * -1 stands for no handle. Codes by block: -20..-24 entries, -40..-54 line
 * pipeline, -61..-69 colour stage, -100..-107 calibration, -120..-124 ink
 * limit, -140..-161 halftoning, -221..-230 plane buffer, -240..-246 pass
 * buffer, -260..-262 row shifter, -300..-309 white choke, -320..-326 pass
 * emission, -402..-499 print-data writer, -500..-506 Improve, -521..-522
 * AutoSetting, -540..-547 key colour, -550..-553 white adjustment, -600..-611
 * custom conversion, -700..-719 look-up table and chroma, -801..-807
 * separation, -850..-881 layer and transparency files, -900..-902 ink front.
 */
#ifndef K315IMGPRCS2_H
#define K315IMGPRCS2_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(K315IMGPRCS2_BUILD)
#define K315_EXPORT __attribute__((visibility("default")))
#else
#define K315_EXPORT
#endif

/* White under-base settings (40 bytes). */
typedef struct WhiteSettings {
  int32_t whiteOn;          /* white layer printed (non-zero) or colour only (0) */
  int32_t whiteInkMode;     /* 1 colour + white without black, 2 with black, 3 White Only */
  int32_t whiteMultiLevel;  /* five levels over four bit-planes (cleared with a highlight level) */
  int32_t whiteAmount;      /* 200, 300 or 400: scale of the white calibration curves */
  int32_t chokeWidthX;      /* horizontal choke radius in pixels, 0 = none */
  int32_t chokeWidthY;      /* vertical choke radius in pixels, 0 = none */
  int32_t chokeWithColor;   /* choke removes white only under colour ink */
  int32_t whiteCurveLevel;  /* 0..40 mix of the white calibration curves */
  int32_t highlightLevel;   /* 0 none; 200, 300 or 400: three-level white and a highlight layer */
  int32_t maskLevel;        /* 1..5 under-base level */
} WhiteSettings;

/* What the print data says about the job (196 bytes). */
typedef struct ImgProcessJob {
  int32_t jobLetterSet;          /* 2: letters E, G/g, I/i; otherwise B, F/f, H/h */
  char platenName[36];           /* at most 32 characters are written */
  int32_t platenWidth;           /* 1/100 inch */
  int32_t platenHeight;          /* 1/100 inch */
  int32_t platenOffsetX;         /* 1/100 inch */
  int32_t platenOffsetY;         /* 1/100 inch */
  int32_t compression;           /* 0 none, 1 run-length, 2 zlib */
  int32_t compressionThreshold;  /* percent 0..100 */
  int32_t copies;                /* above 999 sent as 999 */
  char jobComment[18];           /* at most 17 characters */
  char documentName[65];         /* at most 64 characters */
  uint8_t fill151;
  int32_t headMoveMode;          /* 0 full width, 1 head moves over printed bytes only */
  int32_t bidiShift;             /* -8..8 bit shift of every second nozzle row */
  int32_t printMode;             /* 0 normal, 1 double printing, 2 yellow/black */
  int32_t settingsFlag;          /* sets flag 0x20 of the driver-settings record */
  int32_t uniDirectional;        /* printing in one direction only */
  int32_t multiPass;             /* colour layer printed in overlapping passes */
  uint8_t spareFlagA;
  uint8_t spareFlagB;
  uint8_t fill178[2];
  int32_t rowCountVariant;       /* every line feed carries n + 1 (0 for 1) */
  int32_t dotCountDump;          /* per-nozzle dot counts to "C:\PinDot.csv" */
  int32_t debugCopy;             /* 1: records copied to "prndata.dat" with checksums */
  int32_t doublePrintVariant;    /* double printing sent as 0x18 instead of 0x08 */
} ImgProcessJob;

/* How the image is processed (1704 bytes). */
typedef struct ImgProcessSettings {
  int32_t xResolutionIndex;    /* 0 = 600, 1 = 450, 2 = 300, 3 = 1200 dpi */
  int32_t yResolutionIndex;    /* 0 = 600, 1 = 450, 2 = 300 dpi */
  int32_t printMode;           /* 0..2 as in the job block */
  int32_t autoDataFiles;       /* engine picks data files and limits from the AutoSetting file */
  int32_t customFeeds;         /* feeds from feedTable instead of the built-in table */
  int32_t feedTable[8];        /* custom feeds in nozzle rows */
  WhiteSettings white;
  int32_t keyColorOn;          /* key (transparent) colour rule on */
  uint32_t keyColorRgb;        /* 0x00BBGGRR */
  int32_t keyColorRadius;      /* tolerance radius */
  int32_t chromaLevel;         /* 0..40 saturation step */
  int32_t improveLevel;        /* 0..40 contrast step */
  char layerMaskPath[260];     /* layer (mask) file to read */
  int32_t inkVolumeIndex;      /* 0..9 */
  int32_t separationMode;      /* 2 no black / White Only, 3 with black, 5 and 6 direct */
  char calibrationPath[260];
  char grayPath[260];
  char lutPath[260];
  char improvePath[260];
  int32_t inkLimitPercent;     /* 0..400 */
  int32_t lutBypass;           /* look-up table not applied on the direct path */
  int32_t halftoneType;        /* 0 ordered dither, 1 error diffusion */
  int32_t cmykInputCalibrate;
  float blackFactor;           /* ink limiter scale 1.0..1000.0 */
  int32_t sideFileMode;        /* 1 no job header at open; 2 read transparency records */
  char transparencyPath[260];
} ImgProcessSettings;

/* The band bitmap's header (a BITMAPINFOHEADER, 40 bytes). The engine reads
 * biWidth (pixels per row) and biHeight (rows in the band). */
typedef struct BandInfo {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
} BandInfo;

/* The output callback. `data` is borrowed for the call. `recordComplete` is 1
 * on the last piece of a record; after such a piece the callee appends zero
 * bytes up to the next multiple of four. `stream` is 0, 1 or 2; a call with
 * `endOfStream` 1 (data NULL, length 0) ends stream 2 or 1, and the callee
 * places what it holds of that stream into the job at that moment.
 * A negative result means the write failed. */
typedef int32_t (*PrintDataWriteFn)(const uint8_t* data, int32_t length, intptr_t user,
                                    int32_t recordComplete, int32_t stream, int32_t endOfStream);

/* Opens a session and writes the job header. Returns the handle, or -1 with
 * the code in *error (0 on success). */
K315_EXPORT intptr_t OpenVLImgProcessParam2(const ImgProcessJob* job, const ImgProcessSettings* settings,
                                            int32_t pageWidth, intptr_t user, PrintDataWriteFn write,
                                            int32_t* error);
/* One band: rows top to bottom, 3 bytes per pixel (red first), rows padded
 * to four bytes; rgbRows NULL for a blank band. firstRow is the page row of
 * the band's first row. */
K315_EXPORT int32_t VLImgProcess2(intptr_t handle, const uint8_t* rgbRows, const BandInfo* band,
                                  int32_t firstRow);
/* Flushes the page and writes the page totals. */
K315_EXPORT int32_t VLEndPage2(intptr_t handle);
/* Writes the job end and frees the session. */
K315_EXPORT int32_t CloseVLImgProcessParam2(intptr_t handle);

/* Layer files: a key-colour mask of a page, one bit per pixel (bit 7 of a
 * row's first byte is its first pixel), set where the pixel has exactly the
 * key colour. The file starts with rowBytes = ceil(width / 8) (32-bit
 * little-endian), then one record per row: 40 0D 00 00 for a row without
 * the key colour, or 40 0E, rowBytes (16-bit big-endian) and the row's mask
 * bytes. A later job names the file in layerMaskPath and prints only inside
 * the mask. Codes -870..-881. */

/* Creates the file at `path` for pages `width` pixels wide (at most
 * 524,280) and the key colour key[0..2] (R, G, B). Returns the handle, or
 * -1 with the code in *error: -873 no memory, -870 row buffer or a width no
 * file can hold, -871 the file cannot be created, -872 the header cannot be
 * written. */
K315_EXPORT intptr_t OpenVLMakeLayerFileParam(const char* path, const int32_t key[3], int32_t width,
                                              int32_t* error);
/* Appends one record per band row (rows as for VLImgProcess2; rgbRows NULL
 * makes every row blank). -876 missing handle, -875 a band whose
 * ceil(biWidth / 8) differs (nothing written); a failed write stops the
 * band: -878 blank record, -879 / -880 head / bits of a mask record. */
K315_EXPORT int32_t VLMakeLayerFile(intptr_t handle, const uint8_t* rgbRows, const BandInfo* band);
/* Writes out what is buffered and frees the handle: 0, -874 for a missing
 * handle, -878 when the buffered records cannot be written. */
K315_EXPORT int32_t CloseVLMakeLayerFileParam(intptr_t handle);

/* Transparency records: a grey (opacity) layer of a page, sent as records
 * through the output callback of an open session, on its colour layer's
 * stream (open the session with sideFileMode 1 to get the records alone).
 * A later job names the stored stream in transparencyPath with
 * sideFileMode 2; its colour inks are then scaled by grey / 255 and its
 * white by a fixed curve. Records start with "##", numbers big-endian: a
 * 16-byte header (width at offset 8; a and b at offsets 10 and 11), then
 * for every row with a grey value below 255 a 16-byte row header (row at
 * offset 8) and a data record (12-byte head: n + 4, left and right trims;
 * then n grey values, raw or run-length coded). Codes -870..-881. */

/* Opens the writer on `session` (from OpenVLImgProcessParam2) for pages
 * `width` pixels wide (1..65531) and writes the header. Returns the handle,
 * or -1 with the code in *error: -873 no memory, -870 row buffer or a width
 * the records cannot hold, -871 no session, -872 the callback refused the
 * header. */
K315_EXPORT intptr_t OpenVLMakeTransFileParam2(intptr_t session, int32_t width, int32_t a, int32_t b,
                                               int32_t* error);
/* The records of one band; its rows are page rows firstRow, firstRow + 1,
 * ... (at most 65535); rgbRows NULL writes nothing. -876 missing handle,
 * -875 another width or rows beyond 65535 (nothing written); a refused
 * record stops the band: -878 row header, -879 data head, -880 data. */
K315_EXPORT int32_t VLMakeTransFile2(intptr_t handle, const uint8_t* rgbRows, const BandInfo* band,
                                     int32_t firstRow);
/* Ends the colour layer's stream and frees the handle: the callback's
 * end-of-stream result, or -874 for a missing handle. */
K315_EXPORT int32_t CloseVLMakeTransFileParam2(intptr_t handle);

/* Custom colour conversion: the engine's colour parts for one line of
 * pixels at a time, without a print job (1324 bytes, copied at open).
 * Paths are NUL-terminated ANSI; an empty path leaves its part out. */
typedef struct CustomImgPrcsParam {
  char calibrationPath[260];  /* Calibration file (type 6) */
  char grayPath[260];         /* Gray file of separation modes 0 and 3 */
  char lutPath[260];          /* RGB to RGB look-up table, depth 10 */
  char improvePath[260];      /* Improve file: contrast step through the table */
  char chromaOn[260];         /* non-empty: saturation step at chromaLevel */
  int32_t improveLevel;       /* 0..40 */
  int32_t chromaLevel;        /* 0..40, 0 = no saturation step */
  int32_t inkLimitPercent;    /* total ink in percent, 0 = no limit */
  float blackFactor;          /* ink limiter's black factor */
  int32_t separationOn;       /* separate into K, Y, C, M */
  int32_t separationMode;     /* 0..5; 5: thresholded inks, no calibration */
} CustomImgPrcsParam;

/* Builds the parts the record asks for. Returns the handle, or -1 with the
 * code in *error: -600 no memory, -602 a table or Improve file together
 * with calibration or ink limit but without separation, -610 / -611 an
 * improve / chroma level outside 0..40, or a part's code (-700..-719 table
 * and chroma, -709 a table not of depth 10, -500..-506 Improve, -801..-807
 * separation, -100..-107 calibration, -120..-124 ink limit). */
K315_EXPORT intptr_t OpenVLCustomImgPrcs(const CustomImgPrcsParam* param, int32_t* error);
/* Converts `count` pixels. data: R, G, B bytes per pixel, or, without table
 * and separation, four planes of count bytes (K, Y, C, M). out: four planes
 * of count 16-bit ink amounts (K, Y, C, M; 65280 = full ink), or with only a
 * table count x 3 values R, G, B (x 64 of the table's 0..1020). 0 or the
 * first negative code (-607, -608 no memory, -609, a part's code); a
 * missing handle writes nothing and returns 0. */
K315_EXPORT int32_t VLCustomImgPrcs(intptr_t handle, int32_t count, const uint8_t* data, int16_t* out);
/* Frees the handle: 0, -606 for a missing handle, or the first negative code
 * of freeing the separation, the calibration and the ink limiter. */
K315_EXPORT int32_t CloseVLCustomImgPrcs(intptr_t handle);

#ifdef __cplusplus
}  /* extern "C" */

static_assert(sizeof(WhiteSettings) == 40);
static_assert(offsetof(WhiteSettings, highlightLevel) == 32 && offsetof(WhiteSettings, maskLevel) == 36);

static_assert(sizeof(ImgProcessJob) == 196);
static_assert(offsetof(ImgProcessJob, platenName) == 4);
static_assert(offsetof(ImgProcessJob, platenWidth) == 40);
static_assert(offsetof(ImgProcessJob, platenOffsetY) == 52);
static_assert(offsetof(ImgProcessJob, compression) == 56);
static_assert(offsetof(ImgProcessJob, compressionThreshold) == 60);
static_assert(offsetof(ImgProcessJob, copies) == 64);
static_assert(offsetof(ImgProcessJob, jobComment) == 68);
static_assert(offsetof(ImgProcessJob, documentName) == 86);
static_assert(offsetof(ImgProcessJob, headMoveMode) == 152);
static_assert(offsetof(ImgProcessJob, bidiShift) == 156);
static_assert(offsetof(ImgProcessJob, printMode) == 160);
static_assert(offsetof(ImgProcessJob, settingsFlag) == 164);
static_assert(offsetof(ImgProcessJob, uniDirectional) == 168);
static_assert(offsetof(ImgProcessJob, multiPass) == 172);
static_assert(offsetof(ImgProcessJob, spareFlagA) == 176 && offsetof(ImgProcessJob, spareFlagB) == 177);
static_assert(offsetof(ImgProcessJob, rowCountVariant) == 180);
static_assert(offsetof(ImgProcessJob, dotCountDump) == 184);
static_assert(offsetof(ImgProcessJob, debugCopy) == 188);
static_assert(offsetof(ImgProcessJob, doublePrintVariant) == 192);

static_assert(sizeof(ImgProcessSettings) == 1704);
static_assert(offsetof(ImgProcessSettings, printMode) == 8);
static_assert(offsetof(ImgProcessSettings, autoDataFiles) == 12);
static_assert(offsetof(ImgProcessSettings, customFeeds) == 16);
static_assert(offsetof(ImgProcessSettings, feedTable) == 20);
static_assert(offsetof(ImgProcessSettings, white) == 52);
static_assert(offsetof(ImgProcessSettings, keyColorOn) == 92);
static_assert(offsetof(ImgProcessSettings, keyColorRgb) == 96);
static_assert(offsetof(ImgProcessSettings, keyColorRadius) == 100);
static_assert(offsetof(ImgProcessSettings, chromaLevel) == 104);
static_assert(offsetof(ImgProcessSettings, improveLevel) == 108);
static_assert(offsetof(ImgProcessSettings, layerMaskPath) == 112);
static_assert(offsetof(ImgProcessSettings, inkVolumeIndex) == 372);
static_assert(offsetof(ImgProcessSettings, separationMode) == 376);
static_assert(offsetof(ImgProcessSettings, calibrationPath) == 380);
static_assert(offsetof(ImgProcessSettings, grayPath) == 640);
static_assert(offsetof(ImgProcessSettings, lutPath) == 900);
static_assert(offsetof(ImgProcessSettings, improvePath) == 1160);
static_assert(offsetof(ImgProcessSettings, inkLimitPercent) == 1420);
static_assert(offsetof(ImgProcessSettings, lutBypass) == 1424);
static_assert(offsetof(ImgProcessSettings, halftoneType) == 1428);
static_assert(offsetof(ImgProcessSettings, cmykInputCalibrate) == 1432);
static_assert(offsetof(ImgProcessSettings, blackFactor) == 1436);
static_assert(offsetof(ImgProcessSettings, sideFileMode) == 1440);
static_assert(offsetof(ImgProcessSettings, transparencyPath) == 1444);
static_assert(sizeof(float) == 4);

static_assert(sizeof(CustomImgPrcsParam) == 1324);
static_assert(offsetof(CustomImgPrcsParam, grayPath) == 260 && offsetof(CustomImgPrcsParam, lutPath) == 520);
static_assert(offsetof(CustomImgPrcsParam, improvePath) == 780 && offsetof(CustomImgPrcsParam, chromaOn) == 1040);
static_assert(offsetof(CustomImgPrcsParam, improveLevel) == 1300);
static_assert(offsetof(CustomImgPrcsParam, chromaLevel) == 1304);
static_assert(offsetof(CustomImgPrcsParam, inkLimitPercent) == 1308);
static_assert(offsetof(CustomImgPrcsParam, blackFactor) == 1312);
static_assert(offsetof(CustomImgPrcsParam, separationOn) == 1316);
static_assert(offsetof(CustomImgPrcsParam, separationMode) == 1320);

static_assert(sizeof(BandInfo) == 40);
static_assert(offsetof(BandInfo, biWidth) == 4 && offsetof(BandInfo, biHeight) == 8);
#endif

#endif /* K315IMGPRCS2_H */
