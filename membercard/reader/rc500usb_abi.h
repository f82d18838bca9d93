/* The contactless reader driver's entry points, as the member-card library
 * binds them from the driver module by name. Every call answers one byte,
 * 0 on success. The module is loaded by absolute path (SOBREL_READER_DRIVER,
 * default RC500USB.so beside the library). */
#ifndef KORVAN_RC500USB_ABI_H
#define KORVAN_RC500USB_ABI_H

#include <stdint.h>

#include "common/platform/korvan_export.h"

typedef uint8_t(KORVAN_STDCALL* Rc500InitFn)(void);
typedef uint8_t(KORVAN_STDCALL* Rc500ResetFn)(int32_t mode);
/* `card_type` receives the card type (32 bits reserved). */
typedef uint8_t(KORVAN_STDCALL* Rc500RequestFn)(int32_t mode, uint32_t* card_type);
/* `serial` receives the 32-bit card serial. */
typedef uint8_t(KORVAN_STDCALL* Rc500AnticollFn)(int32_t bits, uint32_t* serial);
/* `size` receives the card's size byte. */
typedef uint8_t(KORVAN_STDCALL* Rc500SelectFn)(uint32_t serial, uint8_t* size);
/* The meaning of the four values belongs to the driver. */
typedef uint8_t(KORVAN_STDCALL* Rc500BuzzerFn)(int32_t a, int32_t b, int32_t c, int32_t d);
typedef uint8_t(KORVAN_STDCALL* Rc500HaltFn)(void);
typedef uint8_t(KORVAN_STDCALL* Rc500ExitFn)(void);

#endif
