#include "recognition/idcard/document/newcard/new_back_page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/newcard/authority_office.h"
#include "recognition/idcard/document/newcard/branch_office.h"
#include "recognition/idcard/document/newcard/cut_county_bureau.h"
#include "recognition/idcard/document/page_flows.h"
#include "recognition/idcard/image/ink_components.h"
#include "recognition/idcard/image/otsu_threshold.h"
#include "recognition/idcard/image/projection_angle_search.h"
#include "recognition/idcard/image/smoothing_filters.h"
#include "recognition/idcard/image/turn_about_centre.h"
#include "recognition/idcard/segmentation/half_turn.h"
#include "recognition/image/image_file_io.h"
#include "recognition/image/image_ops.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/text_helpers.h"

namespace mirrit::idcard {
using shared::CellsToText;

namespace {

// The title's group spans 78-94 rows. On 1000 independently drawn backs
// (renderer seeds 1-1000) upright titles measured 80-94 rows, 83-86 the
// most; light thin print stands at 80 (two backs, lost to a floor of 81),
// so the floor keeps two rows under it. Those past 94 lean and are found
// again once straightened.
constexpr int32_t kTitleMinRows = 78;
constexpr int32_t kTitleMaxRows = 94;

bool IsTitle(const LineGroup& g) {
  const int32_t rows = g.bottom - g.top + 1, w = g.right - g.left + 1;
  return g.count >= 4 && g.count <= 6 && rows >= kTitleMinRows && rows <= kTitleMaxRows && w > 400 && w < 650;
}

}  // namespace

namespace {

std::optional<std::vector<InkComponent>> BackComponents(const uint8_t* pixels, int32_t width, int32_t height) {
  const PixelWindow central{width / 4, 3 * width / 4, height / 4, 3 * height / 4};
  const int threshold = OtsuThreshold(pixels, width, height, central);
  return CollectInkComponents(pixels, width, height, threshold);
}

std::optional<LineGroup> TitleAmong(const std::vector<InkComponent>& components, int max_groups) {
  for (const LineGroup& g : GroupBackTitle(ComponentsOfHeight(components, 71, 94), max_groups))
    if (IsTitle(g)) return g;
  return std::nullopt;
}

// A tilted back: its title characters stand apart (4 or more components of
// a title character's size, allowing for the tilt), but its title group
// spans too many rows. The tilt is searched on the centres of the value and
// country-line characters (26-50 rows), as the front's on its value line.
// Measured on the tuning cards (renderer seeds 1-200, tilts up to 3
// degrees): title characters stay 66-112 rows high and 40-140 wide.
constexpr double kBackTiltRange = 0.07;  // 4 degrees either way
constexpr double kBackTiltStep = 0.0017453293;
constexpr double kBackFineRange = 0.0034906585;
constexpr double kBackFineStep = 0.000872664625;

std::optional<double> BackTilt(const std::vector<InkComponent>& components) {
  int title_like = 0;
  for (const InkComponent& c : components) {
    const int32_t h = c.bottom - c.top + 1, w = c.right - c.left + 1;
    if (h >= 66 && h <= 112 && w >= 40 && w <= 140) ++title_like;
  }
  if (title_like < 4) return std::nullopt;
  const std::vector<InkComponent> text = ComponentsOfHeight(components, 26, 50);
  const auto coarse = ProjectionAngleSearch(text, -kBackTiltRange, kBackTiltRange, kBackTiltStep, 2);
  if (!coarse) return std::nullopt;
  const auto fine =
      ProjectionAngleSearch(text, *coarse - kBackFineRange, *coarse + kBackFineRange, kBackFineStep, 2);
  return fine ? fine : coarse;
}

// The way up of a back whose title was found. The authority and validity
// lines stand 180-320 rows below the title; turned by a half turn they
// stand as far above it. Where the card lies low in the scanner window,
// tilted, the title of an upright back can reach below the middle of the
// buffer, so the side the value lines lie on decides, and the title's half
// of the buffer only when no line character stands on either side.
constexpr int32_t kValueLinesNearest = 180;
constexpr int32_t kValueLinesFarthest = 320;

bool UpsideDown(const std::vector<InkComponent>& components, const LineGroup& title, int32_t height) {
  int below = 0, above = 0;
  for (const InkComponent& c : ComponentsOfHeight(components, 15, 50)) {
    if (c.right < title.left - 150 || c.left > title.right + 150) continue;
    const int32_t middle = (c.top + c.bottom) / 2;
    below += middle >= title.top - kValueLinesFarthest && middle <= title.top - kValueLinesNearest;
    above += middle >= title.bottom + kValueLinesNearest && middle <= title.bottom + kValueLinesFarthest;
  }
  if (below == above) return title.top < height / 2;
  return above > below;
}

}  // namespace

std::optional<LineGroup> FindBackTitle(const uint8_t* pixels, int32_t width, int32_t height, int max_groups) {
  const auto components = BackComponents(pixels, width, height);
  if (!components) return std::nullopt;
  return TitleAmong(*components, max_groups);
}

namespace {

// The title's place once the image is turned by a half turn.
LineGroup HalfTurned(LineGroup title, int32_t width, int32_t height) {
  const LineGroup g = title;
  title.left = width - 1 - g.right;
  title.right = width - 1 - g.left;
  title.top = height - 1 - g.bottom;
  title.bottom = height - 1 - g.top;
  return title;
}

// `turned` (an image of the same size) written over `pixels`, by a half
// turn when `half_turn`.
void CopyTurned(const std::vector<uint8_t>& turned, uint8_t* pixels, int32_t width, int32_t height, bool half_turn) {
  if (!half_turn) {
    std::copy(turned.begin(), turned.end(), pixels);
    return;
  }
  const auto stride = static_cast<std::size_t>(GreyStride(width));
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* from = turned.data() + static_cast<std::size_t>(y) * stride;
    uint8_t* to = pixels + static_cast<std::size_t>(height - 1 - y) * stride;
    std::reverse_copy(from, from + width, to);
    // The row's padding as the turned image has it.
    std::copy(from + width, from + stride, pixels + static_cast<std::size_t>(y) * stride + width);
  }
}

}  // namespace

