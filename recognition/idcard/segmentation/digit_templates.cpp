/*
 * Keeps a running mean vector for each digit and measures new vectors against it.
 * LearnDigitTemplate fills the means that the other two functions read, so a digit has no distance
 * until one sample has been learned.
 */
#include "recognition/shared/class_numbers.h"
#include "recognition/shared/vector_distance.h"
#include "recognition/idcard/segmentation/candidate_rules.h"

namespace mirrit::idcard {
using shared::GlyphVector;
using shared::kFirstDigitClass;
using shared::VectorDistance;

void LearnDigitTemplate(DigitTemplates& templates, int first, int last, int best_class, const GlyphVector& vector) {
  const int d = best_class - kFirstDigitClass;
  if (first != last || d < 0 || d > 9) return;
  const int n = templates.samples[static_cast<std::size_t>(d)];
  GlyphVector& mean = templates.means[static_cast<std::size_t>(d)];
  // Adding (n + 1) / 2 rounds to nearest: n = 2, mean 10 and value 12 give 33 / 3 = 11. With n = 0
  // the vector itself becomes the mean.
  for (std::size_t i = 0; i < mean.size(); ++i)
    mean[i] = static_cast<uint8_t>((n * mean[i] + vector[i] + (n + 1) / 2) / (n + 1));
  templates.samples[static_cast<std::size_t>(d)] = n + 1;
}

int DigitTemplateDistance(const DigitTemplates& templates, const GlyphVector& vector, int digit) {
  if (digit < 0 || digit > 9 || templates.samples[static_cast<std::size_t>(digit)] <= 0) return -1;
  return VectorDistance(vector.data(), templates.means[static_cast<std::size_t>(digit)].data(), vector.size());
}

int ChooseThreeOrEight(const DigitTemplates& templates, const GlyphVector& vector) {
  // Otherwise the -1 of an unlearned digit would pass for the smaller distance.
  if (templates.samples[3] <= 0 || templates.samples[8] <= 0) return -1;
  const int a = DigitTemplateDistance(templates, vector, 8);
  const int b = DigitTemplateDistance(templates, vector, 3);
  if (a < b && a < 8000) return 8;
  if (b < a && b < 8000) return 3;
  return -1;
}

}  // namespace mirrit::idcard
