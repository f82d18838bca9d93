#include "recognition/idcard/document/newcard/new_card_layout.h"

#include <algorithm>
#include <optional>

#include "recognition/idcard/document/newcard/small_type_number_line.h"
#include "recognition/idcard/document/newcard/touching_number_line.h"
#include "recognition/idcard/image/ink_components.h"
#include "recognition/idcard/image/otsu_threshold.h"
#include "recognition/idcard/image/projection_angle_search.h"
#include "recognition/idcard/image/smoothing_filters.h"
#include "recognition/idcard/segmentation/half_turn.h"
#include "recognition/image/image_file_io.h"
#include "recognition/image/image_ops.h"

namespace mirrit::idcard {
namespace {

constexpr double kCoarseRange = 0.34906585;  // 20 degrees
constexpr double kDegree = 0.0174532925;
constexpr double kFineRange = 0.034906585;
constexpr double kFineStep = 0.000872664625;  // 0.05 degree
constexpr int kProjectionBin = 2;

// The threshold the straightened image's components are grouped at: below
// the central window's, so that light texture stays paper.
int GroupingThreshold(int threshold) { return threshold * 5 / 6; }

PixelWindow CentralWindow(int32_t width, int32_t height) {
  return {width / 4, 3 * width / 4, height / 4, 3 * height / 4};
}

// Characters of ordinary print stand 26-39 rows high; heavy print of
// spread ink stands taller (digits of 42-44 rows, words run together
// taller still on a tilted card).
constexpr int32_t kTextMinRows = 26;
constexpr int32_t kTextMaxRows = 39;
constexpr int32_t kHeavyTextMaxRows = 49;

// The tilt of the lines of characters up to `max_rows` high at one
// threshold; nullopt when the searches find nothing.
std::optional<double> SkewAtThreshold(const uint8_t* pixels, int32_t width, int32_t height, int threshold,
                                      int32_t max_rows) {
  const auto components = CollectInkComponents(pixels, width, height, threshold);
  if (!components) return std::nullopt;
  const std::vector<InkComponent> kept = ComponentsOfHeight(*components, kTextMinRows, max_rows);
  const auto coarse = ProjectionAngleSearch(kept, -kCoarseRange, kCoarseRange, kDegree, kProjectionBin);
  if (!coarse) return std::nullopt;
  const auto fine = ProjectionAngleSearch(kept, *coarse - kFineRange, *coarse + kFineRange, kFineStep, kProjectionBin);
  return fine ? *fine : *coarse;
}

// The tilt of the lines of text height; 0 when the searches find nothing.
// The threshold comes from the image's middle, where the photo's dark and
// light areas can set it so high that the card's grey texture joins the
// characters into blobs of no text height (a card lying small in a light
// frame): when nothing is found at it, the lines are searched again at the
// lower threshold their grouping uses. Where heavy print leaves too few
// characters of that height at either (a card tilted by 1.6 degrees was
// read untilted and lost whole), taller characters are counted too.
double FrontSkew(const uint8_t* pixels, int32_t width, int32_t height, int threshold) {
  if (const auto angle = SkewAtThreshold(pixels, width, height, threshold, kTextMaxRows)) return *angle;
  if (const auto angle = SkewAtThreshold(pixels, width, height, GroupingThreshold(threshold), kTextMaxRows))
    return *angle;
  return SkewAtThreshold(pixels, width, height, threshold, kHeavyTextMaxRows).value_or(0.0);
}

bool HasNumberLineSize(const LineGroup& g) {
  return g.Height() >= 29 && g.Height() <= 54 && g.Width() >= 501 && g.Width() <= 699;
}

bool IsNumberLineGroup(const LineGroup& g) { return g.count >= 15 && g.count <= 20 && HasNumberLineSize(g); }

bool IsEighteenWide(const LineGroup& g) { return g.Width() >= 510 && g.Width() <= 550; }

PixelWindow Clamped(PixelWindow w, int32_t width, int32_t height) {
  w.left = std::clamp(w.left, 0, width - 1);
  w.right = std::clamp(w.right, 0, width - 1);
  w.top = std::clamp(w.top, 0, height - 1);
  w.bottom = std::clamp(w.bottom, 0, height - 1);
  return w;
}

// The card window around the number line, in the image as it will be once
// turned upright.
CardWindow NumberLineWindow(const LineGroup& g, int32_t width, int32_t height, bool eighteen) {
  CardWindow out;
  out.eighteen = eighteen;
  const int32_t left_reach = out.eighteen ? 15 : 361, right_reach = out.eighteen ? 15 : 124;
  out.half_turn = g.bottom >= height / 2;
  // Upside down, the line lies mirrored in the turned image.
  const int32_t left = out.half_turn ? width - 1 - g.right : g.left;
  const int32_t right = out.half_turn ? width - 1 - g.left : g.right;
  const int32_t top = out.half_turn ? height - 1 - g.bottom : g.top;
  const int32_t bottom = out.half_turn ? height - 1 - g.top : g.bottom;
  out.window = {left - left_reach, right + right_reach, top - 3, bottom + 3};
  out.number_right = right;
  if (!out.eighteen) {
    out.window.left = std::max(0, out.window.left);
    out.window.right = std::min(width - 1, out.window.right);
  }
  out.window.top = std::max(0, out.window.top);
  out.window.bottom = std::min(height - 1, out.window.bottom);
  if (out.half_turn) out.window = Clamped(out.window, width, height);
  return out;
}

}  // namespace

CardWindow CardWindowFromGroups(const std::vector<LineGroup>& groups, int32_t width, int32_t height,
                                const std::vector<InkComponent>& components) {
  for (const LineGroup& g : groups)
    if (IsNumberLineGroup(g)) return NumberLineWindow(g, width, height, IsEighteenWide(g));
  // Heavy print joins some of the number's digits at the card's own pitch:
  // a line of the number line's size with too few components (14 over
  // 519-534 columns) holds 18 counted at its pitch. It is taken before a
  // narrower line of touching digits met earlier, which an address line of
  // touching hanzi can pass for (two digits each at that pitch).
  for (const LineGroup& g : groups)
    if (HasNumberLineSize(g) && HoldsEighteenAtPitch(g, components))
      return NumberLineWindow(g, width, height, IsEighteenWide(g));
  // Counted at its own pitch, a line of touching digits holds 18.
  for (const LineGroup& g : groups)
    if (IsTouchingNumberLine(g, components)) return NumberLineWindow(g, width, height, true);
  // Printed in a smaller type, 18 digits apart at an even pitch.
  for (const LineGroup& g : groups)
    if (IsSmallTypeNumberLine(g, components)) return NumberLineWindow(g, width, height, true);
  CardWindow out;
  if (groups.size() >= 2 && std::abs(groups[0].top - groups[1].top) <= 3 &&
      std::abs(groups[0].bottom - groups[1].bottom) <= 3) {
    const LineGroup& g = groups[1];
    if (g.bottom < height / 2) {
      out.window = {0, std::min(1024, width - 1), std::max(0, g.top - 3), std::min(height - 1, g.bottom + 3)};
    } else {
      out.window = {std::max(0, width - 1262), width - 207, std::max(0, height - g.bottom - 4),
                    std::min(height - 1, height - g.top + 2)};
      out.half_turn = true;
    }
    return out;
  }
  out.window = CentralWindow(width, height);
  return out;
}

// On independently drawn fronts the lowest ink of the last address line
// stood 40-60 rows above the top of the number line (1000 fronts), the
// photo's foot 50-58: a window ending at the photo's foot cut up to 10
// rows off a third address line set low (镇王楼村1组 then read 毓千崧村1龚日).
// The window ends 9 rows above the number's ink instead, clear of its
// label, which stands no higher than the digits.
constexpr int32_t kTextAboveNumberWindow = 6;
// The values usually start about 180 columns left of the number line's
// first digit, and on cards set with the value column nearer its labels up
// to 3 mm (35 columns) further left: a window starting at 180 cut off the
// left of every line's first character there (北 read 1已, 9号 lost its 9).
// The window reaches that far; the lines' left edge is looked for from the
// usual column on (TextLineBoxes).
constexpr int32_t kUsualValuesBeforeNumber = 180;
constexpr int32_t kValuesNearerLabels = 35;

namespace {

int32_t UsualValueLeft(const PixelWindow& win) {
  return win.left < kUsualValuesBeforeNumber + 10 ? 10 : win.left - kUsualValuesBeforeNumber;
}

}  // namespace

// A number line wider than 18 characters usually are (digits set at a
// wider pitch, 551-699 columns) leaves the window's offsets short of its
// end: its last digit lost its right part (a 7 read 1). The window reaches
// kNumberRightReach columns past the line's last column, as it does around
// an 18-character line.
constexpr int32_t kNumberRightReach = 20;

PixelWindow NumberWindow(const CardWindow& card, int32_t width, int32_t height) {
  const PixelWindow& win = card.window;
  if (card.eighteen) return {win.left, std::min(width - 10, win.right + 5), win.top, std::min(height - 1, win.bottom + 5)};
  int32_t right = win.left + 900;
  if (card.number_right >= 0) right = std::max(right, std::min(width - 10, card.number_right + kNumberRightReach));
  return {win.left + 10, right, win.top, win.top + 88};
}

PixelWindow FrontTextWindow(const CardWindow& card, const PixelWindow& photo, int32_t height) {
  const PixelWindow& win = card.window;
  if (!card.eighteen) return {win.left + 10, photo.left - 5, photo.top, height - 10};
  return {std::max(10, UsualValueLeft(win) - kValuesNearerLabels), photo.left - 5,
          std::max(0, std::min(photo.top - 5, win.bottom + kTextAboveNumberWindow)),
          std::min(height - 1, std::max(height - 10, win.bottom + 460))};
}

namespace {

// Whether column x over rows top..bottom holds a pixel darker than
// `threshold`.
bool ColumnHoldsInk(const uint8_t* pixels, int32_t width, int32_t x, int32_t top, int32_t bottom, int threshold) {
  const auto stride = static_cast<std::size_t>(GreyStride(width));
  for (int32_t y = top; y <= bottom; ++y)
    if (pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] < threshold) return true;
  return false;
}

}  // namespace

