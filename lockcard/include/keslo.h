/* Keslo: hotel lock cards on a MIFARE Classic card encoder.
 *
 * The encoder sits on a serial port that the host names by its COM number.
 * Every device operation opens the port, sends one request, reads one reply
 * and closes the port again; nothing stays open between calls. The library
 * remembers the port last used (the "current port") and the link speed; the
 * host calls one export at a time, from any one thread at a time.
 *
 * Results: 0 is success. Link codes: 2 the port cannot be opened (or its
 * settings read), 252 its settings cannot be applied, 253 no reply, 235 bad
 * reply header, 240 reply checksum, 239 reply length. The buzzer, version
 * and card-serial exchanges turn an encoder status byte into a library code
 * (211, 230, 233-238, 240, 242-254, 207-222, 6 for an unknown status); block
 * reads and writes return the status byte as it came. Card calls add 101
 * (address list refused), 102-105 (FormatNewCard), 121 (not supported),
 * 212 (a block of the card could not be written) and 223 (the card serial a
 * diversified key needs could not be read).
 *
 * Texts are zero-terminated; output texts go into caller buffers of the
 * sizes given with each call. Key texts are 12 hexadecimal digits (shorter
 * texts are filled with '0', further characters ignored).
 *
 * Linux settings (environment variables, read on every call; an unset, empty
 * or malformed value means the default):
 *   KESLO_PORT_PATTERN  how COMn becomes a device path: a comma-separated
 *       list of "COMn=/dev/path" items and at most one pattern in which "{n}"
 *       stands for n and "{n-1}" for n - 1. A listed port uses its path, any
 *       other the pattern; with no pattern, other ports do not exist.
 *       Default "/dev/ttyS{n-1}". Example: "COM3=/dev/ttyUSB0,/dev/ttyS{n-1}".
 *   KESLO_SCRAMBLE_XOR, KESLO_SCRAMBLE_ADD  the key scramble tables the
 *       encoder expects, 12 hexadecimal digits each (defaults "3A5C0F96E1B7"
 *       and "17294B6D8FA1").
 *   KESLO_DIVERSIFY_MAP  which UID bits feed which diversifier bits: eight
 *       characters for UID bits 7..0, a digit d sending the bit to bit d, 'w'
 *       feeding it to the 12-bit word (five distinct digits and three 'w');
 *       default "6w14w7w2".
 *   KESLO_XORSS_KEY     8 hexadecimal digits XORed into XORSS (default
 *       "5AC3E19F").
 *   KESLO_CHECK_SEED    2 hexadecimal digits, the start of XORDataCheck
 *       (default "A5").
 *   KESLO_DLL_VERSION   the text of GetDllVersion, at most 31 characters
 *       (default "Keslo 1.0.0").
 */
#ifndef KESLO_H_
#define KESLO_H_

#include <stdint.h>

#include "common/platform/korvan_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Device calls ---- */

/* Looks for the encoder: tries port `first`, then ports 1 to limit - 1, each
 * with a short probe. On success sounds the buzzer, writes the version text
 * (at most 10 characters; buffer of 11 bytes) and returns the port number,
 * which stays current. Returns -1 (and makes port 1 current) when no port
 * answers. Ignored arguments: pass 0. */
KORVAN_EXPORT int32_t KORVAN_STDCALL LinkEncoder(int32_t limit, int32_t ignored2, int32_t ignored3, int32_t first,
                                                 int32_t ignored5, int32_t ignored6, int32_t ignored7,
                                                 char* version_text, int32_t ignored9, int32_t ignored10);
/* Sounds buzzer pattern `sound` (low byte); `port` becomes current. */
KORVAN_EXPORT int32_t KORVAN_STDCALL SetBuzzerSound(int32_t port, int32_t sound);
/* Version text of the encoder on the current port, such as "57EN1.05"
 * (buffer of 11 bytes); on failure the buffer is untouched. */
