// Kind 2's page pass: deskewing, the regions read one by one into the
// slots of the passport-page column, the photo crop, and the fields
// finished and dated.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "recognition/travel/document/box_image.h"
#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/dates/date_centuries.h"
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/kinds/front_end_steps.h"
#include "recognition/travel/document/kinds/kind_hooks.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_labelled_fields.h"
#include "recognition/travel/document/passport/page_regions.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel {
namespace {

constexpr int kPersonalNumberRegion = 7;
constexpr int kMaxRegionChars = 50;
constexpr int kWideLine = 900;
constexpr int kCodeLineLength = 44;
// Values found by their labels for the page to be read that way.
constexpr int kLeastLabelledValues = 4;

// PassportRegionMap: the slot (or the two slots, split at the first "/")
// of each region.
struct RegionSlots {
  int first;
  int second;  // -1: one slot
};
constexpr RegionSlots kPassportRegionMap[kPassportRegionCount] = {
    {-1, -1},  // the photo
    {7, 8},   {6, -1}, {12, -1}, {5, -1}, {10, 11}, {4, -1}, {9, -1}, {2, 3}, {0, 1}, {13, -1}, {14, -1},
};

struct ReadChar {
  uint16_t code;  // an ASCII character as its byte, a GBK pair lead byte low
  int left;
};

bool IsAscii(uint16_t code) { return (code & 0xFF) <= 0x7F && (code >> 8) <= 0x7F; }

void Append(std::string& text, uint16_t code) {
  if (IsAscii(code)) {
    text += static_cast<char>(code & 0xFF);
    return;
  }
  text += static_cast<char>(code & 0xFF);
  text += static_cast<char>(code >> 8);
}

void WriteSlot(TravelDocSlot& slot, const std::string& text, int left, int right, int first, int last) {
  const std::size_t n = std::min(text.size(), kTravelDocSlotTextSize - 1);
  std::memcpy(slot.text, text.data(), n);
  slot.text[n] = '\0';
  slot.left = left;
  slot.right = right;
  slot.top = first;
  slot.bottom = last;
}

// The characters of the result's first line, at most 50.
std::vector<ReadChar> FirstLineChars(const RegionTextLines& lines) {
  std::vector<ReadChar> chars;
  if (lines.slot[0].line_count <= 0) return chars;
  const TextLineSlot& line = lines.slot[0];
  const int n = std::clamp(static_cast<int>(line.char_count), 0, kTextLineCharRoom);
  for (int i = 0; i < n && static_cast<int>(chars.size()) < kMaxRegionChars; ++i) {
    const auto code = static_cast<uint16_t>(line.ch[i].code[0]);
    if (code == 0) continue;  // nothing to print
    chars.push_back({IsAscii(code) ? static_cast<uint16_t>(code & 0xFF) : code, line.ch[i].left});
  }
  return chars;
}

// Code lines read beforehand whose every check holds: the page pass takes
// them as they are instead of reading its own code-line boxes again.
bool HeldCodeLines(const TravelDocSlots* code_lines) {
  if (code_lines == nullptr) return false;
  const auto& s = code_lines->slot;
  return std::strcmp(s[kSlotChecks].text, "A") == 0 && std::strlen(s[kSlotCodeLine1].text) == kCodeLineLength &&
         std::strlen(s[kSlotCodeLine2].text) == kCodeLineLength;
}

int LineMode(const PassportRegionBoxes& regions, int e) {
  const int count = regions.count;
  auto width = [&](int r) { return regions.box[r][1] - regions.box[r][0] + 1; };
  if (e < count - 2) return 0;
  if (e == count - 2) return width(e) >= kWideLine ? 1 : 0;
  if (width(count - 2) >= kWideLine) return 2;
  return width(e) >= kWideLine ? 1 : 0;
}

void StoreRegion(TravelDocSlots* slots, int e, const std::vector<ReadChar>& chars, const TextLineSlot& line) {
  const int first = std::min(line.top, line.bottom), last = std::max(line.top, line.bottom);
  const RegionSlots target = kPassportRegionMap[e];
  if (target.second < 0) {
    std::string text;
    for (const ReadChar& c : chars) Append(text, c.code);
    WriteSlot(slots->slot[target.first], text, line.left, line.right, first, last);
    return;
  }
  const auto slash = std::find_if(chars.begin(), chars.end(), [](const ReadChar& c) { return c.code == '/'; });
  std::string before, after;
  for (auto it = chars.begin(); it != slash; ++it) Append(before, it->code);
  if (slash == chars.end()) {
    WriteSlot(slots->slot[target.first], before, line.left, line.right, first, last);
    return;
  }
  for (auto it = slash + 1; it != chars.end(); ++it) Append(after, it->code);
  WriteSlot(slots->slot[target.first], before, line.left, slash->left, first, last);
  if (slash + 1 != chars.end())
    WriteSlot(slots->slot[target.second], after, (slash + 1)->left, line.right, first, last);
}

}  // namespace

