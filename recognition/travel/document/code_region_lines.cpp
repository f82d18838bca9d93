#include "recognition/travel/document/code_region_lines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "recognition/travel/characters/check_digits.h"
#include "recognition/travel/document/code_line_cell_choice.h"
#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/code_line_pitch_cells.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel {
namespace {

inline constexpr int kMinLineHeight = 8;
inline constexpr int kMaxLineHeight = 64;
inline constexpr int kMaxCodeLineChars = 50;

// Slot and region code of the k-th box read (k = 0 is the last box).
struct LineTarget {
  int slot;
  int region_code;
};

LineTarget TargetOf(int k, int count) {
  if (count == 3) {
    static constexpr LineTarget kThree[] = {{13, 4}, {14, 3}, {15, 1}};
    return kThree[k];
  }
  static constexpr LineTarget kTwo[] = {{14, 1}, {15, 2}};
  return kTwo[k];
}

// Copies the characters of the first text line into the slot.
void CopyFirstLine(const RegionTextLines& lines, TravelDocSlot& slot) {
  const TextLineSlot& line = lines.slot[0];
  int chars = line.char_count & 0xFF;
  if (chars > kMaxCodeLineChars) chars = kMaxCodeLineChars;
  int n = 0;
  for (int i = 0; i < chars; ++i) {
    const auto code = static_cast<uint16_t>(line.ch[i].code[0]);
    const auto low = static_cast<uint8_t>(code & 0xFF);
    const auto high = static_cast<uint8_t>(code >> 8);
    if (low <= 0x7F && high <= 0x7F) {
      slot.text[n++] = static_cast<char>(low);
    } else {  // a GBK pair, lead byte in the low half
      slot.text[n++] = static_cast<char>(low);
      slot.text[n++] = static_cast<char>(high);
    }
  }
  slot.text[n] = '\0';
  slot.left = line.left;
  slot.right = line.right;
  slot.top = line.top;
  slot.bottom = line.bottom;
}

// The first line's slot of `line_count` lines (the others follow it).
int FirstLineSlot(int line_count) { return line_count == 3 ? kSlotCodeLine1Of3 : kSlotCodeLine1; }

// A reading with lines read at the pitch: its checks, how many of its
// state codes are known states, how many of its lines were read at the
// pitch, and its checks and composite check as the cells were read.
struct Reading {
  CodeChecks checks;
  int states;
  int pitch_lines;
  CodeChecks as_read;  // before the repairs of the assembly
  bool composite_as_read;
};

// Whether the composite check of the lines in `slots` holds, or the
// format has none: a card's (line 2, 29, over line 1 from 5 and line 2's
// dates and optional field), a passport's (43) and a TD2 card's (35, not a
// visa's) over line 2's number, dates and optional field. The national
// card's is counted with its checks.
bool CompositeHolds(const TravelDocSlots& slots, int line_count) {
  const std::string line1 = slots.slot[FirstLineSlot(line_count)].text;
  const std::string line2 = slots.slot[FirstLineSlot(line_count) + 1].text;
  auto holds = [](const std::string& covered, char check) {
    return CodeCheckDigit(covered.c_str(), static_cast<int>(covered.size())) == check;
  };
  if (line_count == 3) {
    if (line1.size() != 30 || line2.size() != 30) return false;
    return holds(line1.substr(5) + line2.substr(0, 7) + line2.substr(8, 7) + line2.substr(18, 11), line2[29]);
  }
  if (line1.empty() || line1[0] == 'V') return true;
  if (line2.size() == 44) return holds(line2.substr(0, 10) + line2.substr(13, 7) + line2.substr(21, 22), line2[43]);
  if (line2.size() == 36 && !NationalCardCodeLines(const_cast<TravelDocSlots*>(&slots)))
    return holds(line2.substr(0, 10) + line2.substr(13, 7) + line2.substr(21, 14), line2[35]);
  return true;
}

// The known state codes of the lines in `slots` at the format's places.
int KnownStates(const TravelDocSlots& slots, int first_slot, const CodeFormat& format) {
  int known = 0;
  for (int i = 0; i < format.lines; ++i)
    known += IsStateCodeAt(std::string(slots.slot[first_slot + i].text), format.state_at[i]);
  return known;
}

// The places of state codes in the format's lines.
int StatePlaces(const CodeFormat& format) {
  int places = 0;
  for (int i = 0; i < format.lines; ++i) places += format.state_at[i] >= 0;
  return places;
}

// Whether the sex places of the lines in `slots` hold M, F or a filler. A
// cell there whose candidates hold none of them is read as its best, and a
// reading that gives a sex of another letter is no reading of the lines,
// whatever checks hold (the sex has none).
bool SexOfLinesWritten(const TravelDocSlots& slots, int first_slot, const CodeFormat& format) {
  for (int i = 0; i < format.lines; ++i)
    if (!SexWritten(slots.slot[first_slot + i].text, format.layout[i])) return false;
  return true;
}

// Whether a reading with lines read at the pitch may replace the first
// reading (its checks `read`, `read_states` of its state codes known):
// when more checks hold, only when every one of its own held as the cells
// were read (before the assembly's look-alike repairs, which make checks
// hold), three at least, and its composite check too, since among the
// formats and lines tried a few checks of a reading of anything (lines
// upside down, a pattern, a dim photo) hold by chance; when
// as many hold of a reading taken already, when more of its state codes
// are known. The layout does not count, as the cells' characters are
// chosen in it.
inline constexpr int kLeastPitchChecks = 3;
bool Improves(const Reading& a, const CodeChecks& read, int read_states, bool read_composite) {
  const bool holds_as_read =
      a.as_read.held == a.as_read.total && a.as_read.held >= kLeastPitchChecks && a.composite_as_read;
  if (a.checks.held > read.held) return holds_as_read;
  if (a.checks.held != read.held || !read.Vouch()) return false;
  // A first reading whose composite check fails has misread a character
  // the other checks do not cover (a card's optional field on line 1):
  // a reading whose every check holds, its composite too, replaces it.
  return a.states > read_states || (!read_composite && holds_as_read && a.checks.held == a.checks.total);
}

// The order among readings that may replace the first: more checks held,
// more known states, fewer lines read at the pitch.
bool Ahead(const Reading& a, const Reading& b) {
  if (a.checks.held != b.checks.held) return a.checks.held > b.checks.held;
  if (a.states != b.states) return a.states > b.states;
  return b.pitch_lines == 0 || a.pitch_lines < b.pitch_lines;
}

// Whether a line read to the reader's room of characters ends short of
// its box by most of a cell: the glyphs there were left unread, as when a
// glyph split in two took a place of the room (the pitch from the box; a
// line read whole ends within half a cell of its right edge).
inline constexpr double kLeftPastRoomCells = 0.6;
bool InkLeftPastRoom(const TextLineSlot& line, const CodeLineBox& box) {
  const int chars = line.char_count & 0xFF;
  if (chars != kCodeLineMaxChars) return false;
  const double pitch = (box.right - box.left + 1) / (chars - 0.25);
  return box.right - line.ch[chars - 1].right >= kLeftPastRoomCells * pitch;
}

int ReadLinesWith(RegionReader reader, const uint8_t* grey, int width, int height, TravelDocSlots* slots,
                  CodeLineBox* boxes, int line_count, int* read_lengths) {
  if (line_count != 2 && line_count != 3) return 0;
  if (read_lengths != nullptr) std::fill(read_lengths, read_lengths + line_count, 0);
  const std::unique_ptr<RegionTextLines> lines(new (std::nothrow) RegionTextLines);
  for (int k = 0; k < line_count; ++k) {
    const int index = line_count - 1 - k;  // last box first
    const LineTarget target = TargetOf(k, line_count);
    CodeLineBox& box = boxes[index];
    const int rows = box.bottom - box.top + 1;
    if (rows > kMaxLineHeight || rows < kMinLineHeight) {
      box = CodeLineBox{};
      continue;
    }
    if (!lines) continue;
    *lines = RegionTextLines{};
    const RegionBox region{static_cast<int16_t>(box.top), static_cast<int16_t>(box.left),
                           static_cast<int16_t>(box.right), static_cast<int16_t>(box.bottom), 0};
    if (reader(grey, width, height, region, lines.get(), target.region_code, 0) != 0) continue;
    if (lines->slot[0].line_count <= 0 || (lines->slot[0].char_count & 0xFF) == 0) continue;
    CopyFirstLine(*lines, slots->slot[target.slot]);
    if (read_lengths != nullptr)
      read_lengths[k] =
          static_cast<int>(std::strlen(slots->slot[target.slot].text)) + (InkLeftPastRoom(lines->slot[0], box) ? 1 : 0);
  }
  AssembleCodeRegionFields(slots, line_count);
  return 0;
}

}  // namespace

