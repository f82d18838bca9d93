/* Mirrit: identity-document scanning and recognition.
 *
 * The host loads libmirrit.so and calls these exports one at a time on one
 * thread. Texts are GBK. Results are integer codes, 0 meaning success.
 *
 * Common arguments of the recognition exports:
 *   image_path   the image file scanned into or read from (BMP, TIFF or JPEG
 *                by its extension); at most 248 characters.
 *   record       a caller buffer of 1072 bytes that receives the recognition
 *                result record: zero-terminated GBK fields at offsets 0 name
 *                (40 bytes), 40 sex (10), 50 nation (20), 70 birth date (50),
 *                120 address, place or country (200), 320 date of issue (50),
 *                370 date of expiry (50), 420 document number (40), 460
 *                document or nationality text (100), 560 extra text 1 (256),
 *                816 extra text 2 (256).
 *   write_text   low byte nonzero: also write the record's non-empty fields
 *                to the image path with its last four characters replaced by
 *                "_result.txt".
 *   selection    bits choosing the optional fields: 0x01 name, 0x02 sex and
 *                nation, 0x04 birth date, 0x08 address, 0x10 number, 0x20
 *                date of issue.
 *   box_path     an image file that receives a cut-out of the document, or
 *                null.
 *   scan_type    a document window of the scanner (low 16 bits count).
 *
 * Recognition answers: 0 success; 1 scan failed or scan type not supported
 * (passport "OnlyALL": also the image cannot be opened); 2 record filled but
 * the text file could not be created; 3 engine not initialised (most
 * "OnlyALL" variants also: no scanner); 4 no scanner bound or attached;
 * other values are the engine's own codes.
 *
 * Settings (environment): MIRRIT_DATA_DIR, the recognition data folder
 * (default: the host folder); MIRRIT_DRIVER_DIR, the folder of the scanner
 * driver modules FS533.so and IDA3.so (default: beside this library);
 * MIRRIT_SYSFS_ROOT, the USB device tree (default /sys/bus/usb/devices). */
#ifndef MIRRIT_H_
#define MIRRIT_H_

#include <stdint.h>

#include "common/platform/korvan_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The scan parameter block of ScanImageOther: eleven 32-bit fields. */
typedef struct MirritScanParameters {
  int32_t window_left;
  int32_t window_top;
  int32_t window_width;
  int32_t window_height;
  int32_t colour_mode; /* 1 or 64: 8-bit grey; 2: 1-bit; other: 24-bit colour */
  int32_t x_offset;
  int32_t y_offset;
  int32_t resolution; /* dots per inch */
  int32_t driver_field_32;
  int32_t driver_field_36;
  int32_t driver_field_40;
} MirritScanParameters;

/* "Version 2.1.3" (constant text). */
KORVAN_EXPORT const char* KORVAN_STDCALL GetVersionInfo(void);
/* Initialises both engines once and binds the attached scanner's driver:
 * 0 ready; 1 an engine failed to initialise; 2 no supported scanner or its
 * driver could not be bound. */
KORVAN_EXPORT int32_t KORVAN_STDCALL LoadIdcardLibrary(void);
/* Unloads the driver: 0 when none was bound, else nonzero when its module
 * was unloaded. The engines stay initialised. */
KORVAN_EXPORT int32_t KORVAN_STDCALL FreeIdcardLibrary(void);
/* Presence code (4, 8, 16, 18) when the scanner is absent; 0 without a
 * driver; else the driver's calibration answer. */
KORVAN_EXPORT int32_t KORVAN_STDCALL CalibrateScanner(void);
/* 4 without a driver; else the scanner's button state. */
KORVAN_EXPORT int32_t KORVAN_STDCALL GetButtonDownType(void);
/* Scans the window of scan_type into image_path: 0 scanned; 1 type not
 * supported or scanner failure; 2 image not saved; 3 no driver (or another
 * failure). */
KORVAN_EXPORT int32_t KORVAN_STDCALL ScanImageEx(const char* image_path, int32_t scan_type);
/* As ScanImageEx, leaving the document in the scanner where it can. */
KORVAN_EXPORT int32_t KORVAN_STDCALL ScanImageEx_NoBack(const char* image_path, int32_t scan_type);
/* Scans with the caller's parameters: 0 scanned; -1 scanner failure; -3
 * image not saved; -2 no driver. */
KORVAN_EXPORT int32_t KORVAN_STDCALL ScanImageOther(const char* image_path, const MirritScanParameters* parameters);
/* Feeds the document back out: the driver's answer, 0 without a driver. */
KORVAN_EXPORT int32_t KORVAN_STDCALL FeedBackScanner(void);
/* Fills the scanner's USB vendor and product; does nothing without a
 * driver. */
KORVAN_EXPORT void KORVAN_STDCALL GetVidPid(int32_t* vendor, int32_t* product);

/* Resident ID cards. */
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogIdcardExALL(const char* image_path, char* record, int32_t write_text,
                                                      int32_t reserved, int32_t selection, const char* box_path,
                                                      int32_t scan_type);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogIdcardOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                        int32_t reserved, int32_t selection, const char* box_path);
/* feed_mode (low byte): 0 normal, 1 with a grey second image, 2 without
 * feeding back. */
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogIdcardRe(const char* image_path, char* record, int32_t write_text,
                                                   int32_t reserved, int32_t selection, const char* box_path,
                                                   int32_t scan_type, int32_t feed_mode);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogNewIdMirrit(const char* image_path, char* record, int32_t write_text,
                                                      int32_t selection, const char* box_path);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogNewIdcardOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                           int32_t selection, const char* box_path);

/* Passports, the passport code-line region, Taiwan and HK/Macao permits. */
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogPassPortALL(const char* image_path, char* record, int32_t write_text,
                                                      int32_t selection, const char* box_path);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogPassPortOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                          int32_t selection, const char* box_path);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogPassPortALL_Region(const char* image_path, char* record, int32_t write_text,
                                                             int32_t selection);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogPassPortOnlyALL_Region(const char* image_path, char* record,
                                                                 int32_t write_text, int32_t selection);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogTBZALL(const char* image_path, char* record, int32_t write_text,
                                                 int32_t selection, const char* box_path);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogTBZOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                     int32_t selection, const char* box_path);
/* Three names of one operation each. */
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogFXZALL(const char* image_path, char* record, int32_t write_text,
                                                 int32_t selection, const char* box_path);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogHXZALL(const char* image_path, char* record, int32_t write_text,
                                                 int32_t selection, const char* box_path);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogMacaoHKFaceALL(const char* image_path, char* record, int32_t write_text,
                                                         int32_t selection, const char* box_path);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogFXZOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                     int32_t selection, const char* box_path);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogHXZOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                     int32_t selection, const char* box_path);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogMacaoHKFaceOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                             int32_t selection, const char* box_path);
/* Not supported: always 3, nothing touched. */
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogDPALL(const char* image_path, char* record, int32_t write_text,
                                                int32_t selection, const char* box_path);
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogDPOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                    int32_t selection, const char* box_path);

#ifdef __cplusplus
}
#endif

#endif /* MIRRIT_H_ */
