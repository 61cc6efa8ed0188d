/* The viewer library's entries (PXQDlg.dll) and their one argument.
 *
 * A caller loads the library by its shipped name and finds the entries by
 * the names it knows, "_PXQuick@4" (the generic tool set's language) and
 * "_PXQuick315@4" (this printer's tool set's language), through the
 * platform's table of decorated names (platform/modules/export_names.h). Each runs
 * the viewer's dialog modally on the caller's thread and returns 1 (ended
 * with OK: Save in preview mode), 2 (closed) or -1 (a refused request, or
 * the dialog could not be made). */
#ifndef VIEWER_VIEWER_REQUEST_H
#define VIEWER_VIEWER_REQUEST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Mode 0: the viewer (the file comes from the host program's command line
 * or from the user). Mode 1: the preview of the file in `path`. */
typedef struct ViewerRequest {
  int32_t mode;
  int32_t saveFlag; /* in: the preview's "Save to File" state; out: its state when the dialog closed */
  char path[260];   /* ANSI, NUL-terminated; read in mode 1 only */
} ViewerRequest;

/* The symbols behind "_PXQuick@4" and "_PXQuick315@4". */
typedef int (*PXQuickEntry)(ViewerRequest* request);
int PXQuick(ViewerRequest* request);
int PXQuick315(ViewerRequest* request);

#ifdef __cplusplus
}
static_assert(sizeof(ViewerRequest) == 268, "ViewerRequest is 268 bytes");
static_assert(offsetof(ViewerRequest, saveFlag) == 4 && offsetof(ViewerRequest, path) == 8,
              "ViewerRequest fields follow each other without gaps");
#endif

#endif
