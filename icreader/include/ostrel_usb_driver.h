/* ABI of the USB driver module that libostrel uses to reach the reader.
 *
 * A driver module is a shared object that exports one symbol,
 * `ostrel_usb_driver`, an OstrelUsbDriver table whose abi_version is
 * OSTREL_USB_DRIVER_ABI. libostrel loads it by absolute path only (setting
 * OSTREL_USB_DRIVER, by default EasyD12.so beside libostrel.so) and calls its
 * four operations from the caller's thread; a module need not be reentrant.
 *
 * Every operation takes a buffer, a length in bytes and a timeout in
 * milliseconds, and answers 0 on success, nonzero on failure:
 *  - control_write sends `length` bytes (16 for every control message).
 *  - control_read reads `length` bytes of the reader's control answer.
 *  - bulk_write sends `length` bytes as one USB transfer (libostrel never
 *    sends more than 64 bytes at once).
 *  - bulk_read reads at most `length` bytes of one transfer from the reader.
 *    A short transfer (the reader ends it with fewer bytes than asked for)
 *    is a success: the bytes received are at the start of the buffer and the
 *    rest of the buffer is set to 0. A transfer that brings no byte before the
 *    timeout is a failure; the buffer's contents are then undefined.
 * A reader answer longer than the length asked for stays in the pipe and is
 * delivered by the following bulk reads. */
#ifndef OSTREL_USB_DRIVER_H_
#define OSTREL_USB_DRIVER_H_

#include <stdint.h>

#include "common/platform/korvan_export.h"

#ifdef __cplusplus
extern "C" {
#endif

#define OSTREL_USB_DRIVER_ABI 1u
#define OSTREL_USB_DRIVER_SYMBOL "ostrel_usb_driver"

typedef struct OstrelUsbDriver {
  uint32_t abi_version;
  int32_t(KORVAN_STDCALL* control_read)(uint8_t* buffer, int32_t length, int32_t timeout_ms);
  int32_t(KORVAN_STDCALL* bulk_read)(uint8_t* buffer, int32_t length, int32_t timeout_ms);
  int32_t(KORVAN_STDCALL* control_write)(const uint8_t* buffer, int32_t length, int32_t timeout_ms);
  int32_t(KORVAN_STDCALL* bulk_write)(const uint8_t* buffer, int32_t length, int32_t timeout_ms);
} OstrelUsbDriver;

#ifdef __cplusplus
}
#endif

#endif /* OSTREL_USB_DRIVER_H_ */
