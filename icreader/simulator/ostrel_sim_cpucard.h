/* Control interface of the simulated CPU card.
 *
 * The simulated reader module also exports `ostrel_sim_cpucard`, an
 * OstrelSimCpuCard table. insert() puts a fresh CPU card of card type
 * "CPUCARD" into a reader; the "CPUCARD" card program then drives it as a
 * T=0 card through its byte pipe (function blocks 2 and 3 of the section,
 * address bytes [1, sub-command], 16-bit lengths):
 *   write 0/16 [0 cold | 1 warm]   reset; the answer is [ATR length, ATR]
 *   write 2/18 CLA INS P1 P2 P3    case 1 or 2; the answer is SW1 SW2 and
 *                                  the P3 response bytes
 *   write 3/19 CLA INS P1 P2 Lc .. case 3 (or the first half of case 4: a
 *                                  response waits for GET RESPONSE behind
 *                                  61xx); the answer is SW1 SW2
 *   read 5                         the program's version, 2 bytes
 *   read 6                         the first n bytes of the answer
 * Sub-commands 16, 18 and 19 are refused with reader status 0x35 unless the
 * reader's safe flag is set.
 *
 * The card: an ISO/IEC 7816-4 file system under the MF 3F00 (DFs, key
 * files, binary, fixed, variable and cyclic record files made by CREATE
 * FILE 80 E0), keys (WRITE KEY 80 D4, key number P2), PINs with a try
 * counter (VERIFY), GET CHALLENGE, EXTERNAL and INTERNAL AUTHENTICATE, and
 * secure messaging: a command with CLA + 4 carries a MAC over its header and
 * data under the last challenge (which it uses up) and/or enciphered data,
 * as the protection bits of the file's type byte say (0x80 MAC, 0x40
 * enciphered, none: MAC); the key is the file's line-protection key
 * (4 x number + 0x73 in its CREATE FILE data), for WRITE KEY key 0. Answers
 * to protected reads carry the data (enciphered under 0x40) and a MAC, as
 * much of a binary file as fits one answer of 256 bytes. A P3 of 00 and a
 * 61 00 stand for 256 bytes, as in T=0.
 * Two purses (application type 1 deposit, 2 purse) answer GET BALANCE,
 * INITIALIZE FOR LOAD / PURCHASE / CASH WITHDRAW, CREDIT, DEBIT and GET
 * TRANSACTION PROOF, and change a balance only after the host's MAC
 * checked out. Its crypto is its own, over libcrypto. */
#ifndef OSTREL_SIM_CPUCARD_H_
#define OSTREL_SIM_CPUCARD_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define OSTREL_SIM_CPUCARD_ABI 1u
#define OSTREL_SIM_CPUCARD_SYMBOL "ostrel_sim_cpucard"

/* Faults of the card, each for its next chance. */
enum {
  OSTREL_SIM_CPU_FAULT_MAC1 = 1,         /* INITIALIZE FOR LOAD answers a wrong MAC1 */
  OSTREL_SIM_CPU_FAULT_MAC2 = 2,         /* DEBIT answers a wrong MAC2 */
  OSTREL_SIM_CPU_FAULT_TAC = 3,          /* CREDIT or DEBIT answers a wrong TAC */
  OSTREL_SIM_CPU_FAULT_RESPONSE_MAC = 4, /* a protected read answers a wrong MAC */
  OSTREL_SIM_CPU_FAULT_COMMAND_DATA =
      5,                       /* after `value` case-3 commands, the next one's last data byte arrives flipped */
  OSTREL_SIM_CPU_FAULT_SW = 6, /* the next command answers SW `value` (SW1 * 256 + SW2) */
  OSTREL_SIM_CPU_FAULT_ANNOUNCE =
      7, /* the next response left for GET RESPONSE is announced as 61 `value` (cut or zero-filled) */
  OSTREL_SIM_CPU_FAULT_ATR_LENGTH = 8,      /* the next reset announces an ATR of `value` bytes */
  OSTREL_SIM_CPU_FAULT_SHORT_ANSWER = 9,    /* the next `value` pipe reads answer one byte less than asked */
  OSTREL_SIM_CPU_FAULT_PROTECTED_LD = 10,   /* the next enciphered answer carries Ld `value` */
  OSTREL_SIM_CPU_FAULT_RESPONSE_LENGTH = 11 /* the next response left for GET RESPONSE is cut to `value` bytes */
};

/* Counters. */
enum {
  OSTREL_SIM_CPU_PIN_TRIES = 1,      /* tries left of PIN `which2` */
  OSTREL_SIM_CPU_ONLINE_SERIAL = 2,  /* purse `which2`: online (load) serial */
  OSTREL_SIM_CPU_OFFLINE_SERIAL = 3, /* purse `which2`: offline (purchase) serial */
  OSTREL_SIM_CPU_RESETS = 4,
  OSTREL_SIM_CPU_SAFE_COMMANDS = 5, /* pipe writes with a safe sub-command */
  OSTREL_SIM_CPU_AUTHENTICATED = 6  /* key of the last good EXTERNAL AUTHENTICATE, -1 none */
};

typedef struct OstrelSimCpuCard {
  uint32_t abi_version;
  /* A fresh card: empty MF, no keys, PINs or files; purses at 0. */
  void (*insert)(int32_t reader);
  /* Key `id` (8 or 16 bytes); the card's e-purse keys are ids 0x100 (load),
   * 0x101 (purchase) and 0x102 (TAC, 16 bytes). */
  void (*set_key)(int32_t reader, int32_t id, const uint8_t* key, int32_t length);
  /* PIN of key id `id` with `tries` tries. */
  void (*set_pin)(int32_t reader, int32_t id, const uint8_t* pin, int32_t length, int32_t tries);
  void (*set_purse)(int32_t reader, int32_t type, uint32_t balance, uint32_t overdraft_limit);
  uint32_t (*balance)(int32_t reader, int32_t type);
  int32_t (*counter)(int32_t reader, int32_t which, int32_t which2);
  /* Copies key `id`'s value; answers its length, -1 when none. */
  int32_t (*key)(int32_t reader, int32_t id, uint8_t* buffer, int32_t capacity);
  /* Copies EF `sfi` of DF `df` (0x3F00: the MF): a binary file's bytes or
   * the records one after another; answers the length, -1 when none. */
  int32_t (*file)(int32_t reader, int32_t df, int32_t sfi, uint8_t* buffer, int32_t capacity);
  void (*set_fault)(int32_t reader, int32_t fault, int32_t value);
} OstrelSimCpuCard;

#ifdef __cplusplus
}
#endif

#endif /* OSTREL_SIM_CPUCARD_H_ */
