/*
 * Turns a card image level and finds the boxes of its text lines and portrait.
 * StraightenIdCardImage runs a fixed table of steps over one Straightening, in which each step
 * leaves what later ones read: threshold and angle, then the turned image, the window and
 * portrait, the bitmap, and last the line boxes. The first nonzero result ends the run. Line boxes
 * are found relative to the window's corner and shifted into the turned image only when they are
 * written out, so the order of the steps matters.
 */
#include "recognition/idcard/segmentation/card_straightening.h"

#include <algorithm>
#include <memory>
#include <new>

#include "recognition/idcard/image/box_binariser.h"
#include "recognition/idcard/image/ink_components.h"
#include "recognition/idcard/image/otsu_threshold.h"
#include "recognition/idcard/image/projection_angle_search.h"
#include "recognition/idcard/image/smoothing_filters.h"
#include "recognition/idcard/segmentation/card_window.h"
#include "recognition/idcard/segmentation/half_turn.h"
#include "recognition/idcard/segmentation/line_box_cleanup.h"
#include "recognition/idcard/segmentation/text_line_boxes.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/image/image_ops.h"

namespace mirrit::idcard {
namespace {

constexpr double kDegree = 0.0174532925;
constexpr double kCoarseRange = 0.34906585;   // 20 degrees either side
constexpr double kFineRange = 0.034906585;    // 2 degrees either side
constexpr double kFineStep = 0.000872664625;  // 0.05 degree
constexpr int kProjectionBin = 2;
constexpr int kBinariseOffset = 15;

struct FreeImage {
  void operator()(uint8_t* p) const { FreeBuffer(p); }
};

// The middle half in each direction, so that the margins do not weigh on the threshold: 1000 x 600
// gives columns 250-750 and rows 150-450.
PixelWindow CentralWindow(int32_t width, int32_t height) {
  return {width / 4, 3 * width / 4, height / 4, 3 * height / 4};
}

double SkewFromComponents(const uint8_t* image, int32_t width, int32_t height, int threshold) {
  auto components = CollectInkComponents(image, width, height, threshold);
  if (!components || components->empty()) return 0.0;
  FilterSkewComponents(*components);
  const auto coarse = ProjectionAngleSearch(*components, -kCoarseRange, kCoarseRange, kDegree, kProjectionBin);
  if (!coarse) return 0.0;
  const auto fine =
      ProjectionAngleSearch(*components, *coarse - kFineRange, *coarse + kFineRange, kFineStep, kProjectionBin);
  return fine ? *fine : *coarse;
}

// The working state of one straightening.
struct Straightening {
  Straightening(uint8_t* image, int32_t image_width, int32_t image_height, const char* debug, SegmentationContext& ctx,
                int32_t* boxes_out)
      : input(image),
        width(image_width),
        height(image_height),
        debug_path(debug),
        context(ctx),
        line_boxes(boxes_out) {}
  uint8_t* input;
  // Size of the input; w and h below belong to the turned image, and window and portrait are
  // measured in that one.
  int32_t width;
  int32_t height;
  const char* debug_path;
  SegmentationContext& context;
  // Measured on the input but used again on the turned image, when the card window is trimmed.
  int threshold = 0;
  double angle = 0.0;
  // Owned here, so a step that fails later frees it; only a full run releases it to the caller.
  std::unique_ptr<uint8_t, FreeImage> rotated;
  int32_t w = 0;
  int32_t h = 0;
  PixelWindow window;
  PixelWindow portrait;
  // Covers the window alone, its first pixel being the window's left and top. The window must
  // therefore stay as it is once this is filled.
  std::vector<uint8_t> bitmap;
  std::vector<PixelWindow> boxes;
  int32_t* line_boxes;
  int count = 0;

