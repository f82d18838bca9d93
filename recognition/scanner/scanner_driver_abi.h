/* Entry points of a document-scanner driver module.
 *
 * A driver module is a shared object supplied with the scanner (FS533.so for
 * the USB device 0a82:5303, IDA3.so for 0a82:6613). Mirrit loads it by
 * absolute path and looks up these names; every name its scanner model uses
 * must be present. All entry points use the calling convention below, run on
 * the caller's thread and are called one at a time.
 *
 * Success and failure: the calls marked "nonzero = success" answer 0 on
 * failure; IO_GetImageBlock answers the number of lines delivered (0 or less
 * is a failure); the answers of the other calls are ignored unless noted.
 *
 * Page transfer. After IO_StartScanPage has given the page's width and height
 * in pixels, the caller reads the page through IO_GetImageBlock:
 *   1. Lead-in: the first request after IO_StartScanPage asks for the lines
 *      the scanner delivers before the page itself (58 lines for an FS533
 *      colour or 1-bit pass, 25 for its grey second pass; 20 for an IDA3
 *      page at the front sensor, 30 at the second sensor). The caller
 *      discards them.
 *   2. Then the page's own lines, top line of the picture first, in blocks of
 *      at most 50 lines, `height` lines in all.
 * Inside one block the lines are written in engine-image order: the lowest
 * line of the block (the one scanned last) at `destination`, each line
 * taking one padded row of the engine image (see the depth below), and the
 * block's first-scanned line in its last row. A driver that delivers fewer
 * lines than asked makes the caller end the scan as failed.
 *
 * Row layout of a delivered line: the colour mode at byte 0 of the parameter
 * record selects 1 bit per pixel (2), 8-bit grey (1 or 64) or 24-bit colour
 * (any other value, bytes blue, green, red); a line is padded to a multiple
 * of 4 bytes: (w + 31) / 32 * 4, (w + 3) / 4 * 4 or (3 * w + 3) / 4 * 4
 * bytes for a page w pixels wide.
 */
#ifndef MIRRIT_SCANNER_DRIVER_ABI_H_
#define MIRRIT_SCANNER_DRIVER_ABI_H_

#include <stdint.h>

#include "common/platform/korvan_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The 86-byte parameter record handed to IO_GetPageDimension,
 * IO_StartScanPage and IO_GetImageBlock. Fields are little-endian 16-bit
 * values at these byte offsets; every other byte is zero. */
#define MIRRIT_DRIVER_RECORD_SIZE 86
#define MIRRIT_DRIVER_RECORD_COLOUR_MODE 0
#define MIRRIT_DRIVER_RECORD_RESOLUTION 4
#define MIRRIT_DRIVER_RECORD_X_OFFSET 6
#define MIRRIT_DRIVER_RECORD_Y_OFFSET 8
#define MIRRIT_DRIVER_RECORD_FIELD_10 10 /* driver-defined; 10 */
#define MIRRIT_DRIVER_RECORD_FIELD_12 12 /* driver-defined; 255 */
#define MIRRIT_DRIVER_RECORD_FIELD_62 62 /* driver-defined; 1 */
#define MIRRIT_DRIVER_RECORD_WINDOW_TOP 74
#define MIRRIT_DRIVER_RECORD_WINDOW_LEFT 76
#define MIRRIT_DRIVER_RECORD_WINDOW_HEIGHT 78
#define MIRRIT_DRIVER_RECORD_WINDOW_WIDTH 80

/* Nonzero when the scanner named `device_name` is attached. */
typedef int32_t(KORVAN_STDCALL* IO_HasScanner_fn)(const char* device_name);
/* Start and end of a scanning session. IO_StartScan: nonzero = success. */
typedef int32_t(KORVAN_STDCALL* IO_StartScan_fn)(void);
typedef int32_t(KORVAN_STDCALL* IO_EndScan_fn)(void);
/* Calibration (argument 0); the answer is handed to the host. */
typedef int32_t(KORVAN_STDCALL* IO_CalibrateScanner_fn)(int32_t mode);
/* Paper at the front sensor (IO_IsPaperOn) or at the second sensor
 * (IO_IsPaperOn2, IDA3 only): 1 in the low byte when a document lies there. */
typedef int32_t(KORVAN_STDCALL* IO_IsPaperOn_fn)(void);
/* Page size in pixels for the record: nonzero = success. */
typedef int32_t(KORVAN_STDCALL* IO_GetPageDimension_fn)(uint8_t* record, int32_t* width, int32_t* height);
typedef int32_t(KORVAN_STDCALL* IO_StartScanPage_fn)(uint8_t* record, int32_t* width, int32_t* height);
/* Writes up to `lines` lines at `destination` (see the page transfer above)
 * and answers how many it wrote; 0 or less is a failure. */
typedef int16_t(KORVAN_STDCALL* IO_GetImageBlock_fn)(uint8_t* destination, int32_t lines, uint8_t* record,
                                                     int32_t width, int32_t height);
/* 16-bit button state, handed to the host sign-extended. */
typedef int16_t(KORVAN_STDCALL* IO_IsButtonDown_fn)(void);
/* Motor direction 0 or 1. */
typedef int32_t(KORVAN_STDCALL* IO_ReverseMotor_fn)(int32_t direction);
/* Mirroring of the IDA3 sensor: (0, 0) front side, (1, 0) second side. */
typedef int32_t(KORVAN_STDCALL* IO_SetMirror_fn)(int32_t mirror, int32_t reserved);
/* Fills the two values; the answer is handed to the host. */
typedef int32_t(KORVAN_STDCALL* IO_GetVidPid_fn)(int32_t* vendor, int32_t* product);
/* The remaining calls take no arguments: IO_Clean, IO_IsCalibrationNeeded,
 * IO_FeedOn, IO_FeedOn_S, IO_FeedPage, IO_EndScanPage, IO_FeedBack (its
 * answer is handed to the host), IO_Beeps, IO_StopFeed, IO_FeedBack2,
 * IO_SetColor, IO_SetGamma. IO_Clean, IO_IsCalibrationNeeded, IO_FeedOn_S,
 * IO_FeedPage, IO_Beeps, IO_SetColor and IO_SetGamma must be present but
 * are never called. */
typedef int32_t(KORVAN_STDCALL* IO_Plain_fn)(void);

#ifdef __cplusplus
}
#endif

#endif /* MIRRIT_SCANNER_DRIVER_ABI_H_ */
