// Cutting a line box into sub-lines: by the ink bands of its rows, or
// evenly by the height of the last accepted line.
#include <algorithm>
#include <cstdlib>

#include "recognition/idcard/segmentation/line_reader.h"
#include "recognition/shared/numeric_helpers.h"

namespace mirrit::idcard {
using shared::ArgMinInt;

namespace {

// Box edges are inclusive: 600 by 80 pixels become columns 0 to 599 and rows 0 to 79.
SubLineBox Whole(int32_t width, int32_t height) { return {0, width - 1, 0, height - 1}; }

// ArgMinInt over n profile values from row `from`, kept inside the profile.
int ArgMinFrom(const int32_t profile[kRowProfileSize], int from, int n) {
  from = std::clamp(from, 0, kRowProfileSize - 1);
  // Depends on `from` being clamped first; the window then ends at the profile's last entry at the
  // latest.
  n = std::clamp(n, 0, kRowProfileSize - from);
  return ArgMinInt(profile + from, n);
}

// Rows outside the profile read as 0, so the seam test in FindInkBands can look two rows to either
// side without bounds checks.
int32_t At(const int32_t profile[kRowProfileSize], int row) {
  return row >= 0 && row < kRowProfileSize ? profile[row] : 0;
}

}  // namespace

void RowInkProfile(const uint8_t* image, int32_t width, int32_t height, int32_t profile[kRowProfileSize], int32_t first,
                   int32_t end) {
  // The whole array is cleared, not just the image's rows: LastInkedRowPair scans from a fixed row
  // without knowing the height and would otherwise find leftovers of an earlier profile.
  std::fill(profile, profile + kRowProfileSize, 0);
  first = std::max(first, 0);
  end = std::min(end, width);
  for (int32_t y = 0; y < std::min(height, kRowProfileSize); ++y) {
    int32_t sum = 0;
    for (int32_t x = first; x < end; ++x) sum += image[static_cast<std::size_t>(y) * width + x];
    profile[y] = sum;
  }
}

// Returns 0 when no row has ink, or when several bands exist and each is too low. A single band is
// returned whatever its height.
int FindInkBands(const int32_t profile[kRowProfileSize], int32_t width, int32_t height, SubLineBox out[kMaxSubLines]) {
  SubLineBox bands[6];
  int count = 0, start = -1;
  // Rows past the box read zero, so a band touching the last row closes.
  for (int32_t y = 0; y <= height && y < kRowProfileSize; ++y) {
    const bool inked = y < height && profile[y] != 0;
    if (inked && start < 0) start = y;
    if (!inked && start >= 0) {
      bands[count++] = {0, width - 1, start, y - 1};
      start = -1;
      // Six bands fill the local array, so the scan ends here and gives only the first band,
      // without the height test below.
      if (count == 6) {
        out[0] = bands[0];
        return 1;
      }
    }
  }
  if (count == 1) {
    const SubLineBox b = bands[0];
    out[0] = b;
    // A band of 76 rows or more may be two lines that touch. The emptiest of the five rows around
    // its middle is the candidate seam: for rows 0 to 80 these are rows 38 to 42.
    if (b.bottom - b.top > 74 && b.bottom <= 200 && width >= 500) {
      const int a = (b.top + b.bottom) / 2 - 2 + ArgMinFrom(profile, (b.top + b.bottom) / 2 - 2, 5);
      // Demands a sharp valley one row wide, with ink rising on both sides, so that a broad thin
      // region is not cut.
      if (At(profile, a) < 10 && At(profile, a - 1) > 9 && At(profile, a + 1) > 9 && At(profile, a - 2) > 19 &&
          At(profile, a + 2) > 19) {
        // The seam row goes to neither half: a cut at 40 gives rows 0 to 39 and 41 to 80.
        out[0] = {b.left, b.right, b.top, a - 1};
        out[1] = {b.left, b.right, a + 1, b.bottom};
        return 2;
      }
    }
    return 1;
  }
  int kept = 0;
  // Edges are inclusive, so a band needs at least 31 rows to stay.
  for (int i = 0; i < count; ++i)
    if (bands[i].bottom - bands[i].top >= 30) out[kept++] = bands[i];
  return kept;
}

// Returns the lower row of the last two adjacent inked rows. An isolated inked row is passed over,
// and 0 means that no pair exists.
int LastInkedRowPair(const int32_t profile[kRowProfileSize]) {
  for (int n = std::min(500, kRowProfileSize - 2); n >= 0; --n)
    if (profile[n] != 0 && profile[n + 1] != 0) return n + 1;
  return 0;
}

void ClearRightEdgeMark(const LineReadingState& line, uint8_t* image, int32_t width, int32_t height) {
  // The width test protects the indexing below, which reaches 30 columns back from the right edge.
  if (!(line.line_index < 2 && height >= 80 && line.accepted_lines == 0) || width < 30) return;
  int32_t sums[30] = {};
  for (int k = 0; k < 30; ++k)
    for (int32_t y = 0; y < height; ++y) sums[k] += image[static_cast<std::size_t>(y) * width + (width - 1 - k)];
  // Ink further in suggests text reaching the edge, so the image is then left alone; a column sum
  // of 1 is tolerated as noise.
  for (int k = 10; k < 30; ++k)
    if (sums[k] > 1) return;
  if (sums[29] != 0) return;
  for (int32_t y = 0; y < height; ++y)
    for (int k = 0; k < 9; ++k) image[static_cast<std::size_t>(y) * width + (width - 1 - k)] = 0;
}

// Gives one or two boxes and may change the image, since ClearRightEdgeMark runs before the
// profile is taken.
int SplitLineBands(const LineReadingState& line, uint8_t* image, int32_t width, int32_t height,
                   SubLineBox out[kMaxSubLines]) {
  if (height < 60 || height > 200) {
    out[0] = Whole(width, height);
    return 1;
  }
  ClearRightEdgeMark(line, image, width, height);
  const bool last_line = line.line_index == line.last_line_index;
  int32_t first = 0, end = width - 1;
  // The column limits affect the profile only, so that ink in the excluded columns cannot join
  // bands; the boxes returned still span the full width.
  if (last_line && width > 700) {
    end = width - 50;
  } else if (line.line_index == 3 && height > 55) {
    first = 100;
  }
  int32_t profile[kRowProfileSize];
  RowInkProfile(image, width, height, profile, first, end);
  SubLineBox bands[kMaxSubLines];
  const int count = FindInkBands(profile, width, height, bands);
  // On the first two lines a single band is used only if it starts below row 25; otherwise the
  // whole box is kept.
  if (count == 1 && (line.line_index > 1 || bands[0].top > 25)) {
    out[0] = {0, width - 1, bands[0].top, bands[0].bottom};
    if (last_line && height > 90 && width > 550) {
      // Reuses the buffer for the left 100 columns alone. In a box 100 high whose last inked pair
      // there ends at row 55, 45 rows remain below and the bottom becomes 53.
      RowInkProfile(image, width, height, profile, 0, 100);
      const int g = LastInkedRowPair(profile);
      if (g > 40 && height - g > 40) out[0].bottom = g - 2;
    }
    return 1;
  }
  if (count == 2 && line.line_index > 1) {
    out[0] = {0, width - 1, bands[0].top, bands[0].bottom};
    out[1] = {0, width - 1, bands[1].top, bands[1].bottom};
    return 2;
  }
  // Reached with no band, with more than two, or on the first two lines when the bands were not
  // accepted.
  out[0] = Whole(width, height);
  return 1;
}

int SplitLineEvenly(const LineReadingState& line, const uint8_t* image, int32_t width, int32_t height,
                    SubLineBox out[kMaxSubLines]) {
  const int m = line.line_height_estimate;
  // Rounds to the nearest number of lines: with an estimate of 40, a height of 90 gives 2 and 100
  // gives 3. The test of m avoids a division by zero.
  const int k = m > 0 ? (height + m / 2) / m : 0;
  if (!(m > 9 && k > 1)) {
    out[0] = Whole(width, height);
    return 1;
  }
  int32_t profile[kRowProfileSize];
  RowInkProfile(image, width, height, profile, 0, width);
  int top = 0;
  while (top < height - 1 && top < kRowProfileSize && profile[top] == 0) ++top;
  // Half a line's pitch. The cut is sought from half a pitch to one and a half below the top: for
  // height 90 and k = 2, at offsets 22 to 66.
  const int h = height / (2 * k);
  const int bands = std::min(k, kMaxSubLines);
  for (int i = 0; i < bands; ++i) {
    if (i > 0) top = out[i - 1].bottom + 1;
    const int bottom = top + h + ArgMinFrom(profile, top + h, height / k);
    out[i] = {0, width - 1, std::min(top, height - 1), std::clamp(bottom, top, height - 1)};
  }
  return bands;
}

}  // namespace mirrit::idcard