std::optional<LineGroup> UprightBackTitle(uint8_t* pixels, int32_t width, int32_t height) {
  const auto components = BackComponents(pixels, width, height);
  if (!components) return std::nullopt;
  std::optional<LineGroup> title = TitleAmong(*components, kMaxSideTestGroups);
  bool upside_down = title && UpsideDown(*components, *title, height);
  if (title) {
    if (upside_down) TurnImageHalf(pixels, width, height);
  } else {
    // Straightened about the centre, in place, once the turned image shows
    // the title.
    const std::optional<double> tilt = BackTilt(*components);
    if (!tilt || std::fabs(*tilt) < kMinTurnAngle) return std::nullopt;
    std::vector<uint8_t> turned = TurnedAboutCentre(pixels, width, height, *tilt);
    if (turned.empty()) return std::nullopt;
    const auto again = BackComponents(turned.data(), width, height);
    if (!again || !(title = TitleAmong(*again, kMaxSideTestGroups))) return std::nullopt;
    upside_down = UpsideDown(*again, *title, height);
    CopyTurned(turned, pixels, width, height, upside_down);
  }
  return upside_down ? HalfTurned(*title, width, height) : *title;
}

int IsBackSide(uint8_t* pixels, int32_t width, int32_t height) {
  return UprightBackTitle(pixels, width, height) ? 1 : 0;
}

int BackLayout(uint8_t* pixels, int32_t width, int32_t height, PixelWindow* boxes, const char* save_back_path) {
  const std::optional<LineGroup> title = FindBackTitle(pixels, width, height, kMaxFrontGroups);
  if (!title) return 0;
  return BackLayoutBelow(pixels, width, height, *title, boxes, save_back_path);
}