void PassportPhotoCrop(const int32_t* box, int height, int32_t* crop) {
  int left = box[0], right = box[1], first = box[2], last = box[3];
  if (right - left <= 200) {
    if (left > 150) left = 100;
    left = std::max(left, 80);
    right = left + 380;
  }
  if (last - first <= 250) {
    if (first > 200) {
      last = first + 450;
    } else {
      last = height - 110;
      first = last - 450;
    }
  } else if (last < height / 2) {
    last = height - 110;
    first = last - 450;
  }
  crop[0] = left;
  crop[1] = right;
  crop[2] = first;
  crop[3] = last;
}

// The centuries of the three printed dates are chosen together (a birth
// never in the future nor after the issue, an expiry at most ten years
// after the issue).
void LengthenPageDates(TravelDocSlots* slots) {
  if (std::strlen(slots->slot[16].text) != kCodeLineLength) return;
  char* birth = slots->slot[5].text;
  char* issue = slots->slot[6].text;
  char* expiry = slots->slot[12].text;
  const DateCenturies centuries =
      ChooseCenturies(ShortDateOfPage(birth), ShortDateOfPage(issue), ShortDateOfPage(expiry), TodayNumber());
  auto lengthen = [](char* text, int century) {
    if (!IsShortDate(text)) return false;
    const std::string t = text;
    const std::string year = t.size() == 10 ? t.substr(6, 4) : std::to_string(century) + t.substr(6, 2);
    const std::string date = year + "-" + t.substr(3, 2) + "-" + t.substr(0, 2);
    std::snprintf(text, kTravelDocSlotTextSize, "%s", date.c_str());
    return true;
  };
  const std::size_t birth_length = std::strlen(birth);
  const bool long_form = (birth_length > 4 && birth[4] == '-') || (birth_length > 7 && birth[7] == '-');
  if (!lengthen(birth, centuries.birth) && !long_form) birth[0] = '\0';
  if (!lengthen(issue, centuries.issue)) issue[0] = '\0';
  lengthen(expiry, centuries.expiry);
}

namespace {

// The locator's answers for one straightened page, kept while an object of
// this class lives on the thread: a page read again with its own code lines
// after its first reading left it too empty is located once. The answer
// depends only on the page and the pass (first or retry). The page turned
// round is kept too, with its layout's answer: a page that lays out turned
// round is then read turned without being turned and located again. Other
// pages are located as before.
class KeptLayouts {
 public:
  KeptLayouts(const uint8_t* page, int width, int height) : page_(page), width_(width), height_(height), outer_(t_kept) {
    // The page turned round by the reading of the page outside, located there.
    if (outer_ != nullptr && outer_->turned_.pixels && outer_->turned_.pixels.get() == page &&
        outer_->turned_.width == width && outer_->turned_.height == height)
      answers_[0] = outer_->turned_answer_;
    t_kept = this;
  }
  ~KeptLayouts() { t_kept = outer_; }
  KeptLayouts(const KeptLayouts&) = delete;
  KeptLayouts& operator=(const KeptLayouts&) = delete;