int ReadCodeRegionLinesWith(RegionReader reader, const uint8_t* grey, int width, int height, TravelDocSlots* slots,
                            CodeLineBox* boxes, int line_count, int* read_lengths) {
  return ReadLinesWith(reader, grey, width, height, slots, boxes, line_count, read_lengths);
}

int ReadCodeRegionLines(const uint8_t* grey, int width, int height, TravelDocSlots* slots, CodeLineBox* boxes,
                        int line_count, int* read_lengths) {
  return ReadLinesWith(RecogFieldRegion, grey, width, height, slots, boxes, line_count, read_lengths);
}

namespace {

// The permit's first line begins "C<".
bool IsPermitCodeLine1(const std::string& line1) { return line1.size() >= 2 && line1[0] == 'C' && line1[1] == '<'; }

}  // namespace

bool CodeCompositeHolds(const TravelDocSlots& slots, int line_count) {
  if (line_count != 2 && line_count != 3) return true;
  if (line_count == 3 && IsPermitCodeLine1(slots.slot[kSlotCodeLine1Of3].text)) return true;
  return CompositeHolds(slots, line_count);
}

bool CodeLinesWritten(const TravelDocSlots& slots, int line_count) {
  const std::string line1 = slots.slot[FirstLineSlot(line_count)].text;
  const std::string line2 = slots.slot[FirstLineSlot(line_count) + 1].text;
  // Three letters, or a code of the standard's (D<<).
  auto written = [](const std::string& text, int at) {
    if (IsStateCodeAt(text, at)) return true;
    if (static_cast<std::size_t>(at) + 3 > text.size()) return false;
    return std::all_of(text.begin() + at, text.begin() + at + 3, [](char c) { return c >= 'A' && c <= 'Z'; });
  };
  // The permit's three lines are no ICAO card's: its own checks judge it.
  if (line_count == 3 && IsPermitCodeLine1(line1)) return true;
  // The names' line of the format of that many lines and that length.
  for (const CodeFormat* format : FormatsOfLines(line_count)) {
    const int names = line_count == 3 ? 2 : 0;
    const std::string text = slots.slot[FirstLineSlot(line_count) + names].text;
    if (text.size() == static_cast<std::size_t>(format->chars) && LettersAfterNames(text, format->layout[names]))
      return false;
  }
  if (line_count == 3) return written(line1, 2) && written(line2, 15);
  if (!written(line1, 2)) return false;
  return NationalCardCodeLines(const_cast<TravelDocSlots*>(&slots)) || written(line2, 10);
}