namespace {
// How far right of the title's left the window of a long bureau reaches,
// how far it stays from the card image's right edge, and how near the
// window's edge a line's box must end to be read again. Print set wide
// carries the longest bureaus (三沙市公安局中沙群岛的岛礁及其海分局, a
// development zone's) to 650 columns right of the title's left; a reach of
// 600 lost their last characters (9 of 1000 independently drawn backs
// with varied print, renderer seeds 20001-21000). The card's edge lies
// about 700 columns right of it.
constexpr int32_t kBackWindowReach = 680;
constexpr int32_t kBackEdgeMargin = 40;
constexpr int32_t kEdgeTouch = 3;
// A validity line set wide can end its last in-window character before
// the window's edge with the rest past it: a dot and the room beside it
// (2032.04 found, .14 past the edge) stand up to this many columns.
constexpr int32_t kDatesEdgeReach = 40;
}  // namespace

bool BureauAtEdge(int32_t width, const LineGroup& title, const PixelWindow& bureau) {
  const int32_t furthest = std::min(width - kBackEdgeMargin, title.left + kBackWindowReach);
  return bureau.right >= furthest - kEdgeTouch;
}

int BackLayoutBelow(uint8_t* pixels, int32_t width, int32_t height, const LineGroup& title, PixelWindow* boxes,
                    const char* save_back_path) {
  // The side test has turned the card upright.
  const PixelWindow window{title.left >= 300 ? title.left + 40 : 340, std::min(850, title.left + 550),
                           title.top - 320, title.top - 180};
  const bool inside = window.left >= 0 && window.top >= 0 && window.right < width && window.bottom < height &&
                      window.top <= window.bottom && window.left <= window.right;
  // Only the window's lines are read: the rest of the card is smoothed only
  // for the saved image.
  if (save_back_path != nullptr) {
    MeanFilter3x3(pixels, width, height);
    SaveImageFile(save_back_path, pixels, width, height, 8);
  } else if (inside) {
    MeanFilter3x3(pixels, width, height, window);
  }
  if (!inside) return 0;
  if (BackLineBoxes(pixels, width, height, window, boxes) != 2) return 0;
  // A bureau whose name runs into the window's right edge (a development
  // zone's: 湘潭市公安局湘潭九华示范分局 ends 545 columns right of the
  // title's left) is found again in a window reaching further, short of
  // the card's edge; the lines of others stay as found. So is a validity
  // line set wider than usual (widened glyphs, characters spaced apart),
  // whose end date's last digits stand past the window; its bureau then
  // keeps the box first found.
  const PixelWindow wider{window.left, std::min(width - kBackEdgeMargin, title.left + kBackWindowReach), window.top,
                          window.bottom};
  const bool bureau_cut = boxes[0].right >= window.right - kEdgeTouch;
  const bool dates_cut = boxes[1].right >= window.right - kDatesEdgeReach;
  if ((!bureau_cut && !dates_cut) || wider.right <= window.right) return 2;
  if (save_back_path == nullptr)
    MeanFilter3x3(pixels, width, height, {window.right + 1, wider.right, wider.top, wider.bottom});
  PixelWindow again[2];
  if (BackLineBoxes(pixels, width, height, wider, again) != 2) return 2;
  if (bureau_cut)
    std::copy_n(again, 2, boxes);
  else
    boxes[1] = again[1];
  return 2;
}


namespace {

bool IsSingleByte(const std::string& character) { return character.size() == 1; }

// The characters of a GBK text: two bytes a hanzi, one an ASCII character.
std::vector<std::string> GbkCharacters(const std::string& t) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < t.size();) {
    const std::size_t n = static_cast<unsigned char>(t[i]) >= 0x81 && i + 1 < t.size() ? 2 : 1;
    characters.push_back(t.substr(i, n));
    i += n;
  }
  return characters;
}

}  // namespace

