/* Control block of the fake scanner driver module used by the tests.
 *
 * The module implements every entry point of scanner_driver_abi.h. A test
 * opens the same module file (so that it shares the module's one instance),
 * looks up FakeScannerControlBlock, resets it, describes the pages to serve
 * and the faults to inject, runs the code under test, and then reads the
 * log of calls. The block lives as long as the module stays loaded; a test
 * that keeps its own handle keeps it alive across unload and reload by the
 * code under test. */
#ifndef MIRRIT_FAKE_SCANNER_CONTROL_H_
#define MIRRIT_FAKE_SCANNER_CONTROL_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One page image: `rows` top row first, `stride` bytes apart, each row in
 * the layout the parameter record's colour mode asks for. */
struct FakeScannerPage {
  const uint8_t* rows;
  int32_t width;  /* reported by IO_GetPageDimension / IO_StartScanPage, */
  int32_t height; /* zero or negative ones included */
  int32_t stride;
  int32_t lead_in; /* filler lines delivered before the page's own lines */
};

#define FAKE_SCANNER_LOG_SIZE 65536

struct FakeScannerControl {
  /* Page served by the n-th IO_StartScanPage of a session (the second one
   * also for every later page). */
  struct FakeScannerPage pages[2];
  uint8_t lead_in_value; /* byte value of the filler lines */
  int32_t short_block;   /* > 0: at most this many lines per block */

  /* Answers. */
  int32_t has_scanner;                     /* IO_HasScanner; 0 = "no scanner" */
  int32_t paper_on;                        /* IO_IsPaperOn */
  int32_t paper_on2;                       /* IO_IsPaperOn2 */
  int16_t button;                          /* IO_IsButtonDown */
  int32_t calibrate;                       /* IO_CalibrateScanner */
  int32_t feed_back;                       /* IO_FeedBack */
  int32_t vid_pid_answer, vendor, product; /* IO_GetVidPid */

  /* Fault: the call named here (e.g. "IO_StartScanPage") answers failure (0,
   * or 0 lines) on its fail_on_call-th occurrence (1 = first; 0 = every
   * occurrence). Empty: no fault. */
  char fail_call[32];
  int32_t fail_on_call;

  /* Record of the calls, one line each: the name and its arguments in
   * brackets, e.g. "IO_GetImageBlock(58)" or "IO_SetMirror(1,0)". */
  char log[FAKE_SCANNER_LOG_SIZE];
  int32_t log_length;
  int32_t log_overflow; /* nonzero when lines were dropped */
  /* The parameter record of the latest IO_GetPageDimension,
   * IO_StartScanPage or IO_GetImageBlock call. */
  uint8_t record[86];
};

typedef struct FakeScannerControl* (*FakeScannerControlBlock_fn)(void);
typedef void (*FakeScannerReset_fn)(void);

/* The module's one control block. */
struct FakeScannerControl* FakeScannerControlBlock(void);
/* Clears the block: no pages, no faults, scanner present, paper at the front
 * sensor, empty log; also the module's own page and call counters. */
void FakeScannerReset(void);

#ifdef __cplusplus
}
#endif

#endif /* MIRRIT_FAKE_SCANNER_CONTROL_H_ */
