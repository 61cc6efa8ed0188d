/* K315ImgPrcs: the first-generation image-processing library, which lies
 * outside the system. The rendering plug-in imports its four session entries
 * (the same blocks, arguments and codes as the second-generation engine's,
 * k315imgprcs2.h) and reaches its three layer-file entries, which carry the
 * same names as the engine's, through the library's own handle.
 *
 * The stand-in answers every session entry through the engine library in its
 * own folder; when that cannot be loaded, each entry fails with -1. */
#ifndef K315IMGPRCS_H
#define K315IMGPRCS_H

#include "k315imgprcs2.h"

#ifdef __cplusplus
extern "C" {
#endif

intptr_t OpenVLImgProcessParam(const ImgProcessJob* job, const ImgProcessSettings* settings, int32_t pageWidth,
                               intptr_t user, PrintDataWriteFn write, int32_t* error);
int32_t VLImgProcess(intptr_t handle, const uint8_t* rgbRows, const BandInfo* band, int32_t firstRow);
int32_t VLEndPage(intptr_t handle);
int32_t CloseVLImgProcessParam(intptr_t handle);

#ifdef __cplusplus
}  /* extern "C" */
#endif

#endif /* K315IMGPRCS_H */
