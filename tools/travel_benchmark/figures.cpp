/*
 * Prints the totals gathered by the benchmark runs, one summary line per set. Each printer returns
 * at once when no document was counted, which keeps the per-document divisions away from zero.
 * Most then add an interval and fingerprints through a shared helper, which gets the counts that
 * the interval should rest on.
 */
#include "tools/travel_benchmark/figures.h"

#include <algorithm>
#include <cstdio>

#include "common/testing/wilson_interval.h"

namespace mirrit::travelbench {

// The 95 % interval of a figure of the engine, and the run's fingerprints.
void PrintIntervalAndFingerprints(const char* what, const Figures& f, int k, int n) {
  // Figures without the engine mark, which the Tesseract runs never set here, get no interval or
  // fingerprints.
  if (!f.engine) return;
  const korvan::testing::WilsonInterval w = korvan::testing::Wilson95(k, n);
  std::printf("  %d of %d, 95 %% interval [%.2f, %.2f] %%\n", k, n, 100.0 * w.lower, 100.0 * w.upper);
  f.inputs.Print(std::string(what) + " documents");
  f.answers.Print(std::string(what) + " answers");
}

// The interval rests on slots, not cards: 288 exact of 320 slots prints 90.0 % and passes 288 and
// 320 on.
void PrintCards(const char* what, const Figures& f) {
  if (f.documents == 0) return;
  std::printf("%-26s %4d cards: %7.2f ms per card, %5.1f %% of cards all exact, %5.1f %% of slots exact\n", what,
              f.documents, 1000.0 * f.seconds / f.documents, 100.0 * f.exact / f.documents,
              100.0 * f.exact_chars / f.lines);
  PrintIntervalAndFingerprints(what, f, f.exact_chars, f.lines);
}

void PrintPermits(const char* what, const Figures& f) {
  if (f.documents == 0) return;
  std::printf("%-26s %4d permits: %7.2f ms per permit, %5.1f %% of permits all exact, %5.1f %% of fields exact\n", what,
              f.documents, 1000.0 * f.seconds / f.documents, 100.0 * f.exact / f.documents,
              100.0 * f.exact_chars / f.lines);
  PrintIntervalAndFingerprints(what, f, f.exact_chars, f.lines);
}

// Divides by `lines`, so it suits runs that count fields there; the styled page run counts them in
// `chars` and leaves `lines` at zero.
void PrintPages(const char* what, const Figures& f) {
  if (f.documents == 0) return;
  std::printf("%-22s %4d pages: %7.2f ms per page, %5.1f %% of pages all exact, %5.1f %% of fields exact\n", what,
              f.documents, 1000.0 * f.seconds / f.documents, 100.0 * f.exact / f.documents,
              100.0 * f.exact_chars / f.lines);
  PrintIntervalAndFingerprints(what, f, f.exact_chars, f.lines);
}

// Takes the median of `times`, so a few slow documents hardly move it, and the run must have
// stored a time for each document.
void PrintWithInterval(const char* what, const Figures& f) {
  if (f.documents == 0) return;
  const korvan::testing::WilsonInterval w = korvan::testing::Wilson95(f.exact, f.documents);
  std::printf("%-30s %4d documents: median %7.2f ms per document (one thread), %5.1f %% exact (95 %% interval %.1f-%.1f %%)",
              what, f.documents, MedianMs(f.times), 100.0 * f.exact / f.documents, 100.0 * w.lower, 100.0 * w.upper);
  if (f.lines > 0) std::printf(", %.2f %% of code-line characters", 100.0 * f.exact_chars / f.chars);
  std::printf("\n");
}

void Print(const char* what, const Figures& f) {
  if (f.documents == 0) return;
  std::printf("%-22s %4d documents: %7.2f ms per document, %5.1f %% exact", what, f.documents,
              1000.0 * f.seconds / f.documents, 100.0 * f.exact / f.documents);
  // Runs that count whole documents only leave `lines` at zero, and this test then skips both
  // divisions.
  if (f.lines > 0) {
    std::printf(" (%.2f ms per code line, %.2f %% of code-line characters)", 1000.0 * f.seconds / f.lines,
                100.0 * f.exact_chars / f.chars);
  }
  std::printf("\n");
  PrintIntervalAndFingerprints(what, f, f.exact, f.documents);
}

}  // namespace mirrit::travelbench