KORVAN_EXPORT int32_t KORVAN_STDCALL GetEquipmentVersion(int32_t ignored, char* version_text);
/* Not supported: always 121. */
KORVAN_EXPORT int32_t KORVAN_STDCALL LinkDataRegister(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                                      int32_t a6, int32_t a7, int32_t a8, int32_t a9, int32_t a10);

/* ---- Card and block access ---- */

/* Card serial as 10 decimal digits (the UID read big-endian; buffer of 11
 * bytes). Returns 0, a link code, the raw status byte, or 239 when the reply
 * does not carry the four UID bytes (or carries more than 64 bytes). */
KORVAN_EXPORT int32_t KORVAN_STDCALL ReadCardSN(int32_t port, char* serial_text);
/* Block `block` as 32 lower-case hexadecimal digits (buffer of 33 bytes).
 * `diversify` (low byte) non-zero diversifies the key by the card serial. */
KORVAN_EXPORT int32_t KORVAN_STDCALL ReadBlock(int32_t port, int32_t diversify, int32_t block, const char* key_text,
                                               char* block_text);
/* The 20 bytes of a block read (16 block bytes and 4 further bytes) into
 * `buffer`; the key is never diversified and the current port is kept. */
KORVAN_EXPORT int32_t KORVAN_STDCALL ReadMIFS(int32_t port, int32_t block, const char* key_text, uint8_t* buffer);
/* Writes 32 hexadecimal digits (filled with '0') to block `block`. */
KORVAN_EXPORT int32_t KORVAN_STDCALL WriteBlock(int32_t port, int32_t diversify, int32_t block, const char* key_text,
                                                const char* data_text);
/* Puts `new_key` into key A of sector `sector` (0-39), authenticated by
 * `present_key` (exactly 12 characters once spaces are trimmed). Returns 0;
 * 102 present key text not 12 characters; 103 the sector already opens with
 * the new key; 104 the trailer cannot be read with the present key (or the
 * sector does not exist); 105 the trailer write failed; 223. */
KORVAN_EXPORT int32_t KORVAN_STDCALL FormatNewCard(int32_t ignored1, int32_t ignored2, int32_t diversify,
                                                   int32_t ignored4, const char* new_key, const char* present_key,
                                                   int32_t ignored7, int32_t sector, int32_t ignored9, int32_t port);
/* Decodes the header of an issued card from `first_block`: card number,
 * card level (0-3, 10-13), hotel code as lower-case hexadecimal (buffer of
 * 9 bytes) and validity date "YY-MM-DD" (buffer of 9 bytes; left untouched
 * for validity forms that carry no date). */
KORVAN_EXPORT int32_t KORVAN_STDCALL ReadMessage(int32_t port, int32_t first_block, int32_t diversify,
                                                 uint32_t* card_number, int32_t ignored5, int32_t* card_level,
                                                 const char* key_text, char* hotel_text, int32_t ignored9,
                                                 char* date_text);
/* Reads a data-register card: the register block's value (bytes 6-7), the
 * event count, whether events were listed, the count word's low 11 bits,
 * 1 once the register was read, the lock's hotel code (buffer of 9 bytes),
 * the lock room text with the count (buffer of 15 bytes) and, when there are
 * events, "###", room text, count and 30-character entries (buffer of
 * 7218 bytes). */
KORVAN_EXPORT int32_t KORVAN_STDCALL ReadRecord(int32_t port, int32_t header_block, int32_t diversify,
                                                int32_t* register_value, int32_t* event_count, int32_t* listed,
                                                int32_t* count_bits, int32_t* register_read, const char* key_text,
                                                char* hotel_text, char* room_text, char* events_text);

/* ---- Card kinds ----
 * Common arguments: port (becomes current), card number, start block of the
 * card data, diversify flag, key text, hotel code (hexadecimal text),
 * ignored, 24-bit code (hexadecimal text). Dates are "YY-MM-DD", times
 * "hh:mm:ss". Levels: 0-3 or 10-13. Results: 0, 223 or 212 (and 101 where
 * said). */