void RestoreAuthorityWords(std::string* text) {
  static const std::string gong = korvan::text::Gbk("公"), an = korvan::text::Gbk("安"),
                           ju = korvan::text::Gbk("局"), fen = korvan::text::Gbk("分"),
                           shi = korvan::text::Gbk("市");
  // Heavy print reads 市 as these (心 and 巾 after most city names, 童
  // after 名); measured on independently drawn backs.
  static const std::string city_look_alikes[] = {korvan::text::Gbk("心"), korvan::text::Gbk("巾"),
                                                 korvan::text::Gbk("童")};
  std::vector<std::string> c = GbkCharacters(*text);
  std::size_t bureau_end = 0;  // past 公安局, 0 when there is no 公安
  for (std::size_t k = 0; k + 1 < c.size(); ++k) {
    if (c[k] != gong || c[k + 1] != an) continue;
    // Before 公安 stands the city's 市 or the county's 县.
    if (k > 0 && std::find(std::begin(city_look_alikes), std::end(city_look_alikes), c[k - 1]) !=
                     std::end(city_look_alikes))
      c[k - 1] = shi;
    if (k + 2 >= c.size()) break;
    // After it stands 局: read as a hanzi (周), or cut into digits and
    // pieces (16, 186, 16寺) that run to the end or up to the branch.
    std::size_t end = k + 2;
    while (end < c.size() && IsSingleByte(c[end])) ++end;
    if (end == k + 2) end = k + 3;
    else if (end + 1 == c.size()) end = c.size();
    c.erase(c.begin() + static_cast<std::ptrdiff_t>(k + 3), c.begin() + static_cast<std::ptrdiff_t>(end));
    c[k + 2] = ju;
    bureau_end = k + 3;
    break;
  }
  // A bureau of a development zone (内蒙古阿拉善高新技术产业开发区公安局)
  // printed wide runs past the card's edge after its 公: with no 公安 and
  // no 局 read before it, what follows is the rest of 公安局, whose 安 the
  // edge cut into pieces or lost.
  if (bureau_end == 0) {
    std::size_t last = c.size();
    while (last > 0 && IsSingleByte(c[last - 1])) --last;
    if (last >= 3 && c[last - 1] == gong && std::find(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(last), ju) ==
                                                 c.begin() + static_cast<std::ptrdiff_t>(last)) {
      c.resize(last);
      c.push_back(an);
      c.push_back(ju);
      bureau_end = c.size();
    }
  }
  // A branch ends in 分局: what follows its last 分, up to three
  // characters, is what is left of its 局 (16, 16寺, or a look-alike: 后,
  // 层, 届).
  for (std::size_t k = c.size(); k-- > bureau_end;) {
    if (c[k] != fen) continue;
    const std::size_t rest = c.size() - k - 1;
    if (rest >= 1 && rest <= 3) {
      c.resize(k + 1);
      c.push_back(ju);
    }
    break;
  }
  text->clear();
  for (const std::string& character : c) *text += character;
}

namespace {

// A city's name stands before its 市 and 公安 at the authority's start.
// Heavy serif print reads its characters as look-alikes that the cells
// hold the right one among their next candidates (西安 read 南安, 兰州 read
// 主州, 保定 read 探定, 太原 read 人原); on 1000 independently drawn backs
// the right character stood among the first five candidates of such cells.
constexpr int kCityRanks = 5;

bool CellIs(const char* cell, const char* gbk) { return cell[0] == gbk[0] && cell[1] == gbk[1]; }

// The listed city or municipality (GBK) of `length` characters the first
// cells read, else the one each of whose characters the cells read or hold
// among their first kCityRanks candidates, the earliest candidates in sum;
// null when none is or two tie.
const char* CityFromCandidates(const NewLineRecord& record, int length) {
  const char* best = nullptr;
  int best_cost = 0;
  bool tie = false;
  const auto consider = [&](const char* name) {
    if (name == nullptr || std::strlen(name) != static_cast<std::size_t>(2 * length)) return false;
    int cost = 0;
    for (int j = 0; j < length && cost >= 0; ++j) {
      const auto at = static_cast<std::size_t>(2 * j);
      if (CellIs(record.line.text.data() + at, name + at)) continue;
      const int rank =
          CandidateRank(record.candidates[static_cast<std::size_t>(j)], name + at, kCityRanks);
      cost = rank < 0 ? -1 : cost + rank;
    }
    if (cost == 0) return true;
    if (cost < 0) return false;
    if (best == nullptr || cost < best_cost) {
      best = name;
      best_cost = cost;
      tie = false;
    } else if (cost == best_cost && std::strcmp(best, name) != 0) {
      tie = true;
    }
    return false;
  };
  for (int p = kBeijing; p <= kChongqing; ++p)
    if (consider(ProvinceName(p))) return ProvinceName(p);
  for (int row = 0; row < kProvinceCount; ++row)
    for (int k = 0; CountyName(row, k) != nullptr; ++k)
      if (consider(CountyName(row, k))) return CountyName(row, k);
  return tie ? nullptr : best;
}

}  // namespace

