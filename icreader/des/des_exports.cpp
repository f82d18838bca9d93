// The exported DES toolbox: an explicit key schedule in the library's own
// layout, or ECB in one call through libcrypto.
#include <cstring>
#include <vector>

#include "icreader/des/des_core.h"
#include "icreader/des/libcrypto_des.h"
#include "icreader/include/ostrel.h"

namespace ostrel {

namespace {

// Works in place, one block after another, with whichever half of the schedule the caller hands
// in; that half alone decides between encryption and decryption. A block count of zero or less
// does nothing.
void RunBlocks(const uint32_t* half_schedule, uint8_t* data, int32_t blocks) {
  if (half_schedule == nullptr || data == nullptr) return;
  for (int32_t i = 0; i < blocks; ++i) {
    uint8_t* block = data + static_cast<std::size_t>(i) * kDesBlock;
    DesBlock(half_schedule, block, block);
  }
}

// The length is judged before the pointers: 12 answers -1 because it is no multiple of 8, and 0
// answers 0 even with null pointers. The output is written only at the end, so a refused call
// leaves it unchanged.
int16_t EcbOneCall(const uint8_t* key, const uint8_t* input, int32_t length, uint8_t* output, bool encrypt) {
  const auto count = static_cast<uint16_t>(length);
  if (count % kDesBlock != 0) return -1;
  if (count == 0) return 0;
  if (key == nullptr || input == nullptr || output == nullptr) return -1;
  // A work copy, so that input and output may overlap.
  std::vector<uint8_t> work(input, input + count);
  DesEcb(key, work.data(), count / kDesBlock, work.data(), encrypt);
  std::memcpy(output, work.data(), count);
  return 0;
}

}  // namespace

}  // namespace ostrel

void KORVAN_STDCALL des_key(uint32_t* schedule, const uint8_t* key) {
  if (schedule == nullptr || key == nullptr) return;
  ostrel::BuildDesSchedule(schedule, key);
}

void KORVAN_STDCALL des_enc(const uint32_t* schedule, uint8_t* data, int32_t blocks) {
  ostrel::RunBlocks(schedule, data, blocks);
}

void KORVAN_STDCALL des_dec(const uint32_t* schedule, uint8_t* data, int32_t blocks) {
  // This test cannot be left to RunBlocks: adding the offset to a null schedule would give a
  // pointer that no longer compares equal to null.
  if (schedule == nullptr) return;
  ostrel::RunBlocks(schedule + ostrel::kHalfScheduleWords, data, blocks);
}

int16_t KORVAN_STDCALL ic_encrypt(const uint8_t* key, const uint8_t* input, int32_t length, uint8_t* output) {
  return ostrel::EcbOneCall(key, input, length, output, true);
}

int16_t KORVAN_STDCALL ic_decrypt(const uint8_t* key, const uint8_t* input, int32_t length, uint8_t* output) {
  return ostrel::EcbOneCall(key, input, length, output, false);
}
