/*
 * Builds fixed lists of drawing variants: training crosses six sizes, three thresholds and two
 * shifts into 36, while measurement takes one variant per size.
 */
#include "tools/model_generator/render_variants.h"

namespace mirrit::modelgen {
namespace {

constexpr int kTrainingSizes[] = {28, 32, 36, 41, 45, 50};
constexpr int kMeasurementSizes[] = {30, 34, 39, 43, 47};

}  // namespace

std::vector<Variant> TrainingVariants() {
  std::vector<Variant> variants;
  for (int size : kTrainingSizes)
    for (int threshold : {88, 136, 184})
      for (int shift : {0, 32}) variants.push_back({{size, 0, shift, shift}, threshold});
  return variants;
}

std::vector<Variant> MeasurementVariants() {
  std::vector<Variant> variants;
  int i = 0;
  for (int size : kMeasurementSizes) {
    const int shift = 16 + 32 * (i % 2);
    // Thresholds cycle through 112, 128 and 144, and the shifts alternate between (16, 32) and
    // (48, 0).
    variants.push_back({{size, 0, shift, 48 - shift}, 128 + 16 * (i % 3 - 1)});
    ++i;
  }
  return variants;
}

}  // namespace mirrit::modelgen
