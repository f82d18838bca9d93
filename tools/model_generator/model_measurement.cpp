/*
 * Draws a list of probes, each a class with a font and the classifier to test it with, in each
 * given variant and checks the classifier's first candidate. Probe and variant are folded into one
 * index, which worker threads claim from a shared counter; each result goes into the slot of its
 * index. Once the threads are done, a single pass turns the slots into totals, misses and a
 * median. The engine's model must be loaded beforehand, since nothing here loads it.
 */
#include "tools/model_generator/model_measurement.h"

#include <algorithm>
#include <atomic>

#include "common/text/gbk.h"
#include "recognition/idcard/classifier/alnum_classifier.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/classifier/class_prior_table.h"
#include "recognition/idcard/classifier/feature_projection.h"
#include "recognition/idcard/classifier/hanzi_classifier.h"
#include "tools/model_generator/glyph_sample.h"
#include "tools/model_generator/worker_threads.h"

namespace mirrit::modelgen {
using shared::ClassCodeTable;
using shared::ClassOfCode;
using shared::ClassText;
using shared::DigitClass;
using shared::kExtraHanziClass1;
using shared::kExtraHanziClass2;
using shared::kHanziClassCount;

namespace {

// The hanzi classifier always reports this class as 园 (3399).
constexpr int kAlwaysRenamed = 3799;

enum class Classifier { kFull, kHanzi, kAlnumMode0, kAlnumMode1 };

struct Probe {
  int cls;
  FontSpec font;
  Classifier classifier;
};

std::vector<Probe> Probes() {
  std::vector<Probe> probes;
  for (int c = 0; c < mirrit::shared::kHanziClassCount; ++c) {
    if (idcard::IsExcludedClass(c)) continue;
    // Several classes can carry the same code; only the one ClassOfCode maps that code back to is
    // kept, so a character is not counted twice.
    if (mirrit::shared::ClassOfCode(mirrit::shared::ClassCodeTable[c]) != c) continue;  // a further copy
    if (c == kAlwaysRenamed) continue;
    probes.push_back({c, HanziFont(), Classifier::kFull});
  }
  for (int c : {mirrit::shared::kExtraHanziClass1, mirrit::shared::kExtraHanziClass2})
    probes.push_back({c, HanziFont(), Classifier::kHanzi});
  // Adds 24 probes: twelve characters in each of two fonts.
  for (const FontSpec& font : {HanziFont(), DigitFont()}) {
    for (int d = 0; d < 10; ++d) probes.push_back({mirrit::shared::DigitClass(d), font, Classifier::kAlnumMode0});
    probes.push_back({mirrit::shared::ClassOfCode('C'), font, Classifier::kAlnumMode0});
    probes.push_back({mirrit::shared::ClassOfCode('X'), font, Classifier::kAlnumMode1});
  }
  return probes;
}

// The defaults describe a drawing that gave no sample, so a slot no worker fills is tallied as
// unsampled, not as a miss.
struct Outcome {
  bool sampled = false;
  bool correct = false;
  int best_score = 0;
  int best_class = -1;
};

Outcome Run(const Probe& probe, const Variant& variant, FontFace& face) {
  Outcome out;
  const auto bitmap = face.Render(CodepointOfClass(probe.cls), variant.style);
  if (!bitmap) return out;
  const auto sample = SampleBitmap(*bitmap, variant.threshold);
  if (!sample) return out;
  shared::GlyphVector vector;
  idcard::ProjectFeatures(sample->features, vector);
  const idcard::ClassifierContext context{.line_index = 2};
  int classes[10], scores[10];
  switch (probe.classifier) {
    case Classifier::kFull: idcard::ClassifyGlyphFull(vector, classes, scores, sample->box_width, context); break;
    case Classifier::kHanzi: idcard::ClassifyCardHanzi(vector, classes, scores, sample->box_width, context); break;
    case Classifier::kAlnumMode0:
    case Classifier::kAlnumMode1:
      idcard::ClassifyAlnumGlyph(vector, classes, scores, probe.classifier == Classifier::kAlnumMode1 ? 1 : 0,
                                 sample->box_width, context);
      break;
  }
  out.sampled = true;
  out.best_class = classes[0];
  out.best_score = scores[0];
  // Texts are compared, not class numbers, so another class with the same text counts as correct.
  out.correct = mirrit::shared::ClassText(classes[0]) == mirrit::shared::ClassText(probe.cls);
  return out;
}

}  // namespace

MeasurementResult MeasureLoadedModel(const std::vector<Variant>& variants, int threads) {
  const std::vector<Probe> probes = Probes();
  const std::size_t total = probes.size() * variants.size();
  // Sized before the threads start, so workers write to separate elements without a lock and
  // nothing reallocates under them.
  std::vector<Outcome> outcomes(total);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each worker opens its own faces, so none is shared between threads.
    std::unique_ptr<FontFace> hanzi = FontFace::Open(HanziFont().path, HanziFont().index);
    std::unique_ptr<FontFace> digits = FontFace::Open(DigitFont().path, DigitFont().index);
    if (!hanzi || !digits) return;
    for (std::size_t i = next++; i < total; i = next++) {
      // With 3 variants, index 7 is probe 2 in variant 1. An empty variant list makes total 0, so
      // this division is never reached.
      const Probe& p = probes[i / variants.size()];
      FontFace& face = p.font.path == HanziFont().path ? *hanzi : *digits;
      outcomes[i] = Run(p, variants[i % variants.size()], face);
    }
  };
  RunOnThreads(threads, work);

  MeasurementResult result;
  std::vector<int> best_scores;
  // Walking in index order keeps the misses in probe order, whichever thread measured them.
  for (std::size_t i = 0; i < total; ++i) {
    const Outcome& o = outcomes[i];
    if (!o.sampled) {
      ++result.unsampled;
      continue;
    }
    ++result.glyphs;
    best_scores.push_back(o.best_score);
    if (o.correct) {
      ++result.correct;
    } else if (result.misses.size() < 40) {
      const int want = probes[i / variants.size()].cls;
      result.misses.push_back(korvan::text::GbkToUtf8Lossy(mirrit::shared::ClassText(want)) + ">" +
                              korvan::text::GbkToUtf8Lossy(mirrit::shared::ClassText(o.best_class)));
    }
  }
  if (!best_scores.empty()) {
    // Wrong answers count here too. An even count takes the upper middle score: 10, 20, 30, 40
    // gives 30.
    std::nth_element(best_scores.begin(), best_scores.begin() + best_scores.size() / 2, best_scores.end());
    result.median_best_score = best_scores[best_scores.size() / 2];
  }
  return result;
}

}  // namespace mirrit::modelgen
