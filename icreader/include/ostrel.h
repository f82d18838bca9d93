/* libostrel: contact IC-card reader on a USB link.
 *
 * Every function runs on the caller's thread, keeps its state in the
 * library's globals and expects the caller to serialise calls.
 *
 * Results:
 *  - gen_ calls answer 0 on success and 1 on failure; the reason is left in
 *    g_Status (0 success, 0x60 USB write failed, 0x61 USB read failed, 0x62 the
 *    reader refused a mode switch, 0x64 frame data too long, 0x9F no valid
 *    reply, any other value the status byte of the reader's answer).
 *  - the classic calls answer 0 on success and -1 on failure (dv_beep: 1);
 *    ic_init answers the device handle 1, or 0 on failure. Device handle
 *    arguments are accepted and ignored.
 *
 * Text (card names, types) is GBK, zero-terminated. Buffers the caller hands
 * in must hold what the call writes: a card name 51 bytes, each card table
 * 100 x 50 bytes, gen_GetInfo 72 bytes, gen_GetHexInfo 24, 4 x 4, 24 and 80
 * bytes, lib_ver 2 bytes.
 *
 * CPU cards (card type "CPUCARD"): a status word buffer holds 2 bytes, a
 * response buffer Le bytes (256 when Le is 0, and for Select_File_FID and
 * Select_File_Name), an ATR buffer 33 bytes, an Inter_Authen challenge 8
 * bytes, a load record 18 and a purchase record 17 bytes; the argument
 * blocks are in ostrel_cpucard_types.h. A DES key schedule holds 64 32-bit
 * words (256 bytes).
 *
 * The reader is reached through a USB driver module (see
 * ostrel_usb_driver.h) loaded from OSTREL_USB_DRIVER, by default EasyD12.so
 * beside this library. Command templates come from info.inf in the folder
 * OSTREL_DATFILES, by default "datfiles" beside this library, else from
 * /usr/share/ostrel/datfiles. */
#ifndef OSTREL_H_
#define OSTREL_H_

#include <stdint.h>

#include "common/platform/korvan_export.h"
#include "icreader/include/ostrel_cpucard_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define OSTREL_FUNCTION(result, name, parameters) KORVAN_EXPORT result KORVAN_STDCALL name parameters;
#define OSTREL_DATA(type, name, bounds) KORVAN_EXPORT extern type name bounds;
#include "icreader/include/ostrel_exports.inc"
#undef OSTREL_FUNCTION
#undef OSTREL_DATA

#ifdef __cplusplus
}
#endif

#endif /* OSTREL_H_ */
