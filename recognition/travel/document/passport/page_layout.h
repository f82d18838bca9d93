// The steps of the passport page locator and the state they share. Label
// images are 0/1 with rows as stored (row 0 the picture's lowest); every
// scan is clipped to the page.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/travel/document/passport/label_plane.h"

namespace mirrit::travel {

// A run of equal flags: first index and length.
struct FlagRun {
  int start = 0;
  int length = 0;
  int End() const { return start + length - 1; }
};

// The runs of set flags, in order.
std::vector<FlagRun> RunsOf(const std::vector<uint8_t>& flags);

// Box slots of the locator's table.
inline constexpr int kLayoutBoxRoom = 32;
inline constexpr int kFirstCodeLineBox = 30;
inline constexpr int kLastLineBox = 27;

struct PageLayout {
  const uint8_t* grey = nullptr;
  int width = 0;
  int height = 0;
  LabelPlane work;      // labels the steps clean and cut
  LabelPlane pristine;  // labels as binarised, for the code lines
  int32_t box[kLayoutBoxRoom][4] = {};
  int32_t text_area[4] = {};  // kept apart: box 1 becomes the first line
  int start_row = 0;
  int end_row = 0;
  int gap_size = 0;
  int gap_length = 0;  // columns between the photo and the text
  // The grey histogram of the whole page once a binarisation counted it: a
  // window's is then that less the pixels outside the window.
  bool page_counted = false;
  int page_histogram[256] = {};

  int16_t& Work(int x, int y) { return work[static_cast<std::size_t>(y) * width + x]; }
  int16_t Pristine(int x, int y) const { return pristine[static_cast<std::size_t>(y) * width + x]; }
  int RowInk(const LabelPlane& labels, int y, int left, int right) const;
  int ColumnInk(const LabelPlane& labels, int x, int first, int last) const;
  // ColumnInk of every column left..right (0 for columns off the page),
  // counted row by row.
  std::vector<int> ColumnInks(const LabelPlane& labels, int left, int right, int first, int last) const;
};

// Ink (1) for every pixel at or below the restricted Otsu threshold of the
// window; the window is clipped. Writes only inside the window.
void BinariseWindow(PageLayout& page, LabelPlane& labels, int left, int first, int right, int last);

void FindPageMargins(PageLayout& page);
void RemoveLoneInkPixels(PageLayout& page);
bool FindTextRows(PageLayout& page, bool retry);
bool SplitPhotoColumn(PageLayout& page);
void FitPhotoRows(PageLayout& page);
// The number of boxes in the table (box 0 counted), or 0 when none.
int FindFieldLines(PageLayout& page);
// Code lines into boxes 30 and 31; the number found.
int FindCodeLineRows(PageLayout& page);
int FindCodeLineRowsSimple(PageLayout& page);

// Longest blank stretch of a row segment, the stretches touching its ends
// not counted.
int LongestInnerGap(const int16_t* row, int left, int right);

}  // namespace mirrit::travel
