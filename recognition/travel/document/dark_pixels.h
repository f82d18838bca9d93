// Grey rows of a page window counted and cut: the histogram of their greys,
// and their pixels at or below a threshold marked as ink in a label row.
#pragma once

#include <cstdint>

namespace mirrit::travel {

// The histogram of the greys of the rows added, kept as four part
// histograms: neighbouring pixels of one grey do not wait on each other's
// count.
class GreyCounts {
 public:
  void AddRow(const uint8_t* row, int count);
  // The histogram of every grey added (256 counts).
  void Into(int* histogram) const;

 private:
  int part_[4][256] = {};
};

// out[x] = 1 where row[x] <= threshold, else 0, for `count` pixels.
void MarkDarkPixels(const uint8_t* row, int count, int threshold, int16_t* out);

}  // namespace mirrit::travel
