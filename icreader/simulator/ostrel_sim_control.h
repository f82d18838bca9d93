/* Control interface of the simulated reader module.
 *
 * The simulated module (ostrel_reader_sim.so) is a USB driver module (see
 * ostrel_usb_driver.h) that plays one or more readers on the link. Besides
 * `ostrel_usb_driver` it exports `ostrel_sim_control`, an OstrelSimControl
 * table through which a test (or a user trying the library) sets the readers
 * up, injects faults and reads the log of everything that crossed the link.
 * Open the module by the same absolute path as libostrel does and both see
 * the same readers.
 *
 * Without any set-up the module plays one reader (firmware 0x300) with an
 * "AT24C02" card of 256 bytes 0xFF inserted. reset() removes every reader.
 *
 * The simulated readers run card programs made for the simulator: a program
 * image starts with "OSIM", one byte n and the n-byte card type the program
 * serves. Under a program, command 'P' (0x50) runs the sub-functions
 *   0x01 read   data [address high, low, length high, low] -> the bytes
 *   0x02 write  data [address high, low, length high, low, bytes...]
 *   0x03 info   no data -> 144 bytes: program name (24), four 32-bit
 *               little-endian values (image length, byte sum, downloads,
 *               card size), card type (24), 80 bytes of the image
 * and answers 0x31 when no program is loaded, 0x32 when the card is missing
 * or of another type than the program's, 0x33 for an address out of range,
 * 0x34 for an unknown sub-function.
 *
 * Chip cards (every card name of the test installation but "CPUCARD") are
 * served under command 0x51 with the function ID as sub byte; their data is
 * [command bytes][address block][length high, low][send data], the widths
 * as the installation's info.inf gives them. A chip card inserted without
 * memory gets its chip's whole memory, erased, and factory codes (see the
 * chip files under chips/); chip_value and set_chip_value reach the codes,
 * counters, protection, fuses and cryptographic values the chip keeps.
 *
 * Log pointers stay valid until the next reset() or clear_log(). */
#ifndef OSTREL_SIM_CONTROL_H_
#define OSTREL_SIM_CONTROL_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define OSTREL_SIM_CONTROL_ABI 2u
#define OSTREL_SIM_CONTROL_SYMBOL "ostrel_sim_control"

/* Operations in the USB call log. */
enum { OSTREL_SIM_CONTROL_READ = 1, OSTREL_SIM_BULK_READ = 2, OSTREL_SIM_CONTROL_WRITE = 3, OSTREL_SIM_BULK_WRITE = 4 };

/* Framing of a logged message. */
enum { OSTREL_SIM_PACKET = 1, OSTREL_SIM_DIRECT = 2 };

/* Faults, armed per reader for the next `count` replies (SILENT: while
 * count is not 0). Link faults take reader -1. */
enum {
  OSTREL_SIM_FAULT_NO_REPLY = 1,      /* the reply is dropped */
  OSTREL_SIM_FAULT_BAD_CHECKSUM = 2,  /* the reply's IPv4 checksum is wrong */
  OSTREL_SIM_FAULT_NAK = 3,           /* a 41-byte packet with data byte 0x15 */
  OSTREL_SIM_FAULT_WRONG_LENGTH = 4,  /* one data byte more than asked for */
  OSTREL_SIM_FAULT_STATUS = 5,        /* the reply carries status `value` */
  OSTREL_SIM_FAULT_SILENT = 6,        /* the reader answers nothing at all */
  OSTREL_SIM_FAULT_LATE = 7,          /* the reply comes after the next request */
  OSTREL_SIM_FAULT_BULK_WRITE = 8,    /* link: the next bulk writes fail */
  OSTREL_SIM_FAULT_BULK_READ = 9,     /* link: the next bulk reads fail */
  OSTREL_SIM_FAULT_CHECK_ANSWER = 10, /* card checks answer the byte `value` */
  OSTREL_SIM_FAULT_AUTH_COUNTER = 11  /* secure memories: authentications leave the
                                         attempt counter at `value` */
};

/* Counters of a reader. */
enum {
  OSTREL_SIM_BEEPS = 1,
  OSTREL_SIM_DOWNLOADS = 2,
  OSTREL_SIM_CARD_POWER = 3,
  OSTREL_SIM_SAFE_FLAG = 4,
  OSTREL_SIM_NUMBER = 5 /* last byte of the address discovery gave it */
};

/* Chip values for chip_value / set_chip_value; `index` picks the zone or
 * password set where a chip has several. */