  static int Locate(const uint8_t* page, int width, int height, PassportRegionBoxes* out, int retry) {
    KeptLayouts* kept = t_kept;
    if (kept == nullptr || page != kept->page_ || width != kept->width_ || height != kept->height_ || retry < 0 ||
        retry > 1)
      return LocatePassportRegions(page, width, height, out, retry);
    Answer& answer = kept->answers_[retry];
    if (!answer.known) {
      answer.result = LocatePassportRegions(page, width, height, &answer.regions, retry);
      answer.known = true;
    }
    *out = answer.regions;
    return answer.result;
  }

  // The page turned round and its first pass's answer (`located`), made
  // once; null when the page is not the kept one or no copy can be made.
  static const WorkImage* Turned(const uint8_t* page, int width, int height, int* located) {
    KeptLayouts* kept = t_kept;
    if (kept == nullptr || page != kept->page_ || width != kept->width_ || height != kept->height_) return nullptr;
    if (!kept->turned_.pixels) {
      WorkImage turned;
      if (!CopyInto(page, width, height, 8, &turned)) return nullptr;
      HalfTurnImage(turned.pixels.get(), turned.width, turned.height);
      Answer& answer = kept->turned_answer_;
      answer.result = LocatePassportRegions(turned.pixels.get(), turned.width, turned.height, &answer.regions, 0);
      answer.known = true;
      kept->turned_ = std::move(turned);
    }
    *located = kept->turned_answer_.result;
    return &kept->turned_;
  }

