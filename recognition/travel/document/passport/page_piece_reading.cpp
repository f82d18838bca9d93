// Pieces of a data page's text area: its faint ink cut into printed lines
// and pieces, each piece read (once per page while its readings are kept),
// and whether the area prints hanzi at all.
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"

#include "recognition/travel/document/passport/page_labelled_fields.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "recognition/shared/chinese_surnames.h"
#include "recognition/travel/document/dates/issue_by_expiry.h"
#include "recognition/travel/document/passport/code_name_match.h"
#include "recognition/travel/document/dark_pixels.h"
#include "recognition/shared/common_given_name_hanzi.h"
#include "recognition/travel/document/passport/name_glyph_candidates.h"
#include "recognition/travel/document/passport/name_spelling.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_layout.h"
#include "recognition/travel/document/passport/hanzi_readings.h"
#include "recognition/travel/document/passport/pinyin_syllables.h"
#include "recognition/travel/document/passport/province_names.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel {

using labelled::Piece;

struct KeptPieceReadings::Kept {
  const uint8_t* page = nullptr;
  int width = 0, height = 0;
  struct Reading {
    Piece piece;  // its box and what it read as
    RecogFlags flags;
    int ink = 0;  // 0: the page's own, else kSharpenedInk or a core's share
  };
  std::vector<Reading> readings;
  // The probe's cut of the fields' area at the usual contrast.
  struct Cut {
    bool kept = false;
    PageTextArea area;
    LabelPlane work;
    std::vector<Piece> pieces;
  } cut;

  bool Holds(const uint8_t* other, int other_width, int other_height) const {
    return other == page && other_width == width && other_height == height;
  }
  static bool SameFlags(const RecogFlags& a, const RecogFlags& b) {
    return a.MixedCaseFlag == b.MixedCaseFlag && a.WideGapFlag == b.WideGapFlag && a.CommaFlag == b.CommaFlag &&
           a.DigitFieldFlag == b.DigitFieldFlag && a.FieldRegionFlag == b.FieldRegionFlag &&
           a.SmallLetterMode == b.SmallLetterMode;
  }
  const Piece* Find(const Piece& p, int ink = 0) const {
    const RecogFlags& flags = EngineFlags();
    for (const Reading& r : readings)
      if (r.piece.left == p.left && r.piece.right == p.right && r.piece.first == p.first && r.piece.last == p.last &&
          r.ink == ink && SameFlags(r.flags, flags))
        return &r.piece;
    return nullptr;
  }
  void Keep(const Piece& p, int ink = 0) {
    Reading r;
    r.piece.left = p.left;
    r.piece.right = p.right;
    r.piece.first = p.first;
    r.piece.last = p.last;
    r.piece.text = p.text;
    r.piece.chars = p.chars;
    r.piece.candidates = p.candidates;
    r.piece.boxes = p.boxes;
    r.flags = EngineFlags();
    r.ink = ink;
    readings.push_back(std::move(r));
  }
};

}  // namespace mirrit::travel

