#include "tools/model_generator/idcard_model_part.h"

#include <map>

#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"
#include "recognition/idcard/classifier/classifier_class_lists.h"
#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/classifier/idcard_trained_sections.h"
#include "recognition/shared/file_bytes.h"
#include "tools/model_generator/glyph_sample.h"
#include "tools/model_generator/pair_dictionary_builder.h"
#include "tools/model_generator/place_names.h"
#include "tools/model_generator/projection_fit.h"
#include "tools/model_generator/prototype_fit.h"
#include "tools/model_generator/training_set.h"

namespace mirrit::modelgen {
namespace {

using idcard::kVectorSize;

constexpr int kWithinSamplesPerCharacter = 12;
constexpr char32_t kOpenBracket = U'(', kCloseBracket = U')';

// The characters to render: each distinct character of the classes once.
struct CharacterPlan {
  std::vector<CharacterSource> sources;
  std::map<char32_t, std::size_t> index_of;

  void Add(char32_t cp, std::vector<FontSpec> fonts) {
    if (cp == 0 || index_of.count(cp)) return;
    index_of[cp] = sources.size();
    sources.push_back({cp, std::move(fonts)});
  }
};

CharacterPlan PlanCharacters(int hanzi_limit) {
  CharacterPlan plan;
  const int hanzi = hanzi_limit > 0 ? std::min(hanzi_limit, idcard::kHanziClassCount) : idcard::kHanziClassCount;
  for (int c = 0; c < hanzi; ++c) plan.Add(CodepointOfClass(c), {HanziFont()});
  for (int c : idcard::ExtraHanziClassMap()) plan.Add(CodepointOfClass(c), {HanziFont()});
  for (int e = 0; e < idcard::kAlnumClassCount; ++e)
    plan.Add(CodepointOfClass(idcard::kFirstDigitClass + e), {HanziFont(), DigitFont()});
  plan.Add(kOpenBracket, {HanziFont(), DigitFont()});
  plan.Add(kCloseBracket, {HanziFont(), DigitFont()});
  return plan;
}

// Sample vectors of one character (projected as the engine projects),
// chosen by a filter on (font, variant).
template <typename Keep>
std::vector<Prototype> Vectors(const CharacterSamples& samples, const std::vector<Prototype>& projected, Keep keep) {
  std::vector<Prototype> vectors;
  for (std::size_t i = 0; i < projected.size(); ++i)
    if (keep(samples.font_of[i], samples.variant_of[i])) vectors.push_back(projected[i]);
  return vectors;
}

void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, const Prototype& p) {
  std::copy(p.begin(), p.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The prototype of an extra set entry: the n-th entry of a class draws from
// alternating fonts and, from the third on, from the larger sizes only.
Prototype ExtraPrototype(const CharacterSamples& samples, const std::vector<Prototype>& projected, int occurrence,
                         int font_count, int variant_count) {
  const int font = occurrence % font_count;
  const bool larger_half = (occurrence / font_count) % 2 == 1;
  auto vectors =
      Vectors(samples, projected, [&](int f, int v) { return f == font && (!larger_half || v >= variant_count / 2); });
  if (vectors.empty()) vectors = projected;
  return MeanPrototype(vectors);
}

}  // namespace

bool GenerateIdCardModel(const GeneratorOptions& options, ModelOutput& output, std::string* error) {
  const CharacterPlan plan = PlanCharacters(options.hanzi_limit);
  const std::vector<Variant> variants = TrainingVariants();
  ReportProgress(options, "idcard: rendering " + std::to_string(plan.sources.size()) + " characters in " +
                              std::to_string(variants.size()) + " variants");
  const std::vector<CharacterSamples> samples = RenderCharacters(plan.sources, variants, options.threads);
  if (samples.empty()) {
    *error = "a font cannot be opened";
    return false;
  }
  ReportProgress(options, "idcard: " + std::to_string(samples.size()) + " characters rendered");

  const ProjectionFitResult fit = FitProjection(samples, kWithinSamplesPerCharacter);
  ReportProgress(options, "idcard: projection fitted");
  std::vector<std::vector<Prototype>> projected;
  for (const CharacterSamples& s : samples) projected.push_back(ProjectAll(fit.weight_bytes, s.features));

  // Main and sub-prototypes of every class; unrendered classes stay blank.
  std::vector<std::uint8_t> dictionary(idcard::kIdcDictionarySize, 0);
  std::map<char32_t, std::pair<Prototype, std::vector<Prototype>>> hanzi_fits, alnum_fits;
  for (int c = 0; c < idcard::kHanziClassCount + idcard::kAlnumClassCount; ++c) {
    const char32_t cp = CodepointOfClass(c);
    const auto found = plan.index_of.find(cp);
    if (found == plan.index_of.end()) continue;
    const bool hanzi = idcard::IsHanziClass(c);
    auto& fits = hanzi ? hanzi_fits : alnum_fits;
    if (!fits.count(cp)) {
      const auto& vectors = projected[found->second];
      fits[cp] = {MeanPrototype(vectors),
                  SubPrototypes(vectors, hanzi ? idcard::kHanziSubPrototypeCount : idcard::kAlnumSubPrototypeCount)};
    }
    const auto& [mean, subs] = fits[cp];
    if (hanzi) {
      Put(dictionary, idcard::kHanziPrototypesOffset + c * kVectorSize, mean);
      for (int k = 0; k < idcard::kHanziSubPrototypeCount; ++k)
        Put(dictionary, idcard::kHanziSubPrototypesOffset + (c * idcard::kHanziSubPrototypeCount + k) * kVectorSize,
            subs[k]);
    } else {
      const int e = c - idcard::kFirstDigitClass;
      Put(dictionary, idcard::kAlnumPrototypesOffset + e * kVectorSize, mean);
      for (int k = 0; k < idcard::kAlnumSubPrototypeCount; ++k)
        Put(dictionary, idcard::kAlnumSubPrototypesOffset + (e * idcard::kAlnumSubPrototypeCount + k) * kVectorSize,
            subs[k]);
    }
  }

  auto extra_set = [&](const std::vector<int>& class_map) {
    std::vector<std::uint8_t> bytes;
    std::map<int, int> seen;
    for (int c : class_map) {
      const char32_t cp = CodepointOfClass(c);
      const std::size_t i = plan.index_of.at(cp);
      const int fonts = static_cast<int>(plan.sources[i].fonts.size());
      const Prototype p = ExtraPrototype(samples[i], projected[i], seen[c]++, fonts, static_cast<int>(variants.size()));
      bytes.insert(bytes.end(), p.begin(), p.end());
    }
    return bytes;
  };
  const std::vector<std::uint8_t> extra_hanzi = extra_set(idcard::ExtraHanziClassMap());
  const std::vector<std::uint8_t> extra_digits = extra_set(idcard::ExtraDigitClassMap());

  ReportProgress(options, "idcard: prototypes fitted");
  const PairDictionaryFiles pairs = BuildPairDictionary(kPlaceNames);

  const std::string& dir = output.folder;
  if (!WriteFileBytes(JoinPath(dir, idcard::kIdcDictionaryFileName), dictionary) ||
      !WriteFileBytes(JoinPath(dir, idcard::kPairListsFileName), pairs.lists) ||
      !WriteFileBytes(JoinPath(dir, idcard::kPairIndexFileName), pairs.index)) {
    *error = "cannot write to " + dir;
    return false;
  }
  ReportProgress(options, std::string("idcard: ") + idcard::kIdcDictionaryFileName + ", " + idcard::kPairListsFileName +
                              " and " + idcard::kPairIndexFileName + " written");
  output.trained.Add(idcard::kProjectionSectionTag, fit.weight_bytes);
  output.trained.Add(idcard::kExtraHanziSectionTag, extra_hanzi);
  output.trained.Add(idcard::kExtraDigitSectionTag, extra_digits);
  return true;
}

}  // namespace mirrit::modelgen
