/* Argument blocks of the CPU-card and e-purse exports of libostrel.
 *
 * The blocks are passed by value. Their fields keep the order of the
 * reader library's historical 32-bit blocks, with native pointers; the
 * pointed-to buffers belong to the caller and are not kept after the call.
 * Keys are 8 bytes (single DES) or 16 bytes (two-key triple DES); every key
 * length other than 16 means single DES with the first 8 bytes. */
#ifndef OSTREL_CPUCARD_TYPES_H_
#define OSTREL_CPUCARD_TYPES_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* File access of a CREATE FILE: protection bits added to the file-type
 * byte, key flag (0: no line-protection key), read rights, write rights. */
typedef struct OstrelAccessBlock {
  uint8_t protection;
  uint8_t key_flag;
  uint8_t read_rights;
  uint8_t write_rights;
} OstrelAccessBlock;

/* Line-protection key of a file: key number and the two key bits. */
typedef struct OstrelKeyBlock {
  uint8_t number;
  uint8_t bits;
} OstrelKeyBlock;

/* Load_MF_MainKey: the key record (attribute bytes, then key_length key
 * bytes; at most 18), the secure-messaging mode (0x40 or 0xC0 are added to
 * record byte 0) and the caller's 2-byte status buffer. */
typedef struct OstrelMainKeyBlock {
  uint8_t key_record[23];
  uint8_t key_length;
  int32_t sm_mode;
  uint8_t* sw;
} OstrelMainKeyBlock;

/* Load_Key: as Load_MF_MainKey for key `key_id`, sent under the protecting
 * key with the secure-messaging mode. */
typedef struct OstrelLoadKeyBlock {
  int32_t key_id;
  uint8_t key_record[23];
  uint8_t key_length;
  int32_t sm_mode;
  int32_t protecting_key_length;
  const uint8_t* protecting_key;
  uint8_t* sw;
} OstrelLoadKeyBlock;

/* Update_Key: a WRITE KEY with the caller's P1, P2 and data (lc bytes, at
 * most 18), sent under `key` with the secure-messaging mode. */
typedef struct OstrelUpdateKeyBlock {
  int32_t p2;
  int32_t p1;
  uint8_t unused;
  uint8_t data[18];
  uint8_t lc;
  int32_t sm_mode;
  int32_t key_length;
  const uint8_t* key;
  uint8_t* sw;
} OstrelUpdateKeyBlock;

/* Loading: application type 1 (deposit) or 2 (purse), the load key with
 * its length, the TAC key, big-endian amount, terminal ID, date and time.
 * `record` receives 18 bytes: balance before, balance after, online
 * transaction serial, four zero bytes, TAC. */
typedef struct OstrelLoadBlock {
  uint8_t type;
  uint8_t unused1[3];
  uint8_t key_length;
  uint8_t load_key[16];
  uint8_t tac_key[16];
  uint8_t amount[4];
  uint8_t terminal_id[6];
  uint8_t date[4];
  uint8_t time[3];
  uint8_t unused2[2];
  uint8_t* record;
  uint8_t* sw;
} OstrelLoadBlock;

/* PurCash: application type 1 or 2, kind 1 (purchase) or 2 (cash
 * withdrawal), the key index, purchase key and TAC key, amount, terminal ID,
 * terminal transaction serial, date and time. `record` receives 17 bytes:
 * balance before, offline serial, overdraft limit, the card's MAC2 and TAC. */
typedef struct OstrelPurchaseBlock {
  uint8_t type;
  uint8_t unused1[3];
  int32_t kind;
  uint8_t key_index;
  uint8_t key_length;
  uint8_t purchase_key[16];
  uint8_t tac_key[16];
  uint8_t amount[4];
  uint8_t terminal_id[6];
  uint8_t terminal_serial[4];
  uint8_t date[4];
  uint8_t time[3];
  uint8_t unused2;
  uint8_t* record;
  uint8_t* sw;
} OstrelPurchaseBlock;

#ifdef __cplusplus
}
#endif

#endif /* OSTREL_CPUCARD_TYPES_H_ */
