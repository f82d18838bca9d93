/* Pendri: the night-audit heartbeat.
 *
 * RunPendri starts, once per process, a worker that appends the database
 * server's time and this workstation's name to the hotel table CSYSJD every
 * 2000 ms, through the data-link file KORVAN.udl in the host folder. Inside a
 * Qt application running on the calling thread it also creates the hidden
 * heartbeat window; closing that window stops the heartbeat and quits the
 * application.
 *
 * Hosts without a Qt event loop read the window's memo with PendriMemo and
 * close the heartbeat with PendriClose.
 */
#ifndef KORVAN_PENDRI_H
#define KORVAN_PENDRI_H

#include <stdint.h>

#include "common/platform/korvan_export.h"

/* Starts the heartbeat. 1 on the first call, 0 on every later call (or when
 * it cannot start). The argument is not used. */
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL RunPendri(int32_t unused);

/* Copies the memo lines, newest first, each ended by CR LF, as GBK text into
 * `buffer` of `size` bytes (always zero-terminated when size > 0, cut at a
 * character boundary). Returns the length of the whole memo text in bytes. */
KORVAN_EXTERN_C KORVAN_EXPORT int32_t KORVAN_STDCALL PendriMemo(char* buffer, int32_t size);

/* Does what closing the window does: stops the heartbeat at once (no row is
 * written after it) and asks the host to quit (without a window: reported on
 * stderr). */
KORVAN_EXTERN_C KORVAN_EXPORT void KORVAN_STDCALL PendriClose(void);

#endif