void WidenLinesCutAtTheRight(const uint8_t* pixels, int32_t width, int32_t height, int threshold, int32_t window_right,
                             PixelWindow* boxes, int count) {
  for (int i = 0; i < count; ++i) {
    PixelWindow& b = boxes[i];
    if (b.right < window_right - 1 || b.right < 0 || b.right >= width || b.top < 0 || b.bottom >= height ||
        b.top > b.bottom)
      continue;
    const int32_t last = std::min(width - 1, b.right + kLastGlyphReach);
    if (!ColumnHoldsInk(pixels, width, b.right, b.top, b.bottom, threshold)) continue;
    for (int32_t x = b.right + 1; x <= last; ++x)
      if (!ColumnHoldsInk(pixels, width, x, b.top, b.bottom, threshold)) {
        b.right = x;
        break;
      }
  }
}

int FrontTextLineBoxes(const uint8_t* pixels, int32_t width, int32_t height, const CardWindow& card,
                       const PixelWindow& photo, PixelWindow* boxes, int threshold) {
  const PixelWindow text = FrontTextWindow(card, photo, height);
  const int32_t values_from = card.eighteen ? UsualValueLeft(card.window) - text.left : 0;
  const int lines = TextLineBoxes(pixels, width, height, text, boxes, values_from);
  if (lines > 0 && threshold > 0) WidenLinesCutAtTheRight(pixels, width, height, threshold, text.right, boxes, lines);
  return lines;
}