  // Bounds are inclusive, yet a box must span at least two columns and rows to count, which makes
  // the all-zero box mean "no portrait".
  bool HasPortrait() const { return portrait.right > portrait.left && portrait.bottom > portrait.top; }
};

// Each step answers 0 to go on, or the straightening's negative result.
int EstimateSkew(Straightening& s) {
  s.threshold = OtsuThreshold(s.input, s.width, s.height, CentralWindow(s.width, s.height));
  s.angle = SkewFromComponents(s.input, s.width, s.height, s.threshold);
  return 0;
}

int Rotate(Straightening& s) {
  s.rotated.reset(RotateByAngle(s.input, s.width, s.height, s.angle, &s.w, &s.h, 1));
  return s.rotated ? 0 : kStraightenRotationFailed;
}

int Smooth(Straightening& s) {
  MeanFilter3x3(s.rotated.get(), s.w, s.h);
  return 0;
}

// Trimming whitens very large dark blocks in the image it is given, so it works on a copy and the
// turned image keeps its pixels for binarising. Window and portrait are set first because the
// search starts from the whole image and writes the portrait only when it finds one.
int TrimWindow(Straightening& s) {
  s.window = {0, s.w - 1, 0, s.h - 1};
  s.portrait = {};
  std::vector<uint8_t> copy;
  try {
    copy.assign(s.rotated.get(), s.rotated.get() + ImageBytes(s.w, s.h, 8));
  } catch (const std::bad_alloc&) {
    return kStraightenRotationFailed;
  }
  return TrimCardWindow(copy.data(), s.w, s.window, s.portrait, s.threshold, s.context.segments) == 0
             ? 0
             : kStraightenRotationFailed;
}

// Column x moves to w - 1 - x, so the sides change places: with w = 1000, columns 100-300 become
// 699-899.
PixelWindow Mirrored(const PixelWindow& b, int32_t w, int32_t h) {
  return {w - 1 - b.right, w - 1 - b.left, h - 1 - b.bottom, h - 1 - b.top};
}

// Without a portrait the text starts right of where it would stand; with
// one on the right, the card lies upside down and is turned.
int OrientCard(Straightening& s) {
  PixelWindow& win = s.window;
  if (!s.HasPortrait()) {
    win.left = std::max(win.left, 330);
    win.top = std::max(win.top, 35);
    win.right = std::min(win.right, s.w - 50);
    win.bottom = std::min(win.bottom, s.h - 50);
    return 0;
  }
  const int32_t window_height = win.bottom - win.top + 1;
  // Both signs are needed: the portrait starts in the first third of the window's rows and beyond
  // the middle of its columns. In a window of 1000 x 630 from 0, a portrait at left 650 and top 60
  // turns the card (60 < 210, 500 < 650).
  if (s.portrait.top - win.top < window_height / 3 && (win.right - win.left + 1) / 2 < s.portrait.left - win.left) {
    TurnImageHalf(s.rotated.get(), s.w, s.h);
    // The caller's image has its own size and is turned too, so that it and the saved debug image
    // stand the same way up as the result.
    TurnImageHalf(s.input, s.width, s.height);
    win = Mirrored(win, s.w, s.h);
    s.portrait = Mirrored(s.portrait, s.w, s.h);
  }
  // Text is sought only beyond the portrait. This must follow the mirroring, or it would use the
  // side from before the turn.
  win.left = s.portrait.right;
  return 0;
}

// Runs after OrientCard, so the box is that of the final orientation. Without a portrait it writes
// four zeros.
int RecordPortrait(Straightening& s) {
  int32_t* p = s.line_boxes + kPortraitBoxOffset;
  p[0] = s.portrait.left;
  p[1] = s.portrait.right;
  p[2] = s.portrait.top;
  p[3] = s.portrait.bottom;
  if (s.debug_path != nullptr) SaveImageFile(s.debug_path, s.input, s.width, s.height, 8);
  return 0;
}

// Corrects sides that trimming moved too far in or left too close to the image's edge. The limits
// are plain pixel counts and do not scale with the image.
int AdjustWindow(Straightening& s) {
  PixelWindow& win = s.window;
  win.left += 10;
  if (win.top > 150)
    win.top = 60;
  else if (win.top < 35 && s.portrait.top > 260)
    win.top += 10;
  // With w = 1000: right 950 leaves a gap of 50 and moves in to 930; 900 moves out to 920; 800
  // moves to 820 if the window is wider than 640, otherwise to 920; 700 also goes to 920.
  const int32_t gap = s.w - win.right;
  if (win.right >= 900 || gap < 250) {
    if (gap < 60)
      win.right -= 20;
    else if (gap < 120 || win.right - win.left > 640)
      win.right += 20;
    else
      win.right = s.w - 80;
  } else {
    win.right = s.w - 80;
  }
  // With h = 640, a bottom of 560 becomes 575 and 630 stops at 639, while 400 is too far in and is
  // replaced by 580.
  win.bottom = s.h - win.bottom <= 150 ? std::min(win.bottom + 15, s.h - 1) : s.h - 60;
  // A small image can leave nothing to binarise.
  if (win.left < 0 || win.top < 0 || win.right >= s.w || win.bottom >= s.h || win.right < win.left ||
      win.bottom < win.top)
    return kStraightenBinariseFailed;
  return 0;
}

int Binarise(Straightening& s) {
  return BinariseBox(s.rotated.get(), s.w, s.h, s.window, &s.bitmap, kBinariseOffset) == 0 ? 0
                                                                                           : kStraightenBinariseFailed;
}

int ClearMarks(Straightening& s) {
  ClearBottomMarks(s.bitmap.data(), s.window.right - s.window.left + 1, s.window.bottom - s.window.top + 1);
  return 0;
}

int FindLines(Straightening& s) {
  auto boxes =
      FindTextLineBoxes(s.bitmap.data(), s.window.right - s.window.left + 1, s.window.bottom - s.window.top + 1);
  // Only a missing list is an error; an empty one goes on and ends as a count of 0.
  if (!boxes) return kStraightenLineBoxesFailed;
  s.boxes = std::move(*boxes);
  MergeLineBoxes(s.boxes);
  return 0;
}

// The boxes come from the foot of the card up, so taking the first that
// fit would lose the top lines (the name) where pieces of a background
// pattern make boxes of their own: 20 line-sized boxes on document 394 of
// the independently drawn cards, the narrowest pieces 30-34 wide, the name
// line 516 wide.
std::vector<bool> NarrowestLeftOut(const std::vector<PixelWindow>& boxes) {
  const auto line_sized = [](const PixelWindow& b) {
    const int32_t bw = b.right - b.left + 1, bh = b.bottom - b.top + 1;
    return bw >= 30 && bh >= 20 && bh <= 200;
  };
  std::vector<bool> out(boxes.size(), false);
  std::vector<std::size_t> sized;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    if (line_sized(boxes[k]))
      sized.push_back(k);
    else
      out[k] = true;
  }
  if (sized.size() <= static_cast<std::size_t>(kMaxStraightenedLines)) return out;
  // Sorts indices, not boxes, so the flags still match the callers' order. Among equal widths the
  // earlier box is left out first.
  std::stable_sort(sized.begin(), sized.end(), [&boxes](std::size_t a, std::size_t b) {
    return boxes[a].right - boxes[a].left < boxes[b].right - boxes[b].left;
  });
  // With 20 line-sized boxes, only i = 0 and 1 satisfy i + 18 < 20, so the two narrowest go.
  for (std::size_t i = 0; i + kMaxStraightenedLines < sized.size(); ++i) out[sized[i]] = true;
  return out;
}

// Keeps boxes of line size (the narrowest left out when there are too
// many), trims their right ends, drops a thin mark at the foot of the card
// among the last two, and shifts them into image coordinates.
int SelectLines(Straightening& s) {
  const int32_t bitmap_width = s.window.right - s.window.left + 1;
  const int32_t window_span = s.window.bottom - s.window.top;
  const std::size_t n = s.boxes.size();
  const std::vector<bool> left_out = LinesLeftOut(s.boxes);
  for (std::size_t k = 0; k < n && s.count < kMaxStraightenedLines; ++k) {
    PixelWindow b = s.boxes[k];
    if (left_out[k]) continue;
    // The trims read the bitmap and so must come before the shift below. They go by lines kept so
    // far, not by k: the first five get this one, the seventh onwards the speck trim, the sixth
    // neither.
    if (s.count <= 4) TrimLineRightEnd(s.bitmap.data(), bitmap_width, b);
    const bool foot_mark = k + 2 >= n && s.count >= 6 && b.bottom >= window_span - 24 && b.bottom - b.top <= 30;
    if (foot_mark) continue;
    if (s.count > 5) TrimLineRightSpeck(s.bitmap.data(), bitmap_width, b);
    int32_t* out = s.line_boxes + 4 * s.count;
    out[0] = b.left + s.window.left;
    out[1] = b.right + s.window.left;
    out[2] = b.top + s.window.top;
    out[3] = b.bottom + s.window.top;
    ++s.count;
  }
  // Widens the last kept box to the right. AdjustWindow leaves the window's right side at w - 21
  // or less, so a box inside the window still ends within the image.
  if (s.count > 6) s.line_boxes[4 * (s.count - 1) + 1] += 20;
  return 0;
}

struct Step {
  const char* name;
  int (*run)(Straightening&);
};

// Portrait and window must be in their final orientation before they are recorded and adjusted,
// and marks must be cleared before lines are sought.
constexpr Step kSteps[] = {
    {.name = "estimate skew", .run = EstimateSkew},
    {.name = "rotate", .run = Rotate},
    {.name = "smooth", .run = Smooth},
    {.name = "trim card window", .run = TrimWindow},
    {.name = "orient card", .run = OrientCard},
    {.name = "record portrait", .run = RecordPortrait},
    {.name = "adjust window", .run = AdjustWindow},
    {.name = "binarise", .run = Binarise},
    {.name = "clear bottom marks", .run = ClearMarks},
    {.name = "find line boxes", .run = FindLines},
    {.name = "select line boxes", .run = SelectLines},
};

}  // namespace

