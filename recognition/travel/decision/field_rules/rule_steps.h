// Small steps the field rules share: the cells around the current one, the
// readings of spans and boxes, accepting a span and cutting the current
// cell. Cell k below is cell index + k; the callers' preconditions keep
// k >= 0 inside the cells and their five copies, and reads before the
// current cell go through FieldCellAt.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "recognition/travel/decision/field_context.h"

namespace mirrit::travel {

inline const CharCell& CellK(const FieldContext& ctx, int k) { return ctx.cells[ctx.index + k]; }
inline int GapK(const FieldContext& ctx, int k) { return ctx.cells[ctx.index + k].gap; }
inline int CharK(const FieldContext& ctx, int k) { return ctx.cells[ctx.index + k].prepass_char; }
// True when cell index + k is one of the strip's cells (not a copy).
inline bool HasCellK(const FieldContext& ctx, int k) { return ctx.index + k >= 0 && ctx.index + k < ctx.count; }

inline bool AnyOf(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Classes 8831..9002: the Latin classes of the mixed classifier.
constexpr bool IsAsciiMixedClass(int cls) { return cls >= 8831 && cls <= 9002; }
// The character of an ASCII mixed class; 0 for any other class.
int MixedClassChar(int cls);
// Digit classes "0" and "2" to "9".
constexpr bool IsDigitClassNoOne(int cls) { return cls == 8846 || (cls >= 8848 && cls <= 8855); }
constexpr bool IsThinStrokeClass(int cls) { return cls == 8847 || cls == 8871 || cls == 8906 || cls == 8922; }
constexpr bool IsThinStrokeChar(int ch) { return ch == '1' || ch == 'I' || ch == 'l' || ch == '|'; }
constexpr bool IsDotChar(int ch) { return ch == '.' || ch == ','; }

// The reading of labels first..last in the box, a fresh result.
SpanResult ReadBox(FieldContext& ctx, int first, int last, int left, int top, int right, int bottom);
// Reads the cell index + k alone.
SpanResult ReadCellAlone(FieldContext& ctx, int k);
// Reads span index..index+k again even when it was read; null when the span
// was not prepared.
SpanRecord* ReadSpanAnew(FieldContext& ctx, int k);
// The span's reading when it was read for the current cell, else null.
const SpanResult* ReadingOf(const SpanRecord* span);

// The reading of labels index..index+k up to column n - 1 (from the left of
// the current cell, over the rows of span index..index+k), kept in the
// record of column n; null when the record cannot be had.
SpanRecord* ReadUpToColumn(FieldContext& ctx, int k, int n);

// Appends cells index..index+k as one field cell with `r` over the box of
// the seven- or eight-cell span; moves the index to the last cell; 1.
int AcceptWideSpan(FieldContext& ctx, int k, const SpanResult& r);

// Appends left..box_right over the current cell's rows with `q` and moves
// the current cell's left edge to x, its top and bottom to its label's rows
// there; the index goes back by one so that the rest is read again. 0 (and
// nothing done) when the cut would leave no column on either side.
int CutCurrentCellAt(FieldContext& ctx, int x, int box_right, const SpanResult& q);
// Moves the left edge of cell index + k to column c and recomputes its top,
// bottom, width and height from its label.
void TrimCellK(FieldContext& ctx, int k, int c);
// Moves the left edge of cell index + k to column c and recomputes its
// width only.
void MoveLeftEdgeK(FieldContext& ctx, int k, int c);

// Rows between the first and the last ink row of columns left..right over
// rows top..bottom (0 without ink).
int InkRowSpan(const FieldContext& ctx, int left, int top, int right, int bottom);

}  // namespace mirrit::travel