void RestoreAuthorityCity(NewLineRecord& record) {
  static const std::string gong = korvan::text::Gbk("公"), an = korvan::text::Gbk("安"),
                           shi = korvan::text::Gbk("市");
  const char* text = record.line.text.data();
  const int cells = static_cast<int>(strnlen(text, kLineTextSize)) / 2;
  int g = 0;
  while (g + 1 < cells && !(CellIs(text + 2 * g, gong.c_str()) && CellIs(text + 2 * g + 2, an.c_str()))) ++g;
  // Cities of two to four characters (乌鲁木齐), then 市.
  const int length = g - 1;
  if (g + 1 >= cells || length < 2 || length > 4 || length > kMaxLineCharacters) return;
  // 市 or a look-alike RestoreAuthorityWords takes for it.
  static const std::string city_word[] = {shi, korvan::text::Gbk("心"), korvan::text::Gbk("巾"),
                                          korvan::text::Gbk("童")};
  if (std::none_of(std::begin(city_word), std::end(city_word),
                   [&](const std::string& w) { return CellIs(text + 2 * length, w.c_str()); }))
    return;
  // A city the loaded place list names stands as read.
  if (InPlaceList(std::string(text, static_cast<std::size_t>(2 * length)))) return;
  const char* city = CityFromCandidates(record, length);
  if (city == nullptr) return;
  std::memcpy(record.line.text.data(), city, static_cast<std::size_t>(2 * length));
}

void RestoreBureauWords(NewLineRecord& record) {
  static const std::string gong = korvan::text::Gbk("公"), an = korvan::text::Gbk("安"),
                           ju = korvan::text::Gbk("局");
  // 市 or a look-alike RestoreAuthorityWords takes for it.
  static const std::string city_word[] = {korvan::text::Gbk("市"), korvan::text::Gbk("心"),
                                          korvan::text::Gbk("巾"), korvan::text::Gbk("童")};
  const char* text = record.line.text.data();
  const int cells = std::min(static_cast<int>(strnlen(text, kLineTextSize)) / 2, kMaxLineCharacters);
  for (int k = 0; k + 1 < cells; ++k)
    if (CellIs(text + 2 * k, gong.c_str()) && CellIs(text + 2 * k + 2, an.c_str())) return;
  const auto hanzi = [&](int k) { return static_cast<unsigned char>(text[2 * k]) >= 0x81; };
  // A city of two to four characters stands before 市.
  for (int k = 2; k <= 4 && k + 3 < cells; ++k) {
    if (std::none_of(std::begin(city_word), std::end(city_word),
                     [&](const std::string& w) { return CellIs(text + 2 * k, w.c_str()); }) ||
        !CellIs(text + 2 * (k + 3), ju.c_str()) || !hanzi(k + 1) || !hanzi(k + 2))
      continue;
    const auto& first = record.candidates[static_cast<std::size_t>(k + 1)];
    const auto& second = record.candidates[static_cast<std::size_t>(k + 2)];
    if (CandidateRank(first, gong.c_str(), kNewCellCandidates) < 0 &&
        CandidateRank(second, an.c_str(), kNewCellCandidates) < 0)
      return;
    std::memcpy(record.line.text.data() + 2 * (k + 1), gong.data(), 2);
    std::memcpy(record.line.text.data() + 2 * (k + 2), an.data(), 2);
    return;
  }
}

