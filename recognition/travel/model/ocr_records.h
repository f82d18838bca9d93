// Records of the travel-document character recogniser, shared by the line
// and field recognisers (which allocate and fill them) and the character
// decision code (which reads and rewrites them field by field).
//
// The field order and widths are binding for both sides; array sizes are
// limits of the design. Every 16-bit field is signed. Coordinates are
// 0-based column and row indexes inside the image a record belongs to, with
// inclusive bounds. Every field has one name; a word whose meaning changes
// with the phase of the recognition is an anonymous union with one named
// member per phase, and each phase reads and writes its own member only.
// The recogniser's and the decision code's names of two record types are
// both kept (MixedCellResult, FieldLineStats).
#pragma once

#include <cstddef>
#include <cstdint>

namespace mirrit::travel {

// ---------------------------------------------------------------------------
// Class numbers. One space serves the Latin and the mixed classifier:
//   0-6720     Chinese characters (ClassCodeTable order; below 6722 the order
//              of the ID-card engine's class table)
//   6721-8830  further hanzi classes of the mixed classifier
//   8831-9003  the 173 Latin classes (Latin class k is 8831 + k); inside a
//              LineResult and the Latin line code they are used as 0-172
//   9004-9009, 9169-9177, 9185, 9195  special classes of the field rules
//   negative   no class
inline constexpr int kLatinClassBase = 8831;
inline constexpr int kLatinClassCount = 173;
inline constexpr int kClassNumberCount = 9004;  // class numbers 0-9003
inline constexpr int kMixedRejectScore = 500;   // rejected mixed reading
inline constexpr int kLatinRejectScore = 100;   // rejected Latin reading

inline constexpr int kCandidateCount = 10;

// ---------------------------------------------------------------------------
// LabelImage: 16-bit pixels, rows one after another with a stride of exactly
// `width` elements; pixel (x, y) is pixels[y * width + x]; row 0 is the top
// row of the band or strip. Before segmentation a pixel is 0 (background) or
// 1 (ink); during segmentation ink pixels hold run lengths; afterwards the
// ink of cell i holds label i + 1. A pixel "holds a label in lo..hi" when
// lo + 1 <= value <= hi + 1. This is a view: the recogniser that copies the
// strip allocates the pixels and frees them when it returns.
struct LabelImage {
  int16_t* pixels;
  int width;
  int height;
};

// ---------------------------------------------------------------------------
// CharCell: one segmented cell (nine 16-bit fields). Arrays are ordered by
// each cell's leftmost ink column (then its top-most ink pixel in that
// column).
struct CharCell {
  int16_t left;
  int16_t right;
  int16_t top;
  int16_t bottom;
  int16_t width;   // right - left + 1
  int16_t height;  // bottom - top + 1
  // Blank columns between this cell and the previous one, written by the
  // decision loops; the entries after the last cell get 255 as sentinels.
  int16_t gap;
  // The cell's pre-pass character: in the line loop the character of its
  // best class (0 for none); in the field loop its character code (an ASCII
  // byte, or a GBK character with its lead byte in the low half).
  int16_t prepass_char;
  // The last word, by phase.
  union {
    int16_t keep;           // segmentation, before the pre-pass: 1 kept, 0 dropped
    int16_t best_score;     // line loop: the score of the best class
    int16_t prepass_class;  // field loop: the pre-pass class
  };
};
static_assert(sizeof(CharCell) == 18);

inline constexpr int16_t kGapSentinel = 255;
// Room of the cell arrays: the decision loops accept up to kMaxCells cells;
// line arrays carry kLineSentinelCells and field arrays kFieldSentinelCells
// extra entries after the last cell.
inline constexpr int kMaxCells = 4086;
inline constexpr int kLineSentinelCells = 3;
inline constexpr int kFieldSentinelCells = 5;
inline constexpr int kLineRecogniserCellRoom = 500;   // line recognisers
inline constexpr int kFieldRecogniserCellRoom = 800;  // field recogniser

// ---------------------------------------------------------------------------
// CharBox: a decided character's box in band coordinates.
struct CharBox {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
  int16_t width;   // right - left + 1
  int16_t height;  // bottom - top + 1
};
static_assert(sizeof(CharBox) == 12);

// ---------------------------------------------------------------------------
// CandidateList: ten classes best first, their scores (distances: lower is
// better), then four extra words used by the decision code. A rejected Latin
// reading has best score 100 and all classes 0; 500 marks a rejected mixed
// reading. In the pair and look-ahead lists of a LineResult, extra[2] holds
// the character and extra[3] the valid flag.
struct CandidateList {
  int16_t cls[kCandidateCount];
  int16_t score[kCandidateCount];
  int16_t extra[4];
};
static_assert(sizeof(CandidateList) == 48);

// ---------------------------------------------------------------------------
// Gap memo entry (window of HasBlankRowInUpperPart).
struct GapMemoEntry {
  int32_t left;
  int32_t right;
  int32_t top;
  int32_t bottom;
};
inline constexpr int kGapMemoEntries = 256;
static_assert(sizeof(GapMemoEntry) * kGapMemoEntries == 4096);

inline constexpr int kLineBoxRoom = 256;
inline constexpr int kLineTextRoom = 256;
inline constexpr int kCodeLineMaxChars = 44;  // a line keeps at most 44

// LineResult: the result of one Latin or code text line. The line
// recogniser zeroes the whole record, then sets band_top = 0, band_bottom =
// band height - 1, line_mode and caller_value, and points gap_memo at a
// buffer of 256 entries that it frees before it returns (the pointer is then
// stale). The 41 statistic words run from code_char_count to fixed_b.
struct LineResult {
  CharBox box[kLineBoxRoom];
  char text[kLineTextRoom];  // zero-terminated
  int32_t count;             // decided characters in box and text; at most 44 on return