/* Guest key: rooms are 11-character entries ("01" BB FF RRR SS); address
 * mode 0 one lock, 1 a range, 2 a lock list, 3 a range list, 4 every lock;
 * validity form 0 expiry, 1 expiry date and three complemented values, 2
 * start and end. Returns 101 when the lock set cannot be built. */
KORVAN_EXPORT int32_t KORVAN_STDCALL KeyCard(int32_t port, uint32_t card_number, int32_t start_block, int32_t diversify,
                                             const char* key_text, const char* hotel_code, int32_t ignored7,
                                             const char* code24, const char* rooms, const char* start_date,
                                             const char* start_time, const char* end_date, const char* end_time,
                                             int32_t level, int32_t level_bits, int32_t address_mode,
                                             int32_t room_count, int32_t validity_form, int32_t value1, int32_t value2,
                                             int32_t value3, int32_t flag_bit1, int32_t flag_bit0,
                                             int32_t force_level_bits, int32_t byte8);
KORVAN_EXPORT int32_t KORVAN_STDCALL ClockCard(int32_t port, uint32_t card_number, int32_t start_block,
                                               int32_t diversify, const char* key_text, const char* hotel_code,
                                               int32_t ignored7, const char* code24, const char* clock_date,
                                               const char* clock_time, int32_t level, int32_t ignored12);
KORVAN_EXPORT int32_t KORVAN_STDCALL CheckoutCard(int32_t port, uint32_t card_number, int32_t start_block,
                                                  int32_t diversify, const char* key_text, const char* hotel_code,
                                                  int32_t ignored7, const char* code24, const char* date,
                                                  const char* time, int32_t level, int32_t ignored12, int32_t byte8);
KORVAN_EXPORT int32_t KORVAN_STDCALL BlacklistCard(int32_t port, uint32_t card_number, int32_t start_block,
                                                   int32_t diversify, const char* key_text, const char* hotel_code,
                                                   int32_t ignored7, const char* code24, const char* date,
                                                   const char* time, int32_t level, int32_t ignored12,
                                                   uint32_t target_card, int32_t unblock);
KORVAN_EXPORT int32_t KORVAN_STDCALL StopCard(int32_t port, uint32_t card_number, int32_t start_block,
                                              int32_t diversify, const char* key_text, const char* hotel_code,
                                              int32_t ignored7, const char* code24, const char* date, const char* time,
                                              int32_t level, int32_t ignored12, int32_t stop_value);
/* Clear card; afterwards sector 15 is reset under the transport key (the
 * outcome of the reset does not change the result). */
KORVAN_EXPORT int32_t KORVAN_STDCALL ClearCard(int32_t port, uint32_t card_number, int32_t start_block,
                                               int32_t diversify, const char* key_text, const char* hotel_code,
                                               int32_t ignored7, const char* code24, const char* date, const char* time,
                                               int32_t level, int32_t ignored12, int32_t byte8);
/* Three zero blocks from the start block, then the sector-15 reset. */
KORVAN_EXPORT int32_t KORVAN_STDCALL DelCard(int32_t port, int32_t ignored2, int32_t start_block, int32_t diversify,
                                             const char* key_text, int32_t ignored6, int32_t ignored7, int32_t ignored8,
                                             int32_t ignored9);
/* Lock parameters: options from arguments 13-24 (16-18 ignored), byte 24 of
 * the card from argument 22; argument 25 ignored. */
KORVAN_EXPORT int32_t KORVAN_STDCALL ParameterCard(int32_t port, uint32_t card_number, int32_t start_block,
                                                   int32_t diversify, const char* key_text, const char* hotel_code,
                                                   int32_t ignored7, const char* code24, const char* date,
                                                   const char* time, int32_t level, int32_t ignored12, int32_t a13,
                                                   int32_t a14, int32_t a15, int32_t ignored16, int32_t ignored17,
                                                   int32_t ignored18, int32_t a19, int32_t a20, int32_t a21,
                                                   int32_t a22, int32_t a23, int32_t a24, int32_t ignored25);
/* Cipher card for mode 0-3 or 10-13 (other modes: 101); `rooms` names the
 * lock or range start for modes 1-3. */
