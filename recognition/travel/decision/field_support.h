// Routines the field loop and its rules share: span records, the three ways
// of appending a field cell, cell and column measures, window tests on the
// strip and the class predicates. Windows are inclusive; columns outside
// the strip have no value and are skipped, pixels outside it are
// background.
#pragma once

#include "recognition/travel/decision/field_context.h"

namespace mirrit::travel {

// Gives the slot of column x a span record unless it owns one; -1 when the
// record cannot be allocated (or x lies outside the strip), else 0.
int EnsureSpanRecord(FieldContext& ctx, int x);
// Frees the records of the previous cell and prepares the spans i..i+k,
// k = 0..4, of the current cell i, with the narrow and wide flags of the
// FieldState; -1 on a failed allocation.
int PrepareSpanRecords(FieldContext& ctx);
// Frees every record the slots own.
void ReleaseSpanRecords(FieldContext& ctx);

// Appends cells first..last over the box as one field cell with `result`,
// joins it to the previous field cell, or drops it. `result` is not changed.
void StoreSpanCell(FieldContext& ctx, int first, int last, int left, int top, int right, int bottom,
                   const SpanResult& result);
// Appends span i..i+k (i the current index) over its box with `result`
// through StoreSpanCell and moves the index to its last cell; answers 1.
int AppendSpan(FieldContext& ctx, int k, const SpanResult& result);
// Appends cell i as the pre-pass read it (its pre-pass class, tag 0);
// answers 1.
int KeepPrePassMark(FieldContext& ctx);

// Appends the box with the result's classes and raw scores, unless it is
// tiny, rejected or an over-wide symbol.
void StoreSpanResult(FieldContext& ctx, int left, int top, int right, int bottom, const SpanResult& result);
// Appends the box as class `cls` (score 50) with nine empty candidates.
void StoreFixedClassCell(FieldContext& ctx, int cls, int left, int top, int right, int bottom, int tag);

int MinTopOfCells(const FieldContext& ctx, int first, int last);
int MaxBottomOfCells(const FieldContext& ctx, int first, int last);

// Per column: background rows above the first ink at or below first_row,
// and below the last ink at or above last_row.
void FillFieldColumnGaps(FieldContext& ctx, int first_row, int last_row);
int FirstTopGapRiseFall(const FieldContext& ctx, int c, int e);
int FirstDeepestTopGapIndex(const FieldContext& ctx, int from, int n);
int DeepestTopGapColumnInside(const FieldContext& ctx, int s, int e);
int DeepestGapColumnInside(const FieldContext& ctx, int a, int b);
// A better cut than column a inside the run s..e, by the gap sums.
int RefineFieldSplitColumn(const FieldContext& ctx, int s, int e, int a);

// Background pixels of the window that close a small hole.
int CountEnclosedHoles(const FieldContext& ctx, int left, int top, int right, int bottom);
int HasBlankRow(const FieldContext& ctx, int left, int top, int right, int bottom);
int HasBlankRowAfterInkInUpperPart(const FieldContext& ctx, int left, int top, int right, int bottom);

// Class predicates; the score of IsUnlistedClassA is a normalised score.
int IsUnlistedClassA(int cls, int score);
int IsUnlistedClassB(int cls);
int IsUnlistedClassC(int cls);

}  // namespace mirrit::travel
