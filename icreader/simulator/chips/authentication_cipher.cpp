#include "icreader/simulator/chips/authentication_cipher.h"

namespace ostrel_sim {

namespace {

// A register of `N` cells, cell 0 the newest; each clock shifts the cells
// up by one and puts the feedback into cell 0.
template <int N>
struct ShiftRegister {
  int cell[N] = {};
  void Clock(int feedback, int mixed_cell, int input) {
    for (int i = N - 1; i > 0; --i) cell[i] = cell[i - 1];
    cell[0] = feedback;
    cell[mixed_cell] ^= input;  // after the shift: the cell that received the old neighbour
  }
};

// s kept when it fits, else folded modulo m with 0 read as m.
int Fold(int s, int m) {
  if (s <= m) return s;
  return s % m == 0 ? m : s % m;
}

struct Machine {
  ShiftRegister<7> left;    // 5-bit cells
  ShiftRegister<7> right;   // 7-bit cells
  ShiftRegister<5> middle;  // 5-bit cells
  int out = 0;

  void Clock(int t, int u, int v) {
    const int l3 = left.cell[3], l6 = left.cell[6];
    const int r5 = right.cell[5], r6 = right.cell[6];
    const int m2 = middle.cell[2], m4 = middle.cell[4];
    const int left_feedback = Fold(l3 + (((l6 << 1) & 0x1E) | (l6 >> 4 & 1)), 31);
    const int right_feedback = Fold(r5 + (((r6 << 1) & 0x7E) | (r6 >> 6 & 1)), 127);
    const int middle_feedback = Fold(m4 + m2, 31);
    left.Clock(left_feedback, 3, t);
    right.Clock(right_feedback, 5, u);
    middle.Clock(middle_feedback, 2, v);
  }

  void Absorb(uint8_t byte) { Clock(byte & 0x1F, ((byte & 0x0F) << 3) | (byte >> 5), byte >> 3); }

  int Output() {
    Clock(0, 0, 0);
    const int r = right.cell[0];
    return ((~r & (left.cell[0] ^ left.cell[4])) | (r & (middle.cell[0] ^ middle.cell[3]))) & 0x0F;
  }

  uint8_t Byte() {
    Output();
    const int high = Output();
    Output();
    const int low = Output();
    return static_cast<uint8_t>(high << 4 | low);
  }
};

}  // namespace

CipherResult RunAuthenticationCipher(const std::array<uint8_t, 8>& ci, const std::array<uint8_t, 8>& gc,
                                     const std::array<uint8_t, 8>& q) {
  Machine machine;
  for (int i = 0; i < 4; ++i) {
    machine.Absorb(ci[2 * i]);
    machine.Absorb(ci[2 * i + 1]);
    machine.Absorb(q[i]);
  }
  for (int i = 0; i < 4; ++i) {
    machine.Absorb(gc[2 * i]);
    machine.Absorb(gc[2 * i + 1]);
    machine.Absorb(q[4 + i]);
  }
  CipherResult result;
  for (int j = 0; j < 8; ++j) {
    result.new_ci[j] = machine.Byte();
    result.host_answer[j] = machine.Byte();
  }
  return result;
}

}  // namespace ostrel_sim