 private:
  struct Answer {
    bool known = false;
    int result = 0;
    PassportRegionBoxes regions;
  };
  static thread_local KeptLayouts* t_kept;
  const uint8_t* page_;
  int width_, height_;
  Answer answers_[2];
  WorkImage turned_;
  Answer turned_answer_;
  KeptLayouts* outer_;
};

thread_local KeptLayouts* KeptLayouts::t_kept = nullptr;

// Slots only the page prints (the names' hanzi, the issue date, the places
// and the personal number); the code lines give every other one.
constexpr int kPageOnlySlots[] = {0, 2, 6, 7, 8, 9, 10, 11};

// A page read by its labels with its code lines held, whose empty slots
// are all ones the page alone prints: answered from its code lines alone,
// it would lose every field it read besides them (the names' hanzi, the
// issue date, a place) for the one or two it did not (a place read as
// nothing counts twice, its hanzi and its pinyin).
bool EmptyOnlyWherePageAlonePrints(const TravelDocSlots& slots) {
  int page_only_empty = 0;
  for (int s : kPageOnlySlots) {
    const char* text = slots.slot[s].text;
    page_only_empty += text[0] == '\0' || text[0] == '?';
  }
  return page_only_empty == EmptyPageSlots(&slots) && page_only_empty < static_cast<int>(std::size(kPageOnlySlots));
}

// A page whose layout is found only after a half turn lies upside down
// (the text rows above its code lines are not found the other way).
bool LaysOutTurned(const uint8_t* page, int width, int height) {
  int located = kPageNoLayout;
  if (KeptLayouts::Turned(page, width, height, &located) != nullptr) return located == kPageRegionsFound;
  WorkImage turned;
  if (!CopyInto(page, width, height, 8, &turned)) return false;
  HalfTurnImage(turned.pixels.get(), turned.width, turned.height);
  PassportRegionBoxes regions;
  return LocatePassportRegions(turned.pixels.get(), turned.width, turned.height, &regions, 0) == kPageRegionsFound;
}

// The located fields' area shows no hanzi (false when there is none).
bool ShowsNoHanzi(const uint8_t* page, int width, int height, const PassportRegionBoxes& regions) {
  const int32_t* area = regions.text_area;
  return area[1] > area[0] && !AreaShowsHanzi(page, width, height, {area[0], area[1], area[2], area[3]});
}

// A page read with no code lines held spells its names' hanzi by their
// own Latin part, misread at times (白/BA spelled 巴), and reads its code
// lines only after them. When those lines then hold their checks and a
// name's hanzi do not spell its pinyin, the page is read again with them
// held (its pieces read once already), and the name's hanzi taken from
// that reading where they spell the pinyin.
void RespellNamesByOwnCodeLines(const uint8_t* page, int width, int height, TravelDocSlots* slots) {
  constexpr int kReadLine1 = 15, kReadLine2 = 16;  // as a read page holds them (see ExchangeCodeSlots)
  constexpr int kNameHanziSlots[] = {0, 2};
  const auto unspelled = [&](int s) { return !NameHanziSpellPinyin(*slots, s); };
  if (std::none_of(std::begin(kNameHanziSlots), std::end(kNameHanziSlots), unspelled)) return;
  if (std::strlen(slots->slot[kReadLine1].text) != kCodeLineLength || !CodeLineTwoHolds(slots->slot[kReadLine2].text))
    return;
  const std::unique_ptr<TravelDocSlots> held(new (std::nothrow) TravelDocSlots());
  const std::unique_ptr<TravelDocSlots> again(new (std::nothrow) TravelDocSlots());
  if (!held || !again) return;
  ClearTravelDocSlots(held.get(), kTravelDocSlotCount);
  std::memcpy(held->slot[kSlotCodeLine1].text, slots->slot[kReadLine1].text, kTravelDocSlotTextSize);
  std::memcpy(held->slot[kSlotCodeLine2].text, slots->slot[kReadLine2].text, kTravelDocSlotTextSize);
  std::strcpy(held->slot[kSlotChecks].text, "A");
  ClearTravelDocSlots(again.get(), kTravelDocSlotCount);
  if (AssemblePassportPage(page, width, height, again.get(), nullptr, 0, held.get()) != kPageRead) return;
  for (int s : kNameHanziSlots) {
    if (!unspelled(s)) continue;
    // Spelling the pinyin this page answers, whatever the reading again
    // made of its Latin part.
    TravelDocSlots& kept = *again;
    std::memcpy(kept.slot[s + 1].text, slots->slot[s + 1].text, kTravelDocSlotTextSize);
    if (NameHanziSpellPinyin(kept, s)) slots->slot[s] = kept.slot[s];
  }
}

}  // namespace

// The page by its labels alone when its layout shows no code lines of its
// own but they were read beforehand: the fields from the text area, the
// code lines as read. False (the slots then hold only what was read of the
// fields) when too few values are found by their labels, as on a page
// lying upside down.
bool ReadByLabelsWithKnownLines(const uint8_t* page, int width, int height, const PassportRegionBoxes& regions,
                                TravelDocSlots* slots, const TravelDocSlots& code_lines) {
  const int32_t* area = regions.text_area;
  if (area[1] <= area[0]) return false;
  const KnownCodeLines known{code_lines.slot[kSlotCodeLine1].text, code_lines.slot[kSlotCodeLine2].text};
  if (ReadLabelledFields(page, width, height, {area[0], area[1], area[2], area[3]}, slots, known) <
      kLeastLabelledValues)
    return false;
  for (int e : {kPassportRegionCount - 2, kPassportRegionCount - 1}) {
    const int slot = e == kPassportRegionCount - 2 ? kSlotCodeLine1 : kSlotCodeLine2;
    WriteSlot(slots->slot[kPassportRegionMap[e].first], code_lines.slot[slot].text, 0, 0, 0, 0);
  }
  return true;
}