std::vector<bool> LinesLeftOut(const std::vector<PixelWindow>& boxes) { return NarrowestLeftOut(boxes); }

// The means come only from components of plausible size, so large blocks and specks cannot shift
// them; the limits then apply to all components. Means of 20 and 30 keep widths 3-29 and heights
// 7-44.
void FilterSkewComponents(std::vector<InkComponent>& components) {
  int64_t sum_w = 0, sum_h = 0, n = 0;
  for (const InkComponent& c : components) {
    const int32_t w = c.right - c.left + 1, h = c.bottom - c.top + 1;
    if (w > 5 && w < 80 && h > 10 && h < 80) {
      sum_w += w;
      sum_h += h;
      ++n;
    }
  }
  // The division drops the fraction, but measured components are at least 6 wide and 11 high, so
  // neither mean can be zero.
  const double mean_w = n ? static_cast<double>(sum_w / n) : 25.0;
  const double mean_h = n ? static_cast<double>(sum_h / n) : 35.0;
  std::erase_if(components, [&](const InkComponent& c) {
    const double rw = (c.right - c.left + 1) / mean_w, rh = (c.bottom - c.top + 1) / mean_h;
    return !(rw > 0.1 && rw < 1.5 && rh > 0.2 && rh < 1.5);
  });
}

