/* Sobrel: the member-card account client.
 *
 * Money and query calls go to the member-card web service named in
 * SystemPara.INF; OpenDataModule must come first (before it they answer 0).
 * Texts are zero-terminated GBK. Booleans are one byte (0 or 1).
 *
 * Where a Windows build shows a message box (caption "KORVAN") or asks the
 * host to quit, this library calls hooks: install your own with
 * SobrelSetMessageHook and SobrelSetQuitHook; the defaults write to stderr.
 */
#ifndef KORVAN_SOBREL_H
#define KORVAN_SOBREL_H

#include <stdint.h>

#include "common/platform/korvan_export.h"

/* Caption and text are GBK, valid during the call only. */
typedef void(KORVAN_STDCALL* SobrelMessageHook)(const char* caption, const char* text);
typedef void(KORVAN_STDCALL* SobrelQuitHook)(void);

KORVAN_EXTERN_C KORVAN_EXPORT void KORVAN_STDCALL OpenDataModule(void);
KORVAN_EXTERN_C KORVAN_EXPORT void KORVAN_STDCALL CloseDataModule(void);

/* Reads the serial of the contactless card on the reader: 0 (stored in
 * *serial), 50 no card (or no reader driver), 51 anticollision failed,
 * 52 select failed. */
KORVAN_EXTERN_C KORVAN_EXPORT int32_t KORVAN_STDCALL HybhRead(uint32_t* serial);

/* Always 1. */
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL Hybhfjz(const char* card_number);

/* Freeze, release, refund, charge: 1 when the service answered code 1. The
 * second text is not used. */
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL HybhJedj(const char* card_number, const char* unused,
                                                              double amount);
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL HybhJejd(const char* card_number, const char* unused,
                                                              double amount);
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL HybhXftk(const char* card_number, const char* unused,
                                                              double amount);
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL HybhXfjz(const char* card_number, const char* unused,
                                                              double amount);

/* Queries a member and mirrors it into the hotel database: 1 on success. */
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL HybhQuery(const char* query);

/* Hooks; a null hook restores the default. */
KORVAN_EXTERN_C KORVAN_EXPORT void KORVAN_STDCALL SobrelSetMessageHook(SobrelMessageHook hook);
KORVAN_EXTERN_C KORVAN_EXPORT void KORVAN_STDCALL SobrelSetQuitHook(SobrelQuitHook hook);

#endif