namespace mirrit::travel::labelled {

void Append(std::string& text, uint16_t code) {
  text += static_cast<char>(code & 0xFF);
  if (!IsAscii(code)) text += static_cast<char>(code >> 8);
}
// Ink for every pixel of the area clearly darker than its paper (the
// median grey) by the least contrast and by 1/`contrast_share` of the
// paper's grey (0: the least contrast alone, and on dark paper a fifth of
// its grey): pale labels count as ink, a faint pattern does not.
void BinariseFaintInk(PageLayout& layout, const PageTextArea& a, int contrast_share) {
  const int stride = (layout.width + 3) / 4 * 4;
  const int n = a.right - a.left + 1;
  GreyCounts counts;
  for (int y = a.first; y <= a.last; ++y) counts.AddRow(layout.grey + static_cast<std::size_t>(y) * stride + a.left, n);
  int histogram[256];
  counts.Into(histogram);
  const long total = static_cast<long>(a.last - a.first + 1) * (a.right - a.left + 1);
  long seen = 0;
  int paper = 255;
  for (int v = 0; v < 256; ++v) {
    seen += histogram[v];
    if (seen * 2 >= total) {
      paper = v;
      break;
    }
  }
  // On dark paper (a grey under 160) the least contrast alone is the one
  // the usual cut takes, so that the cut made again would read what the
  // first read, and labels printed 20-40 levels under the paper stay
  // unread: there the least contrast is a fifth of the paper's grey.
  const int least = contrast_share > 0 ? kLeastInkContrast : std::min(kLeastInkContrast, paper / kPaleInkPaperShare);
  const int threshold = paper - std::max(least, contrast_share > 0 ? paper / contrast_share : 0);
  // The area's rows whole, blank outside its columns: a piece's box may
  // reach a few columns past the area. Rows outside the area are never read.
  for (int y = a.first; y <= a.last; ++y) {
    int16_t* row = layout.work.data() + static_cast<std::ptrdiff_t>(y) * layout.width;
    std::fill(row, row + a.left, 0);
    MarkDarkPixels(layout.grey + static_cast<std::size_t>(y) * stride + a.left, n, threshold, row + a.left);
    std::fill(row + a.right + 1, row + layout.width, 0);
  }
}
namespace {
// Rows of the tallest printed line: runs of ink rows are joined across
// small gaps up to it.
constexpr int kTallestLine = 60;
// Rows of the shortest printed line.
constexpr int kShortestLine = 8;
// A row inside a run holding at most this share of the run's median row
// ink, as its divisor, is a gap between lines with specks in it.
constexpr int kGapRowInkShare = 8;

// `r` cut where it holds two lines or more: a run taller than any printed
// line whose palest stretch, a line's height from either end at least,
// holds next to no ink against its rows' median (a label and the value
// right under it, joined by a few pixels of noise or pattern in every row
// between them: 3-6 against some 120), cut there and its parts again.
void CutTallRun(const std::vector<int>& row_ink, const FlagRun& r, std::vector<FlagRun>& out) {
  if (r.length <= kTallestLine) {
    out.push_back(r);
    return;
  }
  std::vector<int> rows(row_ink.begin() + r.start, row_ink.begin() + r.End() + 1);
  std::nth_element(rows.begin(), rows.begin() + rows.size() / 2, rows.end());
  const int gap_ink = rows[rows.size() / 2] / kGapRowInkShare;
  int palest = -1;
  for (int y = r.start + kShortestLine; y <= r.End() - kShortestLine; ++y)
    if (palest < 0 || row_ink[y] < row_ink[palest]) palest = y;
  if (palest < 0 || row_ink[palest] > gap_ink) {
    out.push_back(r);
    return;
  }
  int low = palest, high = palest;
  while (low - 1 > r.start && row_ink[low - 1] <= gap_ink) --low;
  while (high + 1 < r.End() && row_ink[high + 1] <= gap_ink) ++high;
  CutTallRun(row_ink, {r.start, low - r.start}, out);
  CutTallRun(row_ink, {high + 1, r.End() - high}, out);
}
}  // namespace
// Runs of ink rows of the area, each a printed line.
std::vector<FlagRun> LineRuns(const PageLayout& layout, const PageTextArea& area) {
  std::vector<int> row_ink(static_cast<std::size_t>(layout.height), 0);
  std::vector<uint8_t> ink(static_cast<std::size_t>(layout.height), 0);
  for (int y = area.first; y <= area.last; ++y) {
    row_ink[y] = layout.RowInk(layout.work, y, area.left, area.right);
    ink[y] = row_ink[y] > 2;
  }
  std::vector<FlagRun> runs;
  for (const FlagRun& r : RunsOf(ink)) {
    if (!runs.empty() && r.start - runs.back().End() <= 3 && r.End() - runs.back().start < kTallestLine) {
      runs.back().length = r.End() - runs.back().start + 1;
      continue;
    }
    CutTallRun(row_ink, r, runs);
  }
  std::vector<FlagRun> lines;
  for (const FlagRun& r : runs)
    if (r.length >= kShortestLine) lines.push_back(r);
  return lines;
}
// The pieces of one line: ink stretches joined across gaps narrower than
// a column gap.
void CutLine(const PageLayout& layout, const PageTextArea& area, const FlagRun& line, std::vector<Piece>& pieces) {
  const int n = area.right - area.left + 1;
  std::vector<uint8_t> ink(static_cast<std::size_t>(n), 0);
  const std::vector<int> counts = layout.ColumnInks(layout.work, area.left, area.right, line.start, line.End());
  for (int k = 0; k < n; ++k) ink[k] = counts[k] > 1;
  const int widest_gap = std::max(36, line.length * 6 / 5);
  std::vector<FlagRun> joined;
  for (const FlagRun& r : RunsOf(ink)) {
    if (!joined.empty() && r.start - joined.back().End() - 1 < widest_gap) {
      joined.back().length = r.End() - joined.back().start + 1;
      continue;
    }
    joined.push_back(r);
  }
  for (const FlagRun& r : joined) {
    if (r.length < 8 || static_cast<int>(pieces.size()) >= kMaxPieces) continue;
    Piece p;
    p.left = std::max(area.left + r.start - 4, 0);
    p.right = std::min(area.left + r.End() + 4, layout.width - 1);
    p.first = std::max(line.start - 3, 0);
    p.last = std::min(line.End() + 3, layout.height - 1);
    pieces.push_back(p);
  }
}
namespace {
// The readings kept for the page being read, innermost first.
thread_local KeptPieceReadings* t_kept = nullptr;
thread_local KeptPieceReadings::Kept* t_kept_pieces = nullptr;
void ReadPieceAnew(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p);
}  // namespace
void ReadPiece(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p) {
  KeptPieceReadings::Kept* kept = t_kept_pieces;
  if (kept == nullptr || !kept->Holds(page, width, height)) return ReadPieceAnew(page, width, height, lines, p);
  if (const Piece* known = kept->Find(p)) {
    p.text = known->text;
    p.chars = known->chars;
    p.candidates = known->candidates;
    p.boxes = known->boxes;
    return;
  }
  ReadPieceAnew(page, width, height, lines, p);
  kept->Keep(p);
}
bool TakeKeptReading(const uint8_t* page, int width, int height, int ink, Piece& p) {
  const KeptPieceReadings::Kept* kept = t_kept_pieces;
  if (kept == nullptr || !kept->Holds(page, width, height)) return false;
  const Piece* known = kept->Find(p, ink);
  if (known == nullptr) return false;
  p.text = known->text;
  p.chars = known->chars;
  p.candidates = known->candidates;
  p.boxes = known->boxes;
  return true;
}
void ReadPieceOnInk(const uint8_t* page, int ink, const uint8_t* pixels, int width, int height, RegionTextLines* lines,
                    Piece& p) {
  ReadPieceAnew(pixels, width, height, lines, p);
  KeptPieceReadings::Kept* kept = t_kept_pieces;
  if (kept != nullptr && kept->Holds(page, width, height)) kept->Keep(p, ink);
}
namespace {
void ReadPieceAnew(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p) {
  const RegionBox region = RegionOf(p);
  ResetTextLines(lines);
  p.text.clear();
  p.chars.clear();
  p.candidates.clear();
  p.boxes.clear();
  if (RecogTextRegion(page, width, height, region, lines, 0, 0, 1) != 0) return;
  if (lines->slot[0].line_count <= 0) return;
  const TextLineSlot& line = lines->slot[0];
  const int n = std::clamp(static_cast<int>(line.char_count), 0, kTextLineCharRoom);
  for (int i = 0; i < n && static_cast<int>(p.chars.size()) < kMaxPieceChars; ++i) {
    const auto code = static_cast<uint16_t>(line.ch[i].code[0]);
    if (code == 0) continue;
    const uint16_t kept = IsAscii(code) ? static_cast<uint16_t>(code & 0xFF) : code;
    p.chars.emplace_back(kept, line.ch[i].left);
    HanziCandidates candidates{};
    for (std::size_t k = 0; k < kReadHanziCandidates; ++k) {
      const auto c = static_cast<uint16_t>(line.ch[i].code[k]);
      if (c != 0 && !IsAscii(c)) candidates[k] = static_cast<uint16_t>((c & 0xFF) << 8 | c >> 8);
    }
    p.candidates.push_back(candidates);
    p.boxes.push_back(RegionBox{.top = line.ch[i].top, .left = line.ch[i].left, .right = line.ch[i].right,
                                .bottom = line.ch[i].bottom, .tag = 0});
    Append(p.text, kept);
  }
}
}  // namespace
namespace {
// Whether the piece's reading is kept already (a reading of the page before
// this one read it).
bool PieceKept(const uint8_t* page, int width, int height, const Piece& p) {
  const KeptPieceReadings::Kept* kept = t_kept_pieces;
  return kept != nullptr && kept->Holds(page, width, height) && kept->Find(p) != nullptr;
}
// The hanzi of the longest label that starts with the first hanzi of the
// text; 0 when no label does.
int LabelHanziLedBy(const std::string& text) {
  const std::vector<uint16_t> units = Units(text.c_str(), true);
  const auto lead = std::find_if(units.begin(), units.end(), [](uint16_t u) { return u > 0xFF; });
  return lead == units.end() ? 0 : LongestLabelLedBy(*lead);
}
// Whether a reading of a piece's first columns surely holds a label's
// hanzi, and which label.
bool SureLabel(const std::string& text, LabelChoice* label) {
  const LabelChoice choice = BestLabel(text);
  // Misread hanzi of a longer label can hold a short one's (名 in 签发日期
  // misread): the part holds at most one hanzi more than its label.
  if (choice.size == 0 || choice.common < std::min(kSureLabelHanzi, choice.size) || choice.hanzi > choice.size + 1)
    return false;
  *label = choice;
  return true;
}
// The part's reading as the piece's label when it surely holds one.
bool TakeSureLabel(Piece& part, Piece& p) {
  LabelChoice choice;
  if (!SureLabel(part.text, &choice)) return false;
  p.text = std::move(part.text);
  p.chars = std::move(part.chars);
  p.candidates = std::move(part.candidates);
  p.label = choice.match;
  return true;
}
// How the first columns of a piece were read.
enum class FirstColumns {
  kWholePiece,  // the piece is no wider than a label part: not read
  kLead,        // its first hanzi alone, a sure label of one hanzi
  kPart,        // the label part
};
// Reads a piece's first columns as a label's: unless the first three and a
// half hanzi widths were read already, the first hanzi alone, a label of one
// hanzi taken from it when sure and one of two read two and a half widths
// wide. The reading that answers is left in `lead` or `part`.
FirstColumns ReadFirstColumns(const uint8_t* page, int width, int height, RegionTextLines* lines, const Piece& p,
                              Piece& lead, Piece& part) {
  part = p;
  part.right = p.left + p.Height() * kLabelPartTenths / 10;
  if (part.right >= p.right) return FirstColumns::kWholePiece;
  if (!PieceKept(page, width, height, part)) {
    lead = p;
    lead.right = p.left + p.Height() * kLeadHanziTenths / 10;
    ReadPiece(page, width, height, lines, lead);
    const int hanzi = LabelHanziLedBy(lead.text);
    LabelChoice label;
    if (hanzi == 1 && SureLabel(lead.text, &label)) return FirstColumns::kLead;
    if (hanzi == 2) part.right = p.left + p.Height() * kTwoHanziPartTenths / 10;
  }
  ReadPiece(page, width, height, lines, part);
  return FirstColumns::kPart;
}
}  // namespace
// Reads a piece's first columns alone and, when they surely hold a
// label's hanzi, keeps that reading as the piece's: true then. The small
// Latin print after a label's hanzi costs more to read than the hanzi and
// never names the label.
bool ReadLabelPart(const uint8_t* page, int width, int height, RegionTextLines* lines, Piece& p,
                   SharpenedInk* sharpened) {
  Piece lead, part;
  switch (ReadFirstColumns(page, width, height, lines, p, lead, part)) {
    case FirstColumns::kWholePiece:
      return false;
    case FirstColumns::kLead:
      return TakeSureLabel(lead, p);
    case FirstColumns::kPart:
      break;
  }
  if (TakeSureLabel(part, p)) return true;
  p.first_columns = part.text;
  // Small print blurred past its strokes' gaps (姓/Surname read 氯瞄账):
  // the part read again with its ink sharpened.
  if (sharpened == nullptr) return false;
  Piece again = part;
  if (!TakeKeptReading(page, width, height, kSharpenedInk, again)) {
    const uint8_t* sharp = sharpened->Around(part);
    if (sharp == nullptr) return false;
    ReadPieceOnInk(page, kSharpenedInk, sharp, width, height, lines, again);
  }
  if (TakeSureLabel(again, p)) {
    p.label_on_other_ink = true;
    return true;
  }
  p.first_columns += again.text;
  // Small print heavy or blurred enough that sharpening leaves its
  // strokes run together (签发地点/Place of issue read 篁发“叼≯”¨瞻, its
  // part sharpened 篁觥刺): the part read in its ink's core, whose cut
  // nearer the strokes' own grey parts them.
  std::optional<Piece> core = FirstCoreReading(page, width, height, lines, part, [](const Piece& reading) {
    LabelChoice label;
    return SureLabel(reading.text, &label);
  });
  if (!core || !TakeSureLabel(*core, p)) return false;
  p.label_on_other_ink = true;
  return true;
}

namespace {
bool SameArea(const PageTextArea& a, const PageTextArea& b) {
  return a.left == b.left && a.right == b.right && a.first == b.first && a.last == b.last;
}
}  // namespace
void KeepCut(const uint8_t* page, int width, int height, const PageTextArea& area, LabelPlane&& work,
             std::vector<Piece>&& pieces) {
  KeptPieceReadings::Kept* kept = t_kept_pieces;
  if (kept == nullptr || !kept->Holds(page, width, height)) return;
  kept->cut.kept = true;
  kept->cut.area = area;
  kept->cut.work = std::move(work);
  kept->cut.pieces = std::move(pieces);
}
bool TakeKeptCut(const uint8_t* page, int width, int height, const PageTextArea& area, LabelPlane* work,
                 std::vector<Piece>* pieces) {
  KeptPieceReadings::Kept* kept = t_kept_pieces;
  if (kept == nullptr || !kept->Holds(page, width, height) || !kept->cut.kept || !SameArea(kept->cut.area, area))
    return false;
  *work = std::move(kept->cut.work);
  *pieces = std::move(kept->cut.pieces);
  kept->cut = {};
  return true;
}

}  // namespace mirrit::travel::labelled