  // Line statistics (41 words).
  int32_t code_char_count;
  int32_t largest_cell_width;
  int32_t typical_width;
  int32_t f_width;
  int32_t m_width;
  int32_t pair_merge_width;
  int32_t one_width;
  int32_t one_top;
  int32_t capital_width;
  int32_t capital_top;
  int32_t capital_bottom;
  int32_t digit_width;
  int32_t curved_digit_top;
  int32_t curved_digit_bottom;
  int32_t paren_width;
  int32_t paren_top;
  int32_t paren_bottom;
  int32_t fixed_a[11];  // words with fixed start values (0 or -1)
  int32_t band_top;     // 29th statistic
  int32_t band_bottom;  // 30th statistic
  int32_t cell_start;
  int32_t recut_flag;
  int32_t paren_seen;
  int32_t fixed_b[8];  // words with fixed start values (0 or -1)

  CandidateList current;    // candidates of the cell under way
  CandidateList pair;       // the 96-byte work area: pair ...
  CandidateList lookahead;  // ... and look-ahead candidates
  int32_t gap_memo_count;
  int32_t line_mode;     // 0 plain text, 1 and 2 code lines, 3 other
  int32_t caller_value;  // passed through by the region line recogniser
  GapMemoEntry* gap_memo;
};
static_assert(offsetof(LineResult, band_top) - offsetof(LineResult, code_char_count) == 28 * 4);
static_assert(offsetof(LineResult, current) - offsetof(LineResult, code_char_count) == 41 * 4);

// ---------------------------------------------------------------------------
// Piece set of a wide cell: up to 16 pieces with their readings.
struct PieceSet {
  int32_t left[16];
  int32_t right[16];
  int32_t ch[16];  // character of the piece's reading, 0 for none
  int32_t score[16];
  int32_t count;  // 0 = not computed for the current cell
};

// A remembered cut: a column, the character read left of it, its score
// (-1, -1, 500 at the start of each cell).
struct RememberedCut {
  int32_t column;
  int32_t ch;
  int32_t score;
};

struct ClassCache;

// LineWorkState: per-line work state. The line recogniser allocates one
// block of 4 bytes per band column (top_row is its first `width` bytes,
// bottom_gap the next `width`) and the ClassCache, and frees both when it
// returns. The decision code initialises the rest (888 bytes of decision
// state, quad_width to narrow_valid) and empties the cache.
struct LineWorkState {
  uint8_t* top_row;     // first ink row per column (band height when none)
  uint8_t* bottom_gap;  // background rows below the last ink per column
  uint8_t* block;       // the allocation holding both arrays