namespace {

// What rereading the lines at the pitch shares: the lines, the first
// reading, the trial copy of the slots and the best reading so far.
struct PitchRereading {
  const uint8_t* grey;
  int width;
  int height;
  const CodeLineBox* boxes;
  int line_count;
  int cleared_slots;
  CodeChecks read;
  bool read_composite;  // whether the first reading's composite check holds
  TravelDocSlots* slots;
  const TravelDocSlots* first;
  TravelDocSlots* trial;
  PitchLine* cells;
  Reading best;
};

// The texts of the lines read at the pitch (in `cells`) chosen in the
// format's layout, their state codes mended and erased cells filled in;
// of a photo's lines, whose blur leaves glyphs nearly as near a look-alike,
// checked fields mended from close candidates.
void ChooseTexts(const PitchRereading& r, const CodeFormat& format, PitchWay way, std::string* texts) {
  // The boxes lie last line first, as the rows are stored.
  const PitchLine* in_text_order[kMostPitchLines] = {};
  for (int i = 0; i < r.line_count; ++i) {
    const PitchLine& line = r.cells[static_cast<std::size_t>(r.line_count - 1 - i)];
    in_text_order[i] = &line;
    texts[i] = ChooseLineText(line, format.layout[i]);
    MendStateCode(line, format.state_at[i], &texts[i]);
  }
  FillErasedCells(in_text_order, format, texts);
  if (way == PitchWay::kPhotographed) ChooseCloseCandidatesByChecks(in_text_order, format, texts);
}

// Assembles every choice of the lines read at the pitch (`texts`), the
// others as first read, and keeps the best that may replace the first
// reading.
void TryChoices(PitchRereading& r, const CodeFormat& format, PitchWay way, std::string* texts) {
  const int first_slot = FirstLineSlot(r.line_count);
  const int first_states = KnownStates(*r.first, first_slot, format);
  for (unsigned taken = 1; taken < (1U << r.line_count); ++taken) {
    *r.trial = *r.first;
    ClearTravelDocSlots(r.trial, r.cleared_slots);
    int pitch_lines = 0;
    bool whole = true;
    for (int i = 0; i < r.line_count; ++i) {
      TravelDocSlot& slot = r.trial->slot[first_slot + i];
      if ((taken >> i & 1U) == 0) {
        slot = r.first->slot[first_slot + i];
        const std::string text(slot.text);
        whole = whole && text.size() == static_cast<std::size_t>(format.chars) &&
                !LettersAfterNames(text, format.layout[i]);
        continue;
      }
      ++pitch_lines;
      const std::size_t n = std::min(texts[i].size(), static_cast<std::size_t>(kMaxCodeLineChars));
      texts[i].copy(slot.text, n);
      slot.text[n] = '\0';
      const CodeLineBox& box = r.boxes[r.line_count - 1 - i];
      slot.left = box.left;
      slot.top = box.top;
      slot.right = box.right;
      slot.bottom = box.bottom;
    }
    // A line first read short or long of the format, or with letters
    // after its names, is read again.
    if (!whole || !SexOfLinesWritten(*r.trial, first_slot, format)) continue;
    const CodeChecks as_read = CountCodeChecks(r.trial, r.line_count);
    const bool composite_as_read = CompositeHolds(*r.trial, r.line_count);
    AssembleCodeRegionFields(r.trial, r.line_count);
    const Reading reading{CountCodeChecks(r.trial, r.line_count), KnownStates(*r.trial, first_slot, format),
                          pitch_lines, as_read, composite_as_read};
    if (!Improves(reading, r.read, first_states, r.read_composite) || !Ahead(reading, r.best)) continue;
    // Read so many ways, a photo's lines hold a few checks by chance: its
    // reading is taken only when every state code in it is a state's.
    if (way == PitchWay::kPhotographed && reading.states < StatePlaces(format)) continue;
    *r.slots = *r.trial;
    r.best = reading;
  }
}

// Reads the lines at the pitch taken the given way, once for each format.
void ReadFormatsAtPitch(PitchRereading& r, const std::vector<const CodeFormat*>& formats, PitchWay way) {
  int read_chars = 0;  // the characters of the format last read at its pitch
  for (const CodeFormat* format : formats) {
    if (format->chars != read_chars &&
        !ReadLinesByPitch(r.grey, r.width, r.height, r.boxes, r.line_count, format->chars, way, r.cells))
      continue;
    read_chars = format->chars;
    std::string texts[kMostPitchLines];
    ChooseTexts(r, *format, way, texts);
    TryChoices(r, *format, way, texts);
  }
}

}  // namespace

