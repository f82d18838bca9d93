// auth_153 and auth_1608: the host and the card prove to each other that
// they share the seed Gc; the card renews its cryptogram Ci on the way.
#include <algorithm>
#include <array>
#include <cstring>

#include "icreader/cards/family_pattern.h"
#include "icreader/cards/secure_cipher.h"
#include "icreader/cards/secure_memory.h"
#include "icreader/include/ostrel.h"

namespace ostrel::cards {

namespace {

constexpr uint8_t kCounterUntouched = 0xFF;

// Runs the cipher over (ci, seed, a fresh Q) and sends Q with the host
// answer; the expected card cryptogram comes back in `expected`.
bool SendAnswer(const uint8_t ci[8], const uint8_t* seed, std::array<uint8_t, 8>* expected) {
  const std::array<uint8_t, 8> q = DrawHostRandom();
  CipherState& state = Cipher();
  ResetCipher(state, ci, seed, q.data());
  RunCipher(state);
  *expected = state.card_cryptogram;
  uint8_t message[16];
  std::memcpy(message, q.data(), 8);
  std::memcpy(message + 8, state.host_answer.data(), 8);
  return SendAuthenticationMessage(message, sizeof message) == kDone;
}

// Every read and the message must succeed; only bytes a read returned are
// compared.
int16_t Authenticate153(const uint8_t* seed) {
  uint8_t before[8] = {};
  if (ConfigTransfer(k153, false, static_cast<int16_t>(k153.attempt_counter), 8, before) != kDone) return kFailed;
  std::array<uint8_t, 8> expected{};
  if (!SendAnswer(before, seed, &expected)) return kFailed;
  uint8_t after[8] = {};
  if (ConfigTransfer(k153, false, static_cast<int16_t>(k153.attempt_counter), 8, after) != kDone) return kFailed;
  if (!std::equal(after + 1, after + 8, expected.begin() + 1)) return kFailed;
  return Result(after[0] == kCounterUntouched);
}

int16_t Authenticate1608(const uint8_t* seed) {
  uint8_t before[8] = {};
  if (ConfigTransfer(k1608, false, static_cast<int16_t>(k1608.ci), 8, before) != kDone) return kFailed;
  std::array<uint8_t, 8> expected{};
  if (!SendAnswer(before, seed, &expected)) return kFailed;
  uint8_t after[8] = {};
  if (ConfigTransfer(k1608, false, static_cast<int16_t>(k1608.ci), 8, after) != kDone) return kFailed;
  if (!std::equal(after, after + 8, expected.begin())) return kFailed;
  uint8_t counter = 0;
  if (ConfigTransfer(k1608, false, static_cast<int16_t>(k1608.attempt_counter), 1, &counter) != kDone) {
    return kFailed;
  }
  return Result(counter == kCounterUntouched);
}

}  // namespace

}  // namespace ostrel::cards

int16_t KORVAN_STDCALL auth_153(int32_t, const uint8_t* seed) {
  if (seed == nullptr) return ostrel::cards::kFailed;
  return ostrel::cards::Authenticate153(seed);
}

int16_t KORVAN_STDCALL auth_1608(int32_t, const uint8_t* seed) {
  if (seed == nullptr) return ostrel::cards::kFailed;
  return ostrel::cards::Authenticate1608(seed);
}
