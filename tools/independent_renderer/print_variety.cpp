#include "tools/independent_renderer/print_variety.h"

#include <cstdio>

namespace mirrit::indep {

std::string PrintVariety::Describe() const {
  if (!on) return "none";
  char b[256];
  std::snprintf(b, sizeof b,
                "spread=%.2f/%.2f weight=%+d/%+d width=%.2f tracking=%+.3f column=%+.1f rise=%+.1f pitch=%.2f/%.2f dark=%d",
                value_spread, label_spread, value_weight_64, label_weight_64, value_width, value_tracking,
                value_column_mm, value_rise_mm, line_pitch, address_pitch, dark_scan ? 1 : 0);
  return b;
}

PrintVariety RandomVariety(RandomSource& random) {
  PrintVariety v;
  v.on = true;
  // Ink soaking the card (or a worn ribbon) in half the documents, up to
  // where a 1 runs into its neighbour; labels spread less, being lighter.
  if (random.Chance(0.5)) {
    v.value_spread = random.Real(0.2, 1.2);
    v.label_spread = v.value_spread * random.Real(0.0, 0.6);
  }
  v.value_weight_64 = random.Chance(0.6) ? random.Int(-24, 48) : 0;
  v.label_weight_64 = random.Chance(0.4) ? random.Int(-8, 24) : 0;
  v.value_width = random.Chance(0.5) ? random.Real(0.86, 1.08) : 1.0;
  v.value_tracking = random.Chance(0.6) ? random.Real(-0.07, 0.12) : 0.0;
  v.value_column_mm = random.Chance(0.5) ? random.Real(-3.0, 1.5) : 0.0;
  v.line_pitch = random.Chance(0.5) ? random.Real(0.9, 1.08) : 1.0;
  v.address_pitch = random.Chance(0.5) ? random.Real(0.86, 1.12) : 1.0;
  // A dark scan: the lid shut on a dim lamp or contrast turned down, the
  // paper mid-grey and the ink's greys crushed together.
  if (random.Chance(0.3)) {
    v.dark_scan = true;
    v.dark_black = random.Real(20, 70);
    v.dark_white = random.Real(150, 205);
    v.dark_gamma = random.Real(1.1, 1.7);
  }
  // Drawn last, so the cards' variety stays what each seed drew before.
  v.value_rise_mm = random.Chance(0.5) ? random.Real(-1.0, 1.0) : 0.0;
  return v;
}

}  // namespace mirrit::indep
