#include "recognition/travel/document/code_line_soft_letters.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "recognition/travel/document/code_line_cell_choice.h"
#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/code_line_letter_shapes.h"
#include "recognition/travel/document/code_line_pitch_cells.h"

namespace mirrit::travel {
namespace {

// The letters print makes of others: soft print's swollen ones and an E's
// F; and apart from them the bare stems of letters whose bars went faint,
// read as I's. Each group's cells are read at the pitch on their own: the
// thresholds a line is read at are judged on the cells read, and the many
// I's of names would move those at which the swollen letters are judged.
constexpr const char* kSwollenLetterGroups[] = {"YMXOF", "I"};

// The format of lines read at these lengths: the first of their count and
// line 2's length (a names line may be read a glyph long), the French
// national card's when the lines are its.
const CodeFormat* FormatOfLines(TravelDocSlots* slots, int line_count, int first_slot) {
  const std::size_t chars = std::strlen(slots->slot[first_slot + 1].text);
  const bool national = line_count == 2 && NationalCardCodeLines(slots);
  const CodeFormat* found = nullptr;
  for (const CodeFormat* format : FormatsOfLines(line_count)) {
    if (static_cast<std::size_t>(format->chars) != chars) continue;
    const bool national_format = format->layout[0][0] == 'c' && line_count == 2;
    if (national_format == national) return format;
    if (found == nullptr) found = format;
  }
  return found;
}

// Whether place k of line i is a letter no check covers: a letter or a
// name in the layout, outside the line's state code.
bool UncheckedLetter(const CodeFormat& format, int i, int k) {
  const char kind = format.layout[i][k];
  const int state = format.state_at[i];
  return (kind == 'a' || kind == 'n') && !(state >= 0 && k >= state && k < state + 3);
}

bool SwollenAt(const CodeFormat& format, int i, const std::string& text, int k, const char* letters) {
  return k < static_cast<int>(text.size()) && UncheckedLetter(format, i, k) &&
         std::strchr(letters, text[static_cast<std::size_t>(k)]) != nullptr;
}

// The letter the cell at the pitch reads as instead of `read`, a letter
// soft print swells into it: its nearest (after its shape is weighed) when
// that is such a letter and `read` is among the cell's candidates, so that
// the cell holds the glyph read (a cell off its glyph reads otherwise).
char UnswollenAt(const PitchLine& line, int k, char read) {
  if (!line.inked[k]) return 0;
  const CellReading& r = line.readings[k];
  if (r.count < 2 || !SwellsInto(r.code[0], read)) return 0;
  // The classes read the capital O and the zero as one character.
  const char alike = read == 'O' ? '0' : read;
  const bool held = std::any_of(r.code + 1, r.code + r.count, [&](char c) { return c == read || c == alike; });
  // A stem read as an I is another letter only by the strokes beside it:
  // at the thresholds its own reading is judged at, the classes may put a
  // real I's neighbour-crossed cell nearer a T.
  if (read == 'I' && !r.by_shape) return 0;
  return held ? r.code[0] : 0;
}

// Lines read again at the pitch replace the slots' when the fields
// assembled from them hold as many checks.
void TakeLines(TravelDocSlots* slots, int line_count, int first_slot, const std::string* texts, int cleared_slots) {
  const std::unique_ptr<TravelDocSlots> trial(new (std::nothrow) TravelDocSlots(*slots));
  if (!trial) return;
  const CodeChecks before = CountCodeChecks(trial.get(), line_count);  // the slots as they are
  ClearTravelDocSlots(trial.get(), cleared_slots);
  for (int i = 0; i < line_count; ++i) {
    TravelDocSlot& slot = trial->slot[first_slot + i];
    slot = slots->slot[first_slot + i];
    texts[i].copy(slot.text, texts[i].size());
    slot.text[texts[i].size()] = '\0';
  }
  AssembleCodeRegionFields(trial.get(), line_count);
  if (CountCodeChecks(trial.get(), line_count).held < before.held) return;
  *slots = *trial;
}

// `longer` with one of its letters taken out is `shorter`.
bool OneLetterMore(const std::string& longer, const std::string& shorter) {
  if (longer.size() != shorter.size() + 1) return false;
  for (std::size_t k = 0; k < longer.size(); ++k)
    if (longer[k] >= 'A' && longer[k] <= 'Z' && longer.compare(0, k, shorter, 0, k) == 0 &&
        longer.compare(k + 1, std::string::npos, shorter, k, std::string::npos) == 0)
      return true;
  return false;
}

// How a names line was first read against its format's `chars`: a glyph
// short (filled out with a filler at its end), a glyph long (its text one
// longer, or as long when the reader's room cut off its last glyph), or
// neither.
enum class NamesRead { kWhole, kShort, kLong };

NamesRead NamesReadOf(const std::string& text, int read_length, int chars) {
  const auto n = static_cast<int>(text.size());
  if (read_length == chars - 1 && n == chars && text.back() == '<') return NamesRead::kShort;
  if (read_length == chars + 1 && (n == chars || n == chars + 1)) return NamesRead::kLong;
  return NamesRead::kWhole;
}

// Whether the line read at the pitch (`pitch`, `chars` long) is the names
// line as first read (`read`) with the glyph it lost or gained: one letter
// more than a line read short, one fewer than a line read long (whose
// last filler the reader's room may have cut off).
bool PitchMendsNames(const std::string& pitch, const std::string& read, NamesRead how) {
  if (how == NamesRead::kShort) return OneLetterMore(pitch, read.substr(0, read.size() - 1));
  if (read.size() == pitch.size() + 1) return OneLetterMore(read, pitch);
  return pitch.back() == '<' && OneLetterMore(read, pitch.substr(0, pitch.size() - 1));
}

}  // namespace

void RereadNamesReadAGlyphOff(const uint8_t* grey, int width, int height, TravelDocSlots* slots,
                              const CodeLineBox* boxes, int line_count, const int* read_lengths, int cleared_slots) {
  if ((line_count != 2 && line_count != 3) || read_lengths == nullptr) return;
  const int first_slot = line_count == 3 ? kSlotCodeLine1Of3 : kSlotCodeLine1;
  const char* line1 = slots->slot[first_slot].text;
  if (line_count == 3 && line1[0] == 'C' && line1[1] == '<') return;
  const CodeFormat* format = FormatOfLines(slots, line_count, first_slot);
  if (format == nullptr || format->chars > kMostPitchCells) return;
  std::string texts[kMostPitchLines];
  NamesRead how[kMostPitchLines] = {};
  uint64_t cells[kMostPitchLines] = {};
  bool names_off = false;
  for (int i = 0; i < line_count; ++i) {
    texts[i] = slots->slot[first_slot + i].text;
    const bool names = std::strchr(format->layout[i], 'n') != nullptr;
    how[i] = names ? NamesReadOf(texts[i], read_lengths[i], format->chars) : NamesRead::kWhole;
    if (how[i] == NamesRead::kWhole) {
      if (texts[i].size() != static_cast<std::size_t>(format->chars)) return;
      continue;
    }
    cells[line_count - 1 - i] = format->chars == 64 ? ~0ULL : (1ULL << format->chars) - 1;
    names_off = true;
  }
  if (!names_off) return;
  const std::unique_ptr<PitchLine[]> lines(new (std::nothrow) PitchLine[kMostPitchLines]);
  if (!lines ||
      !ReadLinesByPitch(grey, width, height, boxes, line_count, format->chars, PitchWay::kFlat, lines.get(), cells))
    return;
  bool changed = false;
  for (int i = 0; i < line_count; ++i) {
    if (cells[line_count - 1 - i] == 0) continue;
    const std::string pitch = ChooseLineText(lines[static_cast<std::size_t>(line_count - 1 - i)], format->layout[i]);
    if (pitch.size() != static_cast<std::size_t>(format->chars) || LettersAfterNames(pitch, format->layout[i]))
      continue;
    if (!PitchMendsNames(pitch, texts[i], how[i])) continue;
    texts[i] = pitch;
    changed = true;
  }
  if (changed) TakeLines(slots, line_count, first_slot, texts, cleared_slots);
}
namespace {

// RereadSoftLetters for the letters of one group.
void RereadLettersOf(const char* letters, const uint8_t* grey, int width, int height, TravelDocSlots* slots,
                     const CodeLineBox* boxes, int line_count, int first_slot, int cleared_slots) {
  const CodeFormat* format = FormatOfLines(slots, line_count, first_slot);
  if (format == nullptr) return;
  std::string texts[kMostPitchLines];
  // The cells of such letters, per box (the boxes lie last line first).
  uint64_t cells[kMostPitchLines] = {};
  bool swollen = false;
  for (int i = 0; i < line_count; ++i) {
    texts[i] = slots->slot[first_slot + i].text;
    if (texts[i].size() != static_cast<std::size_t>(format->chars)) return;
    for (int k = 0; k < format->chars; ++k)
      if (SwollenAt(*format, i, texts[i], k, letters)) {
        cells[line_count - 1 - i] |= 1ULL << k;
        swollen = true;
      }
  }
  if (!swollen) return;
  const std::unique_ptr<PitchLine[]> lines(new (std::nothrow) PitchLine[kMostPitchLines]);
  if (!lines || !ReadLinesByPitch(grey, width, height, boxes, line_count, format->chars, PitchWay::kFlat, lines.get(), cells))
    return;
  bool changed = false;
  for (int i = 0; i < line_count; ++i) {
    const PitchLine& line = lines[static_cast<std::size_t>(line_count - 1 - i)];
    for (int k = 0; k < format->chars; ++k) {
      const auto at = static_cast<std::size_t>(k);
      if (!SwollenAt(*format, i, texts[i], k, letters)) continue;
      const char letter = UnswollenAt(line, k, texts[i][at]);
      if (letter == 0) continue;
      texts[i][at] = letter;
      changed = true;
    }
  }
  if (changed) TakeLines(slots, line_count, first_slot, texts, cleared_slots);
}

}  // namespace

void RereadSoftLetters(const uint8_t* grey, int width, int height, TravelDocSlots* slots, const CodeLineBox* boxes,
                       int line_count, int cleared_slots) {
  if (line_count != 2 && line_count != 3) return;
  const int first_slot = line_count == 3 ? kSlotCodeLine1Of3 : kSlotCodeLine1;
  // The permit's three lines ("C<" first) are laid out as no card's.
  const char* line1 = slots->slot[first_slot].text;
  if (line_count == 3 && line1[0] == 'C' && line1[1] == '<') return;
  for (const char* letters : kSwollenLetterGroups)
    RereadLettersOf(letters, grey, width, height, slots, boxes, line_count, first_slot, cleared_slots);
}

}  // namespace mirrit::travel