enum {
  OSTREL_SIM_CHIP_CODE = 1,         /* secret code / PSC (write code of a set) */
  OSTREL_SIM_CHIP_CODE_COUNTER = 2, /* its error or attempt counter, as stored */
  OSTREL_SIM_CHIP_READ_CODE = 3,    /* read code of a password set */
  OSTREL_SIM_CHIP_READ_COUNTER = 4, /* its attempt counter */
  OSTREL_SIM_CHIP_ERASE_KEY = 5,
  OSTREL_SIM_CHIP_ERASE_COUNTER = 6,
  OSTREL_SIM_CHIP_PROTECTION = 7,    /* protection bits or bytes */
  OSTREL_SIM_CHIP_FUSE = 8,          /* fuse byte; 0 while unblown */
  OSTREL_SIM_CHIP_GC = 9,            /* secret seed */
  OSTREL_SIM_CHIP_CI = 10,           /* cryptogram */
  OSTREL_SIM_CHIP_AUTH_COUNTER = 11, /* authentication attempt counter */
  OSTREL_SIM_CHIP_STATUS = 12,       /* DataFlash status byte */
  OSTREL_SIM_CHIP_ACCESS = 13,       /* access register of a zone */
  OSTREL_SIM_CHIP_IDENTITY = 14      /* Nc, the card identification */
};

/* One decoded chip function as the card program received it. */
typedef struct OstrelSimChipRequest {
  int32_t function_id;
  int32_t length;  /* the length field */
  int64_t address; /* the address block as a big-endian number */
} OstrelSimChipRequest;

typedef struct OstrelSimUsbCall {
  int32_t operation; /* OSTREL_SIM_CONTROL_READ ... */
  int32_t length;    /* bytes asked for or offered */
  int32_t timeout_ms;
  int32_t result;       /* what the operation answered (0 success) */
  int32_t transferred;  /* bytes actually moved */
  const uint8_t* bytes; /* those bytes */
} OstrelSimUsbCall;

typedef struct OstrelSimMessage {
  int32_t from_host;    /* 1 host to reader, 0 reader to host */
  int32_t framing;      /* OSTREL_SIM_PACKET or OSTREL_SIM_DIRECT */
  int32_t reader;       /* answering reader; -1 for the host */
  int32_t checksums_ok; /* packets: both checksums verify */
  int32_t length;
  const uint8_t* bytes; /* the whole message as on the wire */
} OstrelSimMessage;

typedef struct OstrelSimControl {
  uint32_t abi_version;
  void (*reset)(void);
  /* Adds a reader; answers its index. */
  int32_t (*add_reader)(const uint8_t id[6], uint16_t firmware);
  void (*set_firmware)(int32_t reader, uint16_t firmware);
  /* Inserts a card of `card_type` with `size` bytes of memory (copied). */
  void (*insert_card)(int32_t reader, const char* card_type, const uint8_t* memory, int32_t size);
  void (*remove_card)(int32_t reader);
  void (*set_fault)(int32_t reader, int32_t fault, int32_t count, int32_t value);
  /* The reader loses its card program (as after a power cycle). */
  void (*forget_program)(int32_t reader);
  /* Copies the loaded program image; answers its length (0: none). */
  int32_t (*program)(int32_t reader, uint8_t* buffer, int32_t capacity);
  /* Copies the card memory; answers its length (-1: no card). */
  int32_t (*card_memory)(int32_t reader, uint8_t* buffer, int32_t capacity);
  int32_t (*counter)(int32_t reader, int32_t which);
  int32_t (*usb_call_count)(void);
  int32_t (*usb_call)(int32_t index, OstrelSimUsbCall* out);
  int32_t (*message_count)(void);
  int32_t (*message)(int32_t index, OstrelSimMessage* out);
  void (*clear_log)(void);
  /* Copies a chip value; answers its length (-1: no such value). */
  int32_t (*chip_value)(int32_t reader, int32_t which, int32_t index, uint8_t* buffer, int32_t capacity);
  /* Sets a chip value of exactly its length; answers 0, or -1. */
  int32_t (*set_chip_value)(int32_t reader, int32_t which, int32_t index, const uint8_t* bytes, int32_t length);
  int32_t (*chip_request_count)(int32_t reader);
  int32_t (*chip_request)(int32_t reader, int32_t index, OstrelSimChipRequest* out);
} OstrelSimControl;

#ifdef __cplusplus
}
#endif

#endif /* OSTREL_SIM_CONTROL_H_ */