int AssemblePassportPage(const uint8_t* page, int width, int height, TravelDocSlots* slots, const char* box_image_path,
                         int retry, const TravelDocSlots* code_lines, bool turned_first, int* labelled) {
  if (labelled != nullptr) *labelled = -1;
  PassportRegionBoxes regions;
  const int located = KeptLayouts::Locate(page, width, height, &regions, retry);
  const bool lines_known = HeldCodeLines(code_lines);
  if (located == kPageCodeLinesMissing) {
    // Most such pages lie upside down, and reading all their pieces by
    // labels that are then not found costs more than the rest of the page.
    if (lines_known && turned_first && LaysOutTurned(page, width, height)) {
      ClearTravelDocSlots(slots, kPageClearedSlots);
      return kPageTurnedFirst;
    }
    // Nor are the pieces of an area showing no hanzi read: they give no
    // value by a label.
    if (!lines_known || ShowsNoHanzi(page, width, height, regions) ||
        !ReadByLabelsWithKnownLines(page, width, height, regions, slots, *code_lines)) {
      ClearTravelDocSlots(slots, kPageClearedSlots);
      return kPageUpsideDown;
    }
  } else if (located != kPageRegionsFound || regions.count < 2) {
    return kPageNoUsableLayout;
  }
  // A page of China printed in another layout than the data page's shows
  // no hanzi: with its code lines known, reading its fields' area by
  // labels and by content, then its regions, leaves it as empty, at twice
  // the cost of the code lines (unless it lays out turned round). The
  // retry in the fixed layout reads the same page again.
  if (retry == 0 && lines_known && ShowsNoHanzi(page, width, height, regions) && !LaysOutTurned(page, width, height)) {
    ClearTravelDocSlots(slots, kPageClearedSlots);
    return kPageNoHanzi;
  }
  std::unique_ptr<RegionTextLines> lines(new (std::nothrow) RegionTextLines());
  if (!lines) return kPageNoUsableLayout;
  int chinese = 0;
  const int32_t* area = regions.text_area;
  KnownCodeLines known;
  if (lines_known) known = {code_lines->slot[kSlotCodeLine1].text, code_lines->slot[kSlotCodeLine2].text};
  int values = -1;
  if (located != kPageCodeLinesMissing && area[1] > area[0])
    values = ReadLabelledFields(page, width, height, {area[0], area[1], area[2], area[3]}, slots, known);
  if (labelled != nullptr) *labelled = values;
  // Read already when the layout gave no regions of its own.
  const bool by_labels = located == kPageCodeLinesMissing || values >= kLeastLabelledValues;
  for (int e = 1; e < regions.count; ++e) {
    if (by_labels && e < 10) continue;
    int32_t* box = regions.box[e];
    const int rows = box[3] - box[2] + 1;
    if (rows > 150 || rows < 15) {
      std::fill(box, box + 4, 0);
      continue;
    }
    if (lines_known && e >= regions.count - 2) {
      const int slot = e == regions.count - 2 ? kSlotCodeLine1 : kSlotCodeLine2;
      WriteSlot(slots->slot[kPassportRegionMap[e].first], code_lines->slot[slot].text, box[0], box[1], box[2], box[3]);
      continue;
    }
    EngineFlags().DigitFieldFlag = e == kPersonalNumberRegion ? 1 : 0;
    const int mode = LineMode(regions, e);
    RegionBox region{};
    region.left = static_cast<int16_t>(box[0]);
    region.right = static_cast<int16_t>(box[1]);
    region.top = static_cast<int16_t>(box[2]);
    region.bottom = static_cast<int16_t>(box[3]);
    std::memset(lines.get(), 0, sizeof(RegionTextLines));
    if (RecogTextRegion(page, width, height, region, lines.get(), mode, chinese, 1) != 0) continue;
    const std::vector<ReadChar> chars = FirstLineChars(*lines);
    if (chars.empty()) continue;
    if (mode == 1 && chars.size() > 10 && chars[2].code == 'C' && chars[3].code == 'H' && chars[4].code == 'N')
      chinese = 1;
    StoreRegion(slots, e, chars, lines->slot[0]);
  }
  // The flag belongs to this page's personal number only.
  EngineFlags().DigitFieldFlag = 0;
  int32_t crop[4];
  PassportPhotoCrop(regions.box[0], height, crop);
  SaveBoxImage(page, width, height, crop[0], crop[2], crop[1], crop[3], box_image_path, 8);
  FinishPassportFields(slots, retry);
  LengthenPageDates(slots);
  return kPageRead;
}

