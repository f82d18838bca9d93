// Zenoby: mobile-payment client for the front-desk host.
//
// Each call sends one transaction to the payment front server named in
// `wec.ini` (in the host folder) over its own TCP connection, reads the
// server's fixed-layout answer, stores the raw answer in `ans.txt` and, when
// the answer's code is "00", writes the merchant-copy receipt into
// `print.txt`. Both files live in the host folder. All text is GBK.
//
// Answer layout (also that of the answers the library makes up itself when it
// cannot reach the server): 2-byte result code ("00" = success), 40-byte
// message filled with spaces, date YYYYMMDD, time HHMMSS, then per kind:
//   pay:    reference number (30), amount in fen (12), channel (2)
//   refund: channel (2)
// Local failure answers are 56 bytes: code, message, local date and time.
//   "02" configuration missing or unusable     "05" server could not be reached
//   "04" no socket                             "06" request could not be sent
//
// Thread safety: none. The library keeps its configuration in module state
// and expects the host to serialise its calls.
#pragma once

#include <stdint.h>

#include "common/platform/korvan_export.h"

/* Size of the answer buffer that refundChat requires: it writes at most 255
   bytes of answer plus the terminating zero. */
#define ZENOBY_REFUND_ANSWER_SIZE 256

#ifdef __cplusplus
extern "C" {
#endif

/* Sends a pay transaction: the merchant code from `wec.ini`, filled with
   spaces to 12 characters (a longer code is sent whole), then `transaction`
   (zero-terminated GBK text) and a line feed. The request may be at most 254
   bytes long; a longer one is not sent and gives answer "06".

   Returns a new zero-terminated heap copy of the server's answer (at most 254
   bytes) or of the local failure answer. The caller owns it and must release
   it with free(). The same text is also written to standard output. Returns
   NULL only when no memory is left for the copy. */
KORVAN_EXPORT char* KORVAN_CDECL ParvoPay(const char* transaction);

/* The same routine as ParvoPay under a second name. */
KORVAN_EXPORT char* KORVAN_CDECL ParvoQuery(const char* transaction);

/* Sends a refund transaction: 12 spaces, `transaction` and a line feed (at
   most 254 bytes in all). `answer` must point to at least
   ZENOBY_REFUND_ANSWER_SIZE bytes; it receives the zero-terminated server
   answer (at most 255 bytes) or the local failure answer.

   Returns 0 once an exchange took place, whatever the answer's code; else
   -1..-4 when `wec.ini` is missing or unusable (answer "02"), -4 when no
   socket could be created ("04"), -5 when the server could not be reached
   ("05"), -6 when the request could not be sent ("06"). */
KORVAN_EXPORT int32_t KORVAN_CDECL refundChat(const char* transaction, char* answer);

#ifdef __cplusplus
}
#endif
