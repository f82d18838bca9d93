// What a benchmark run of the travel engine (or of Tesseract beside it)
// counts, the processor time it is measured in, and how each measured set
// prints its figures.
#pragma once

#include <string>
#include <vector>

#include "common/testing/fingerprint.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/card_renderer/canvas.h"
#include "tools/travel_benchmark/thread_timing.h"

namespace mirrit::travelbench {

struct Figures {
  int documents = 0;
  int exact = 0;
  int lines = 0;  // code lines and their characters (engine runs only)
  int chars = 0;
  int exact_chars = 0;
  double seconds = 0;
  // Engine runs only: what was read and what the engine answered.
  bool engine = false;
  korvan::testing::Fingerprint inputs, answers;
  void AddDocument(const cardrender::EngineImage& image) {
    engine = true;
    inputs.Add(image.pixels.data(), image.pixels.size());
  }
  void AddAnswer(int result, const travel::TravelDocSlots& slots) {
    answers.Add(std::to_string(result)).Add(&slots, sizeof slots);
  }
  std::vector<double> times;  // per document, where kept
};

// The 95 % interval of a figure of the engine, and the run's fingerprints.
void PrintIntervalAndFingerprints(const char* what, const Figures& f, int k, int n);

// One line per measured set: cards, permits, Chinese pages, the styled sets
// (median time with the share's interval) and the preset code-line kinds.
void PrintCards(const char* what, const Figures& f);
void PrintPermits(const char* what, const Figures& f);
void PrintPages(const char* what, const Figures& f);
void PrintWithInterval(const char* what, const Figures& f);
void Print(const char* what, const Figures& f);

}  // namespace mirrit::travelbench