CodeChecks RereadCodeLinesByPitch(const uint8_t* grey, int width, int height, TravelDocSlots* slots,
                                  const CodeLineBox* boxes, int line_count, int cleared_slots, CodeChecks read) {
  const std::vector<const CodeFormat*> formats = FormatsOfLines(line_count);
  if (formats.empty()) return read;
  if (line_count == 3 && IsPermitCodeLine1(slots->slot[kSlotCodeLine1Of3].text)) return read;
  const std::unique_ptr<PitchLine[]> cells(new (std::nothrow) PitchLine[kMostPitchLines]);
  const std::unique_ptr<TravelDocSlots> trial(new (std::nothrow) TravelDocSlots);
  const std::unique_ptr<TravelDocSlots> first(new (std::nothrow) TravelDocSlots(*slots));
  if (!cells || !trial || !first) return read;
  PitchRereading r{grey,        width,       height,      boxes, line_count, cleared_slots, read,
                   CompositeHolds(*slots, line_count), slots, first.get(), trial.get(), cells.get(),
                   Reading{read, 0, 0, read, false}};
  ReadFormatsAtPitch(r, formats, PitchWay::kFlat);
  // Lines of which no reading holds every check may be a photo's: read
  // again with the light evened and cells that grow along the lines.
  if (r.best.checks.held < r.best.checks.total || r.best.checks.total == 0)
    ReadFormatsAtPitch(r, formats, PitchWay::kPhotographed);
  return r.best.checks;
}

}  // namespace mirrit::travel