// Repeats the threshold and search of the first step without turning anything; the two must stay
// alike to give the same angle.
double EstimateCardSkew(const uint8_t* image, int32_t width, int32_t height) {
  const int threshold = OtsuThreshold(image, width, height, CentralWindow(width, height));
  return SkewFromComponents(image, width, height, threshold);
}

int StraightenIdCardImage(uint8_t* image, int32_t width, int32_t height, uint8_t** out, int32_t* out_width,
                          int32_t* out_height, int32_t* line_boxes, const char* debug_path, int32_t* portrait_flag,
                          SegmentationContext& context) {
  *out = nullptr;
  *portrait_flag = 0;
  // Cleared before the input is checked, so even a refused image leaves no old boxes behind.
  std::fill(line_boxes, line_boxes + kLineBoxArraySize, 0);
  if (image == nullptr || ImageBytes(width, height, 8) == 0) return kStraightenRotationFailed;
  Straightening s(image, width, height, debug_path, context, line_boxes);
  for (const Step& step : kSteps) {
    const int result = step.run(s);
    if (result != 0) {
      // The portrait box may already be written when a later step fails, so the array is cleared
      // again.
      std::fill(line_boxes, line_boxes + kLineBoxArraySize, 0);
      return result;
    }
  }
  *portrait_flag = s.HasPortrait() ? 1 : 0;
  *out_width = s.w;
  *out_height = s.h;
  *out = s.rotated.release();
  return s.count;
}

}  // namespace mirrit::idcard