namespace {

int ReadStraight(const uint8_t* page, int width, int height, int input_height, TravelDocSlots* slots,
                 const char* box_image_path, const char* page_image_path, const TravelDocSlots* code_lines,
                 bool turned_first);

// A page that shows no code lines of its own but lays out turned round is
// read turned first, as the caller would read it once this way up had
// told it lies upside down: that reading is kept when it holds. Otherwise
// the page is read this way up by its labels (the answer then is the one
// the caller would have had), 10 sending the caller to the turned reading.
int ReadTurnedFirst(const uint8_t* page, int width, int height, int input_height, TravelDocSlots* slots,
                    const char* box_image_path, const char* page_image_path, const TravelDocSlots* code_lines) {
  int located = kPageNoLayout;
  if (const WorkImage* kept = KeptLayouts::Turned(page, width, height, &located)) {
    if (ReadStraight(kept->pixels.get(), kept->width, kept->height, input_height, slots, box_image_path,
                     page_image_path, code_lines, false) == kPageRead)
      return kPageRead;
    return ReadStraight(page, width, height, input_height, slots, box_image_path, page_image_path, code_lines, false);
  }
  WorkImage turned;
  if (CopyInto(page, width, height, 8, &turned)) {
    HalfTurnImage(turned.pixels.get(), turned.width, turned.height);
    if (ReadStraight(turned.pixels.get(), turned.width, turned.height, input_height, slots, box_image_path,
                     page_image_path, code_lines, false) == kPageRead)
      return kPageRead;
  }
  return ReadStraight(page, width, height, input_height, slots, box_image_path, page_image_path, code_lines, false);
}

int ReadStraight(const uint8_t* page, int width, int height, int input_height, TravelDocSlots* slots,
                 const char* box_image_path, const char* page_image_path, const TravelDocSlots* code_lines,
                 bool turned_first) {
  // Every reading of this page below (the hanzi probe, the labels and
  // values, the readings again) reads a piece once and locates the page's
  // regions once for each pass.
  const KeptPieceReadings kept(page, width, height);
  KeptLayouts layouts(page, width, height);
  ClearTravelDocSlots(slots, kPageClearedSlots);
  if (!HeldCodeLines(code_lines)) code_lines = nullptr;
  int labelled = -1;
  int result =
      AssemblePassportPage(page, width, height, slots, box_image_path, 0, code_lines, turned_first, &labelled);
  if (result == kPageNoHanzi) {
    SavePageImage(page_image_path, page, width, height, 8);
    return kPageTooEmpty;
  }
  if (result == kPageTurnedFirst)
    return ReadTurnedFirst(page, width, height, input_height, slots, box_image_path, page_image_path, code_lines);
  // A page of China printed in another layout than the data page's: with
  // its code lines known, its fields' area gave no value by labels nor by
  // content, and it does not lay out turned round. The two readings below
  // (without the code lines, then in the fixed layout) leave it as empty
  // and cost twice the first: the caller answers the code lines at once.
  if (turned_first && code_lines != nullptr && result == kPageRead && labelled == 0 &&
      TooManyEmptyPageSlots(slots) && !LaysOutTurned(page, width, height)) {
    SavePageImage(page_image_path, page, width, height, 8);
    return kPageTooEmpty;
  }
  // The first reading, by labels under held code lines, kept for a page
  // that every reading below leaves too empty.
  std::unique_ptr<TravelDocSlots> by_labels;
  if (code_lines != nullptr && result == kPageRead && labelled >= kLeastLabelledValues &&
      TooManyEmptyPageSlots(slots) && EmptyOnlyWherePageAlonePrints(*slots))
    by_labels.reset(new (std::nothrow) TravelDocSlots(*slots));
  // A page left too empty is read again with its own code lines: what
  // they read as tells a page lying upside down below.
  if (code_lines != nullptr && result == kPageRead && TooManyEmptyPageSlots(slots)) {
    code_lines = nullptr;
    ClearTravelDocSlots(slots, kPageClearedSlots);
    result = AssemblePassportPage(page, width, height, slots, box_image_path, 0, nullptr);
    }
  if (result == kPageNoUsableLayout && LaysOutTurned(page, width, height)) return kPageUpsideDown;
  // Lines that read as no code line under a layout that also holds turned
  // round: the lines taken for code lines were text rows of a page lying
  // upside down.
  if (result == kPageRead && TooManyEmptyPageSlots(slots) && std::strlen(slots->slot[16].text) != kCodeLineLength &&
      LaysOutTurned(page, width, height))
    return kPageUpsideDown;
  if (result == kPageRead && TooManyEmptyPageSlots(slots)) {
    // The retry's layout is the fixed one: its reading is kept only when
    // it leaves fewer fields empty.
    const std::unique_ptr<TravelDocSlots> first(new (std::nothrow) TravelDocSlots(*slots));
    ClearTravelDocSlots(slots, kPageClearedSlots);
    result = AssemblePassportPage(page, width, height, slots, box_image_path, 1, code_lines);
    if (first && (result != kPageRead || EmptyPageSlots(slots) >= EmptyPageSlots(first.get()))) {
      *slots = *first;
      result = kPageRead;
    }
  }
  const bool kept_by_labels =
      by_labels && (result != kPageRead || EmptyPageSlots(slots) >= EmptyPageSlots(by_labels.get()));
  if (kept_by_labels) {
    *slots = *by_labels;
    result = kPageRead;
  }
  if (result == kPageRead && code_lines == nullptr) RespellNamesByOwnCodeLines(page, width, height, slots);
  if (result == kPageRead) {
    for (int s = 0; s <= 14; ++s) {
      TravelDocSlot& slot = slots->slot[s];
      const int first = slot.top, last = slot.bottom;
      slot.top = input_height - 1 - last;
      slot.bottom = input_height - 1 - first;
    }
  }
  SavePageImage(page_image_path, page, width, height, 8);
  if (result == kPageUpsideDown) return kPageUpsideDown;
  if (!kept_by_labels && TooManyEmptyPageSlots(slots)) return kPageTooEmpty;
  if (result == kPageRead) UnreadNamesContradictingCodeLines(slots);
  return kPageRead;
}

}  // namespace

int ReadStraightPassportPage(const uint8_t* page, int width, int height, int input_height, TravelDocSlots* slots,
                             const char* box_image_path, const char* page_image_path, const TravelDocSlots* code_lines) {
  return ReadStraight(page, width, height, input_height, slots, box_image_path, page_image_path, code_lines, true);
}

int ReadPassportPage(const uint8_t* grey, int width, int height, TravelDocSlots* slots, const char* box_image_path,
                     const char* page_image_path) {
  ClearTravelDocSlots(slots, kPageClearedSlots);
  WorkImage page;
  // The deskewer may invert a dark page in place: it works on a copy.
  WorkImage input;
  if (!CopyInto(grey, width, height, 8, &input)) return kPageNotStraightened;
  if (DeskewInto(input.pixels.get(), width, height, 0, &page) != kFrontEndOk) return kPageNotStraightened;
  return ReadStraightPassportPage(page.pixels.get(), page.width, page.height, height, slots, box_image_path,
                                  page_image_path, nullptr);
}

}  // namespace mirrit::travel