  int32_t quad_width, quad_top, quad_bottom;                       // cells i..i+3
  int32_t triple_width, triple_height, triple_top, triple_bottom;  // cells i..i+2
  int32_t pair_width, pair_height, pair_top, pair_bottom;          // cells i..i+1
  PieceSet gap_pieces;
  PieceSet bottom_gap_pieces;
  PieceSet top_gap_pieces;
  RememberedCut cut;
  int32_t unused_between_cuts;
  RememberedCut second_cut;
  int32_t narrow_first_ch, narrow_first_score;
  int32_t narrow_second_ch, narrow_second_score;
  int32_t narrow_cut;
  int32_t rule_words[3];  // further words individual rules use
  int32_t narrow_valid;
  ClassCache* cache;
};
static_assert(offsetof(LineWorkState, cache) - offsetof(LineWorkState, quad_width) >= 888);
static_assert(offsetof(LineWorkState, narrow_valid) + 4 - offsetof(LineWorkState, quad_width) == 888);

// ---------------------------------------------------------------------------
// ClassCache: 256 entries keyed by a tight box (left, right, top, bottom),
// holding the raw candidates of that box. Lookup is a linear search for an
// exact key among used entries; a store goes to the first free entry and
// stores nothing when all are used. One cache per line.
struct ClassCacheEntry {
  int32_t left;
  int32_t right;
  int32_t top;
  int32_t bottom;
  int16_t cls[kCandidateCount];
  int16_t score[kCandidateCount];
  int16_t used;
};
inline constexpr int kClassCacheEntries = 256;
struct ClassCache {
  ClassCacheEntry entry[kClassCacheEntries];
};

// ---------------------------------------------------------------------------
// FieldCell: one output entry of the field recogniser. The output array has
// room for kFieldCellRoom entries, allocated (not cleared) by its caller.
//   kind    kind byte set by the decision code
//   spare   a word no one reads
//   marks   0, or 2, 16, 32 and 4096 set by the field-line marks
//   extra   the entry's own score: the prior of the best hanzi class, or 100
//           for ASCII and fixed-class entries
struct FieldCell {
  uint8_t kind;
  uint8_t kind_pad;
  int16_t top;
  int16_t left;  // the field recogniser adds the strip's first column
  int16_t right;
  int16_t bottom;
  int16_t height;
  int16_t width;
  int16_t spare;
  int32_t marks;
  int16_t extra;
  int16_t cls[kCandidateCount];    // mixed classes, best first
  int16_t score[kCandidateCount];  // raw distances; 500 = empty candidate
};
static_assert(offsetof(FieldCell, marks) == 16);
static_assert(offsetof(FieldCell, cls) == 22);
inline constexpr int kFieldCellRoom = 256;

// ---------------------------------------------------------------------------
// SpanResult: a reading by the mixed classifier (the recogniser's name for
// the record: MixedCellResult).
//   norm_score  best raw score / 4 for a hanzi class, / 5 for an ASCII class;
//               500 = rejected
//   extra       prior of the best hanzi class (the hanzi classifier's
//               auxiliary value)
//   valid       1 once the cell was examined
struct SpanResult {
  int16_t norm_score;
  int16_t cls[kCandidateCount];
  int16_t raw_score[kCandidateCount];
  int16_t extra;
  int16_t valid;
};
static_assert(sizeof(SpanResult) == 46);
using MixedCellResult = SpanResult;

// FieldState: per-strip statistics of a field, seven words (the
// recogniser's name for the record: FieldLineStats). The field recogniser zeroes it before the decision.
struct FieldState {
  int32_t estimated_width;
  int32_t largest_width;
  int32_t mean_height;
  int32_t last_width;
  int32_t narrow_flag;
  int32_t wide_flag;
  int32_t reserved;
};
using FieldLineStats = FieldState;

// ---------------------------------------------------------------------------
// RegionBox: a located region or line box; `tag` is kept by the locator.
struct RegionBox {
  int16_t top;
  int16_t left;
  int16_t right;
  int16_t bottom;
  int16_t tag;
};

// RegionTextLines: the text lines found in one region. 64 equal slots: 62
// line slots, one never filled, one work slot. Only slot 0's line_count is
// used; it never exceeds 62. Rows count upwards from the lowest row of the
// region, as the engine image stores them. A Chinese character code is its
// GBK code; a Latin character is stored with the character in both bytes.
struct TextLineChar {
  int16_t left;
  int16_t right;
  int16_t top;
  int16_t bottom;
  int16_t width;
  int16_t height;
  int16_t score;
  int32_t marks;
  int16_t code[5];  // codes of the five best classes
  uint8_t kind;     // 'A' or 'D'
  uint8_t zero;
};

inline constexpr int kTextLineCharRoom = 255;
struct TextLineSlot {
  int16_t line_count;  // header; meaningful in slot 0 only
  int16_t left;
  int16_t right;
  int16_t top;
  int16_t bottom;
  int16_t reference_row;
  int16_t char_count;  // low 8 bits of the number of field cells
  int16_t line_width;
  int16_t line_height;
  TextLineChar ch[kTextLineCharRoom];
};

inline constexpr int kRegionLineSlots = 64;
inline constexpr int kRegionMaxLines = 62;
inline constexpr int kRegionWorkSlot = 63;
struct RegionTextLines {
  TextLineSlot slot[kRegionLineSlots];
};

}  // namespace mirrit::travel
