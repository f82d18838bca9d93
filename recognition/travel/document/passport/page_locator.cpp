// The two layout passes of the passport page locator.
#include <algorithm>
#include <new>
#include <vector>

#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/document/passport/page_regions.h"

namespace mirrit::travel {
namespace {

constexpr int kAreaTopMargin = 8;
// Ink pixels a column of the fields' area holds at least to count as inked.
constexpr int kLeastAreaColumnInk = 2;
// The page's last columns, where a scan's border can lie.
constexpr int kPageEdgeColumns = 50;

void ClampBox(const PageLayout& page, int32_t* box) {
  box[0] = std::clamp(box[0], 0, page.width - 1);
  box[1] = std::clamp(box[1], 0, page.width - 1);
  box[2] = std::clamp(box[2], 0, page.height - 1);
  box[3] = std::clamp(box[3], 0, page.height - 1);
}

void CopyBox(const int32_t* from, int32_t* to) { std::copy(from, from + 4, to); }

bool Prepare(PageLayout& page, const uint8_t* grey, int width, int height) {
  page.grey = grey;
  page.width = width;
  page.height = height;
  const std::size_t size = static_cast<std::size_t>(width) * height;
  try {
    page.work.resize(size);  // every label written by the binarisation below
  } catch (const std::bad_alloc&) {
    return false;
  }
  BinariseWindow(page, page.work, 0, 0, width - 1, height - 1);
  try {
    page.pristine = page.work;
  } catch (const std::bad_alloc&) {
    return false;
  }
  FindPageMargins(page);
  return true;
}

// Regions 1 to 9 from the line boxes of the Chinese page: the places, the
// dates, sex, personal number and names sit at fixed line numbers.
void RemapFieldLines(const PageLayout& page, int lines, PassportRegionBoxes* out) {
  if (page.gap_size < 85 || lines < 14) return;
  static constexpr int kLineOfRegion[9] = {1, 3, 4, 7, 8, 11, 12, 15, 0};
  for (int region = 1; region <= 8; ++region) CopyBox(page.box[kLineOfRegion[region - 1]], out->box[region]);
  if (lines < 16) return;
  const int32_t* box17 = page.box[17];
  const int32_t* box18 = page.box[18];
  // With exactly 18 boxes, box 18 is the unused slot after the last line:
  // it is zero and the test below keeps box 17.
  const bool take18 = lines == 18 && box18[3] - box18[2] >= 30 && box17[3] - box17[2] <= 25;
  CopyBox(take18 ? box18 : box17, out->box[9]);
}

// The right end of the fields' area over rows first..last. The text rows
// the photo column was split on can be a single row of fields (the gap
// they were found at lying between two rows of fields, the rows above
// cleaned away as a header): when they are less than half the area's
// rows, their columns can end at the first column of fields, and the area
// ends at the last column its rows print in as binarised, short of the
// page's edge (the last columns, where a scan's dark border lies) and of
// columns inked along half the rows (a border's).
int AreaRight(const PageLayout& page, int first, int last) {
  const int right = page.text_area[1];
  const int edge = page.width - 1 - kPageEdgeColumns;
  if (2 * (page.end_row - page.start_row) >= last - first || right >= edge) return right;
  const std::vector<int> ink = page.ColumnInks(page.pristine, right + 1, edge, first, last);
  const auto printed = [&](int v) { return v > kLeastAreaColumnInk && 2 * v < last - first; };
  const auto inked = std::find_if(ink.rbegin(), ink.rend(), printed);
  return inked == ink.rend() ? right : right + static_cast<int>(ink.rend() - inked);
}

int PassportLayoutFirst(PageLayout& page, PassportRegionBoxes* out) {
  if (!FindTextRows(page, false) || !SplitPhotoColumn(page)) return kPageNoLayout;
  if (FindCodeLineRows(page) < 2) {
    // The fields' area for the reading by labels when the code lines were
    // read beforehand: the text rows' area up to the picture's top.
    const int area_last = page.height - 1 - kAreaTopMargin;
    if (page.text_area[1] - page.text_area[0] >= 200 && area_last - page.text_area[2] >= 200) {
      out->text_area[0] = page.text_area[0];
      out->text_area[1] = page.text_area[1];
      out->text_area[2] = page.text_area[2];
      out->text_area[3] = area_last;
    }
    return kPageCodeLinesMissing;
  }
  int32_t* photo = page.box[0];
  const int32_t* code1 = page.box[kFirstCodeLineBox];
  const int photo_offset = photo[1] - code1[0];
  if (photo_offset >= 340 && photo_offset <= 360 && photo[1] - photo[0] <= 320) photo[0] = code1[0];
  if (photo[2] - code1[3] <= 95 && photo[3] - photo[2] > 569) {
    photo[2] = code1[3] + 150;
    page.gap_size = 95;
  }
  // The fields' area for the reading by labels, before the line boxes
  // clean and cut the labels.
  // From just above the code lines: the gap the text rows were found at
  // can lie above a last row of fields.
  const int area_first = code1[3] + 4;
  // Up to the picture's top: the header cut of the line boxes can take
  // the first rows of fields.
  const int area_last = page.height - 1 - kAreaTopMargin;
  if (page.text_area[1] - page.text_area[0] >= 200 && area_last - area_first >= 200) {
    out->text_area[0] = page.text_area[0];
    out->text_area[1] = AreaRight(page, area_first, area_last);
    out->text_area[2] = area_first;
    out->text_area[3] = area_last;
  }
  const int lines = FindFieldLines(page);
  if (lines == 0 && out->text_area[1] == 0) return kPageNoLayout;
  FitPhotoRows(page);
  for (auto& box : page.box) ClampBox(page, box);
  CopyBox(page.box[0], out->box[0]);
  RemapFieldLines(page, lines, out);
  CopyBox(page.box[kFirstCodeLineBox], out->box[10]);
  CopyBox(page.box[kFirstCodeLineBox + 1], out->box[11]);
  out->count = kPassportRegionCount;
  return kPageRegionsFound;
}

int PassportLayoutRetry(PageLayout& page, PassportRegionBoxes* out) {
  RemoveLoneInkPixels(page);
  if (!FindTextRows(page, true) || !SplitPhotoColumn(page)) return kPageNoLayout;
  if (FindCodeLineRows(page) < 2) {
    std::fill(&page.box[kFirstCodeLineBox][0], &page.box[kFirstCodeLineBox][0] + 8, 0);
    FindCodeLineRowsSimple(page);
  }
  FitPhotoRows(page);
  for (int b : {0, kFirstCodeLineBox, kFirstCodeLineBox + 1}) ClampBox(page, page.box[b]);
  CopyBox(page.box[0], out->box[0]);
  CopyBox(page.box[kFirstCodeLineBox], out->box[10]);
  CopyBox(page.box[kFirstCodeLineBox + 1], out->box[11]);
  out->count = kPassportRegionCount;
  return kPageRegionsFound;
}

}  // namespace

int LocatePassportRegions(const uint8_t* grey, int width, int height, PassportRegionBoxes* out, int retry) {
  if (grey == nullptr || out == nullptr || width < 2 || height < 2) return kPageNoLayout;
  *out = PassportRegionBoxes{};
  PageLayout page;
  if (!Prepare(page, grey, width, height)) return kPageNoLayout;
  return retry ? PassportLayoutRetry(page, out) : PassportLayoutFirst(page, out);
}

}  // namespace mirrit::travel