namespace mirrit::travel {

using namespace labelled;

bool AreaShowsHanzi(const uint8_t* page, int width, int height, const PageTextArea& area) {
  if (page == nullptr || width < 2 || height < 2) return true;
  PageTextArea a = area;
  a.left = std::clamp(a.left, 0, width - 1);
  a.right = std::clamp(a.right, 0, width - 1);
  a.first = std::clamp(a.first, 0, height - 1);
  a.last = std::clamp(a.last, 0, height - 1);
  if (a.right - a.left < 50 || a.last - a.first < 50) return true;
  PageLayout layout;
  layout.grey = page;
  layout.width = width;
  layout.height = height;
  try {
    layout.work.resize(static_cast<std::size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    return true;
  }
  std::unique_ptr<RegionTextLines> read(new (std::nothrow) RegionTextLines());
  if (!read) return true;
  // Hanzi (GBK lead bytes 0x81-0xA0 and 0xB0 up; 0xA1-0xA9 are symbols)
  // other than 一, which a dash or a lone stroke reads as. Latin print read
  // as mixed text gave such hanzi one at a time (on the tuning TD3 pages
  // 1-300 of China: 芒, 酞, 广, 七 of "一七一", and once 乒譬), labels two and
  // more.
  const auto holds_hanzi = [](const Piece& p) {
    const auto hanzi = std::count_if(p.chars.begin(), p.chars.end(), [](const auto& c) {
      const int lead = c.first & 0xFF;
      return !IsAscii(c.first) && (lead >= 0xB0 || (lead >= 0x81 && lead <= 0xA0)) && c.first != kOneHanzi;
    });
    return hanzi >= kLeastProbeHanzi;
  };
  // Both ink cuts the reading makes: pale labels show only in the second.
  // A piece cut alike in both reads alike (the grey is read, not the cut):
  // it is read once.
  std::vector<Piece> read_pieces;
  const auto read_already = [&](const Piece& p) {
    return std::any_of(read_pieces.begin(), read_pieces.end(), [&](const Piece& q) {
      return q.left == p.left && q.right == p.right && q.first == p.first && q.last == p.last;
    });
  };
  for (const int contrast_share : {kInkContrastShare, 0}) {
    BinariseFaintInk(layout, a, contrast_share);
    std::vector<FlagRun> lines = LineRuns(layout, a);
    std::reverse(lines.begin(), lines.end());
    std::vector<Piece> pieces;
    for (const FlagRun& line : lines) CutLine(layout, a, line, pieces);
    // The labelled reading that follows a page showing hanzi cuts the area
    // at the usual contrast as here: it takes this cut.
    std::vector<Piece> cut;
    if (contrast_share == kInkContrastShare) cut = pieces;
    const auto shows_hanzi = [&] {
      if (contrast_share == kInkContrastShare) KeepCut(page, width, height, a, std::move(layout.work), std::move(cut));
      return true;
    };
    for (Piece& p : pieces) {
      if (read_already(p)) continue;
      read_pieces.push_back(p);
      // A label's hanzi lead its piece: its first columns are read as the
      // labels are read, so that the reading by labels reads none of them
      // again; a piece no wider than a label part is read whole, as values
      // are. A first hanzi that is a label on its own shows too few.
      Piece lead, part;
      switch (ReadFirstColumns(page, width, height, read.get(), p, lead, part)) {
        case FirstColumns::kWholePiece:
          ReadPiece(page, width, height, read.get(), p);
          if (holds_hanzi(p)) return shows_hanzi();
          break;
        case FirstColumns::kLead:
          break;
        case FirstColumns::kPart:
          if (holds_hanzi(part)) return shows_hanzi();
          break;
      }
    }
  }
  return false;
}

KeptPieceReadings::KeptPieceReadings(const uint8_t* page, int width, int height)
    : kept_(new (std::nothrow) Kept{page, width, height, {}, {}}), outer_(t_kept) {
  t_kept = this;
  t_kept_pieces = kept_.get();
}

KeptPieceReadings::~KeptPieceReadings() {
  t_kept = outer_;
  t_kept_pieces = outer_ != nullptr ? outer_->kept_.get() : nullptr;
}

}  // namespace mirrit::travel