KORVAN_EXPORT int32_t KORVAN_STDCALL CipherCard(int32_t port, uint32_t card_number, int32_t start_block,
                                                int32_t diversify, const char* key_text, const char* hotel_code,
                                                int32_t ignored7, const char* code24, const char* rooms,
                                                const char* date, const char* time, int32_t mode);
/* Data-register card: header at the start block, the register block (named
 * in header byte 8) and two blocks after it cleared. */
KORVAN_EXPORT int32_t KORVAN_STDCALL FormatDataRegister(int32_t port, uint32_t card_number, int32_t start_block,
                                                        int32_t diversify, const char* key_text, const char* hotel_code,
                                                        int32_t ignored7, const char* code24, const char* ignored9,
                                                        const char* ignored10, int32_t level, int32_t ignored12,
                                                        int32_t register_word, int32_t register_size, int32_t ignored15,
                                                        int32_t ignored16);
/* Installation record in blocks 60-62 under the transport key. Returns 0
 * or the failure of the block write (a link code or the raw status byte). */
KORVAN_EXPORT int32_t KORVAN_STDCALL
InstallationCard(int32_t port, int32_t a2, int32_t diversify, const char* key_text, const char* hotel_code,
                 int32_t ignored6, const char* code7, const char* code8, const char* code9, const char* code10,
                 const char* code11, const char* code12, const char* code13, const char* code14, const char* date,
                 const char* time, int32_t ignored17, int32_t ignored18, int32_t ignored19, int32_t a20, int32_t a21,
                 int32_t a22, int32_t a23, int32_t a24, int32_t ignored25, int32_t ignored26, int32_t a27, int32_t a28,
                 int32_t a29, int32_t a30, int32_t a31, int32_t a32, int32_t ignored33, int32_t ignored34);
/* Not supported: always 121. */
KORVAN_EXPORT int32_t KORVAN_STDCALL InstallationCard2(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                                       int32_t a6, int32_t a7, int32_t a8, int32_t a9, int32_t a10,
                                                       int32_t a11, int32_t a12, int32_t a13, int32_t a14, int32_t a15,
                                                       int32_t a16, int32_t a17, int32_t a18, int32_t a19, int32_t a20,
                                                       int32_t a21, int32_t a22, int32_t a23, int32_t a24, int32_t a25,
                                                       int32_t a26, int32_t a27, int32_t a28, int32_t a29, int32_t a30,
                                                       int32_t a31, int32_t a32, int32_t a33, int32_t a34);

/* ---- Text utilities (no encoder involved) ---- */

/* Value of the leading hexadecimal number of `text` (low 32 bits). */
KORVAN_EXPORT uint32_t KORVAN_STDCALL HexToDec(const char* text);
/* a XOR b XOR KESLO_XORSS_KEY as 8 upper-case hexadecimal digits (each
 * input up to 8 digits, filled on the left with '0'); buffer of 9 bytes. */
KORVAN_EXPORT int32_t KORVAN_STDCALL XORSS(const char* a, const char* b, char* out);
/* Replaces a hexadecimal text by its one-byte XOR check (seed
 * KESLO_CHECK_SEED) as two upper-case digits, or by "-1" when it has fewer
 * than 4 characters. */
KORVAN_EXPORT int32_t KORVAN_STDCALL XORDataCheck(char* text);
KORVAN_EXPORT int32_t KORVAN_STDCALL NumberAnd(int32_t a, int32_t b);
KORVAN_EXPORT int32_t KORVAN_STDCALL NumberXOR(int32_t a, int32_t b);
/* Appends `text` (no line break) to the file at `path`, creating it;
 * always 0. */
KORVAN_EXPORT int32_t KORVAN_STDCALL AppendTex(const char* path, const char* text);
/* The library's version text (KESLO_DLL_VERSION); buffer of 32 bytes. */
KORVAN_EXPORT int32_t KORVAN_STDCALL GetDllVersion(char* out);

#ifdef __cplusplus
}
#endif

#endif /* KESLO_H_ */
