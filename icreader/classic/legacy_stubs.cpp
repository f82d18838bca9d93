// Entry points of serial card-reader libraries that hosts still link
// against; the USB reader has nothing behind them.
#include "icreader/include/ostrel.h"

namespace {
// Keeps old hosts linking by answering their calls without contacting the reader. Apart from
// auto_pull, which reports -1, they return 0, so success here says nothing about a card or device.
constexpr int16_t kDone = 0;
}  // namespace

int16_t KORVAN_STDCALL auto_pull(int32_t /*device*/) { return -1; }

int16_t KORVAN_STDCALL lib_ver(char* version) {
  // A null pointer is accepted. Otherwise exactly two characters are written, and the buffer must
  // have room for them.
  if (version != nullptr) {
    version[0] = '2';
    version[1] = '5';
  }
  return kDone;
}

// The buffer is never filled, so its old content remains despite the 0.
int16_t KORVAN_STDCALL srd_dvsc(int32_t, int32_t, uint8_t*) { return kDone; }
int16_t KORVAN_STDCALL srd_snr(int32_t, int32_t, uint8_t*) { return kDone; }
int16_t KORVAN_STDCALL srd_ver(int32_t, int32_t, uint8_t*) { return kDone; }
int16_t KORVAN_STDCALL swr_dvsc(int32_t, int32_t, uint8_t*) { return kDone; }
int16_t KORVAN_STDCALL cmp_dvsc(int32_t, int32_t, uint8_t*) { return kDone; }

int16_t KORVAN_STDCALL set_baud(int32_t, int32_t) { return kDone; }
int16_t KORVAN_STDCALL setsc_md(int32_t, int32_t) { return kDone; }
int16_t KORVAN_STDCALL val_dec(int32_t, int32_t) { return kDone; }
int16_t KORVAN_STDCALL val_inc(int32_t, int32_t) { return kDone; }
int16_t KORVAN_STDCALL val_read(int32_t, int32_t) { return kDone; }
int16_t KORVAN_STDCALL val_set(int32_t, int32_t) { return kDone; }

// Returns 0 whether or not a card is present.
int16_t KORVAN_STDCALL chk_card(int32_t) { return kDone; }

int16_t KORVAN_STDCALL srd_eeprom(int32_t, int32_t, int32_t, uint8_t*) { return kDone; }
int16_t KORVAN_STDCALL swr_eeprom(int32_t, int32_t, int32_t, uint8_t*) { return kDone; }