namespace {

// The listed office the cells spell with a cell read as the candidate its
// glyph lies nearer (NearerListedOffice), else the office the cells spell
// (AuthorityOffice), else the cells with the city and the words put right.
std::string OfficeOfCells(NewLineRecord& record, const GlyphLikeness* likeness, bool at_edge) {
  if (std::optional<std::string> office = NearerListedOffice(record, likeness)) return std::move(*office);
  if (std::optional<std::string> office = AuthorityOffice(record, likeness)) return std::move(*office);
  RestoreAuthorityCity(record);
  const char* authority = record.line.text.data();
  const int cells = static_cast<int>(strnlen(authority, kLineTextSize)) / 2;
  std::string text(static_cast<std::size_t>(2 * cells), '\0');
  CellsToText(authority, cells, text.data());
  text.resize(strnlen(text.data(), text.size()));
  RestoreAuthorityWords(&text);
  if (std::optional<std::string> office = CutBranchOffice(text, at_edge)) return std::move(*office);
  if (std::optional<std::string> office = NearBranchOffice(text)) return std::move(*office);
  if (std::optional<std::string> office = CutCountyBureau(text, at_edge)) return std::move(*office);
  return text;
}

}  // namespace

std::string AuthorityText(NewLineRecord& record, const GlyphLikeness* likeness, bool at_edge,
                          const JoinedCellReader* read) {
  RestoreBureauWords(record);
  const NewLineRecord as_read = record;
  std::string text = OfficeOfCells(record, likeness, at_edge);
  // An authority never holds a digit or a letter: where it still does, its
  // cells are read again, the place's pieces joined first, then the whole
  // line at its pitch, and a reading stands where the office it spells is
  // listed. An office of hanzi alone that is not listed has the places
  // holding a narrow hanzi (a piece) joined and read again, and the whole
  // line read at its pitch when a hanzi cell runs into the next one's
  // columns (cut where neither character ends).
  const bool surely_wrong =
      std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) ||
      HanziCellsOverlap(as_read);
  if (read == nullptr || NamesListedOffice(text)) return text;
  for (const auto again : {&JoinPlacePieces, &ReadLineAtPitch}) {
    if (!surely_wrong && again != &JoinPlacePieces) break;
    std::optional<NewLineRecord> cells = again(as_read, *read);
    if (!cells) continue;
    RestoreBureauWords(*cells);
    std::string office = OfficeOfCells(*cells, likeness, at_edge);
    if (NamesListedOffice(office)) return office;
  }
  return text;
}

std::string BackAuthority(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& box,
                          NewLineRecord& record, bool at_edge, const JoinedCellReader* read) {
  std::string text = AuthorityText(record, &ModelGlyphLikeness(), at_edge, read);
  // Read keeping pale hairlines from the start, the 5000 tuning backs
  // gained one office (新丰, 丰 read 声) and lost another (上海 read 卜海):
  // the line is read again keeping them, faint ones too (三河 read 封可,
  // 三's blurred bars lost), only where its office as read is not listed,
  // and that reading stands only where it names a listed one.
  if (NamesListedOffice(text)) return text;
  NewLineRecord pale{};
  if (!RereadAuthorityKeepingHairlines(IdCardEngine().context.segmentation, pixels, width, height, box,
                                       FieldStrokes::kKeepFaintHairlines, pale))
    return text;
  std::string again = AuthorityText(pale, &ModelGlyphLikeness(), at_edge, read);
  return NamesListedOffice(again) ? again : text;
}

int ReadKind2Back(uint8_t* pixels, int32_t width, int32_t height, const LineGroup& title, IdCardSlots* slots,
                  const char* save_back_path, const char*) {
  PixelWindow boxes[2];
  if (BackLayoutBelow(pixels, width, height, title, boxes, save_back_path) != 2) return kCardNotRead;
  NewLineRecords records{};
  ReadBackLines(IdCardEngine().context.segmentation, pixels, width, height, boxes, records);
  const JoinedCellReader read = LineCellReader(pixels, width, height, boxes[0]);
  const std::string text =
      BackAuthority(pixels, width, height, boxes[0], records[0], BureauAtEdge(width, title, boxes[0]), &read);
  korvan::text::CopyGbkField(slots->Slot(kSlotSideText), IdCardSlots::SlotSize(kSlotSideText), text);
  ReadBackValidity(pixels, width, height, boxes[1], records[1], slots);
  return 0;
}

std::optional<LineGroup> Kind2BackTitle(uint8_t* pixels, int32_t width, int32_t height) {
  return UprightBackTitle(pixels, width, height);
}

}  // namespace mirrit::idcard
