/*
 * Computes both sides of the card authentication from the cryptogram, the seed and the random
 * number. ResetCipher loads the three inputs and clears the registers, then RunCipher feeds them
 * in and draws the two results nibble by nibble. The exported pair SetInit and Authenticate does
 * the same in two calls on the one shared state, so two authentications must not overlap.
 */
#include "icreader/cards/secure_cipher.h"

#include <sys/random.h>

#include <cstring>

#include "icreader/include/ostrel.h"

namespace ostrel::cards {

namespace {

// Keeps a sum within 1 to modulus, and gives 0 only for a sum of 0: with modulus 31, 40 becomes 9
// and 62 becomes 31.
uint8_t Reduce(int value, int modulus) {
  if (value <= modulus) return static_cast<uint8_t>(value);
  const int reduced = value % modulus;
  return static_cast<uint8_t>(reduced == 0 ? modulus : reduced);
}

uint8_t Rotate5(uint8_t x) { return static_cast<uint8_t>(((x & 0x0F) << 1) | ((x >> 4) & 1)); }
uint8_t Rotate7(uint8_t x) { return static_cast<uint8_t>(((x & 0x3F) << 1) | ((x >> 6) & 1)); }

// One step of all three registers with the inputs t, u, v.
void Step(CipherState& s) {
  // The new cells are computed from copies of the old ones, since s.l, s.r and s.m are overwritten
  // one after another.
  const auto l = s.l;
  const auto r = s.r;
  const auto m = s.m;
  s.l = {Reduce(l[3] + Rotate5(l[6]), 31), l[0], l[1], static_cast<uint8_t>(l[2] ^ s.t), l[3], l[4], l[5]};
  s.r = {Reduce(r[5] + Rotate7(r[6]), 127), r[0], r[1], r[2], r[3], static_cast<uint8_t>(r[4] ^ s.u), r[5]};
  s.m = {Reduce(m[4] + m[2], 31), m[0], static_cast<uint8_t>(m[1] ^ s.v), m[2], m[3]};
}

// Spreads one byte over three overlapping inputs: 0xB5 gives t = 21 (low five bits), u = 45 (low
// nibble above the top three bits) and v = 22 (top five bits).
void Feed(CipherState& s, uint8_t x) {
  s.t = x & 0x1F;
  s.u = static_cast<uint8_t>(((x & 0x0F) << 3) | (x >> 5));
  s.v = static_cast<uint8_t>(x >> 3);
  Step(s);
}

void OutputStep(CipherState& s) {
  s.t = s.u = s.v = 0;
  Step(s);
  const uint8_t r0 = s.r[0];
  s.o = static_cast<uint8_t>(((~r0 & (s.l[0] ^ s.l[4])) | (r0 & (s.m[0] ^ s.m[3]))) & 0x0F);
}

// The output of the first step is discarded; the second one overwrites s.o.
uint8_t Nibble(CipherState& s) {
  OutputStep(s);
  OutputStep(s);
  return s.o;
}

}  // namespace

CipherState& Cipher() {
  static CipherState state;
  return state;
}

void ResetCipher(CipherState& state, const uint8_t ci[8], const uint8_t gc[8], const uint8_t q[8]) {
  state = CipherState{};
  std::memcpy(state.ci.data(), ci, 8);
  std::memcpy(state.gc.data(), gc, 8);
  std::memcpy(state.q.data(), q, 8);
}

void RunCipher(CipherState& s) {
  for (int i = 0; i < 4; ++i) {
    Feed(s, s.ci[2 * i]);
    Feed(s, s.ci[2 * i + 1]);
    Feed(s, s.q[i]);
  }
  for (int i = 0; i < 4; ++i) {
    Feed(s, s.gc[2 * i]);
    Feed(s, s.gc[2 * i + 1]);
    Feed(s, s.q[4 + i]);
  }
  for (int j = 0; j < 8; ++j) {
    // Nibble advances the registers, so the high half is drawn in its own statement to fix the
    // order.
    const uint8_t high = Nibble(s);
    s.card_cryptogram[j] = static_cast<uint8_t>(high << 4 | Nibble(s));
    const uint8_t answer_high = Nibble(s);
    s.host_answer[j] = static_cast<uint8_t>(answer_high << 4 | Nibble(s));
  }
}

std::array<uint8_t, 8> DrawHostRandom() {
  // A generator seeded with the time in seconds would repeat Q within a
  // second; the system's source does not.
  uint8_t drawn[8] = {};
  std::size_t got = 0;
  while (got < sizeof drawn) {
    // getrandom may return fewer bytes than asked or fail when interrupted, so the loop continues
    // until eight have arrived.
    const ssize_t n = getrandom(drawn + got, sizeof drawn - got, 0);
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  std::array<uint8_t, 8> q{};
  for (int i = 0; i < 4; ++i) {
    // Clearing the top bit keeps the word within 32767: bytes 34 F2 become 34 72.
    const uint16_t word = static_cast<uint16_t>((drawn[2 * i] | drawn[2 * i + 1] << 8) & 0x7FFF);
    q[2 * i] = static_cast<uint8_t>(word);
    q[2 * i + 1] = static_cast<uint8_t>(word >> 8);
  }
  return q;
}

}  // namespace ostrel::cards

void KORVAN_STDCALL SetInit(const uint8_t* cryptogram, const uint8_t* seed, const uint8_t* random) {
  if (cryptogram == nullptr || seed == nullptr || random == nullptr) return;
  ostrel::cards::ResetCipher(ostrel::cards::Cipher(), cryptogram, seed, random);
}

// Needs a SetInit before each run, because RunCipher leaves the registers advanced. A null output
// is skipped, but the cipher still runs.
void KORVAN_STDCALL Authenticate(uint8_t* host_answer, uint8_t* card_cryptogram) {
  ostrel::cards::CipherState& state = ostrel::cards::Cipher();
  ostrel::cards::RunCipher(state);
  if (host_answer != nullptr) std::memcpy(host_answer, state.host_answer.data(), 8);
  if (card_cryptogram != nullptr) std::memcpy(card_cryptogram, state.card_cryptogram.data(), 8);
}