int LayoutNewCard(const uint8_t* pixels, int32_t width, int32_t height, NewCardLayout* layout,
                  const char* save_back_path) {
  const int threshold = OtsuThreshold(pixels, width, height, CentralWindow(width, height));
  const double angle = FrontSkew(pixels, width, height, threshold);
  int32_t w = 0, h = 0;
  ImagePixels image(RotateByAngle(pixels, width, height, angle, &w, &h, 2));
  if (!image) return 0;
  if (save_back_path != nullptr) SaveImageFile(save_back_path, image.get(), w, h, 8);
  const auto components = CollectInkComponents(image.get(), w, h, GroupingThreshold(threshold));
  if (!components) return 0;
  const std::vector<InkComponent> text_height = ComponentsOfHeight(*components, 21, 49);
  const std::vector<LineGroup> groups = GroupIntoLines(text_height, kMaxFrontGroups);
  const CardWindow card = CardWindowFromGroups(groups, w, h, text_height);
  if (card.half_turn) TurnImageHalf(image.get(), w, h);
  MeanFilter3x3(image.get(), w, h);

  const PixelWindow& win = card.window;
  PixelWindow photo;
  if (card.eighteen) {
    photo.left = std::min(w - 1, win.left + 280);
    photo.right = std::min(w - 1, photo.left + 330);
  } else {
    photo.left = win.left + 620;
    photo.right = win.left + 930;
  }
  const PixelWindow number = NumberWindow(card, w, h);
  photo.top = win.top + 98;
  photo.bottom = win.top + 470;
  if (photo.left < 10 || photo.left > w - 10 || photo.right < photo.left || photo.right > w - 1 || photo.top < 10 ||
      photo.bottom > h - 1)
    return 0;
  if (number.left < 10 || number.right > w - 10 || number.top < 2 || number.bottom > h - 10) return 0;

  layout->boxes.fill({});
  layout->boxes[0] = NumberLineBox(image.get(), w, h, number);
  const int lines = FrontTextLineBoxes(image.get(), w, h, card, photo, &layout->boxes[1], threshold);
  if (lines < 0) return 0;
  layout->pixels = std::move(image);
  layout->width = w;
  layout->height = h;
  layout->photo = photo;
  layout->count = lines + 1;
  return layout->count;
}

}  // namespace mirrit::idcard
