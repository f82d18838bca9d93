#include "tools/model_generator/idcard_model_part.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "recognition/idcard/classifier/classifier_class_lists.h"
#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/classifier/idcard_trained_sections.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"
#include "recognition/shared/file_bytes.h"
#include "tools/model_generator/card_print.h"
#include "tools/model_generator/glyph_sample.h"
#include "tools/model_generator/needed_prints.h"
#include "tools/model_generator/pair_dictionary_builder.h"
#include "tools/model_generator/place_list_builder.h"
#include "tools/model_generator/place_names.h"
#include "tools/model_generator/projection_fit.h"
#include "tools/model_generator/prototype_fit.h"
#include "tools/model_generator/prototype_search.h"
#include "tools/model_generator/training_set.h"
#include "tools/model_generator/worker_threads.h"

namespace mirrit::modelgen {
using shared::IsHanziClass;
using shared::JoinPath;
using shared::kAlnumClassCount;
using shared::kFirstDigitClass;
using shared::kHanziClassCount;
using shared::kVectorSize;
using shared::WriteFileBytes;

namespace {

using mirrit::shared::kVectorSize;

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
  const int hanzi =
      hanzi_limit > 0 ? std::min(hanzi_limit, mirrit::shared::kHanziClassCount) : mirrit::shared::kHanziClassCount;
  for (int c = 0; c < hanzi; ++c) plan.Add(CodepointOfClass(c), {HanziFont()});
  for (int c : idcard::ExtraHanziClassMap()) plan.Add(CodepointOfClass(c), {HanziFont()});
  for (int e = 0; e < mirrit::shared::kAlnumClassCount; ++e)
    plan.Add(CodepointOfClass(mirrit::shared::kFirstDigitClass + e), {HanziFont(), DigitFont()});
  plan.Add(kOpenBracket, {HanziFont(), DigitFont()});
  plan.Add(kCloseBracket, {HanziFont(), DigitFont()});
  return plan;
}

// The hanzi of the plan (what the cards print with the hanzi font), blank
// sources in place of the others so that indexes stay aligned.
std::vector<CharacterSource> HanziSources(const CharacterPlan& plan) {
  std::vector<CharacterSource> sources = plan.sources;
  for (CharacterSource& s : sources)
    if (s.codepoint < 0x80) s.fonts.clear();
  return sources;
}

// The digits and letters of the plan, blank sources in place of the hanzi.
std::vector<CharacterSource> AlnumSources(const CharacterPlan& plan) {
  std::vector<CharacterSource> sources = plan.sources;
  for (CharacterSource& s : sources)
    if (s.codepoint >= 0x80) s.fonts.clear();
  return sources;
}

// Adds each character's printed samples after its drawn ones; their
// variant numbers follow the drawing variants.
void AppendPrints(std::vector<CharacterSamples>& samples, const std::vector<CharacterSamples>& printed,
                  int variant_count) {
  for (std::size_t i = 0; i < samples.size() && i < printed.size(); ++i) {
    const CharacterSamples& p = printed[i];
    CharacterSamples& s = samples[i];
    s.features.insert(s.features.end(), p.features.begin(), p.features.end());
    s.widths.insert(s.widths.end(), p.widths.begin(), p.widths.end());
    s.font_of.insert(s.font_of.end(), p.font_of.begin(), p.font_of.end());
    for (int v : p.variant_of) s.variant_of.push_back(variant_count + v);
  }
}

// The hanzi classifier's narrowing passes keep whole 512-wide distance
// buckets, capped at bucket 127: a glyph whose 100th-nearest class lies in
// the capped bucket carries every class of it through the passes (bold or
// blurred print lies far from most classes), and the last pass then picks
// the hundred nearest among them all. SpreadFactor is the gain
// factor (at most 1) that brings the 100th-nearest class mean of all but
// one in a thousand training drawings of a sample of the hanzi below
// bucket 105, leaving room for prints farther out than any drawn here.
constexpr int kSpreadProbeStep = 23;  // every 23rd character is probed
constexpr int kSpreadRank = 100;
constexpr double kSpreadQuantile = 0.999;
constexpr double kSpreadCap = 105.0 * 512;

double SpreadFactor(const CharacterPlan& plan, const std::vector<std::vector<Prototype>>& projected, int threads) {
  std::vector<Prototype> means;
  for (std::size_t i = 0; i < plan.sources.size(); ++i)
    if (plan.sources[i].codepoint >= 0x80) means.push_back(MeanPrototype(projected[i]));
  std::vector<const Prototype*> probes;
  for (std::size_t i = 0; i < plan.sources.size(); i += kSpreadProbeStep)
    if (plan.sources[i].codepoint >= 0x80)
      for (const Prototype& v : projected[i]) probes.push_back(&v);
  if (probes.empty()) return 1.0;
  std::vector<int> nth(probes.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < probes.size(); i = next++)
      nth[i] = NthNearestDistance(*probes[i], means, kSpreadRank);
  };
  RunOnThreads(threads, work);
  const auto at = static_cast<std::size_t>(kSpreadQuantile * static_cast<double>(nth.size() - 1));
  std::nth_element(nth.begin(), nth.begin() + static_cast<std::ptrdiff_t>(at), nth.end());
  return nth[at] > kSpreadCap ? std::sqrt(kSpreadCap / nth[at]) : 1.0;
}

// Which characters of the plan are hanzi (digits and letters print in
// another font and are not searched for needed prints).
std::vector<bool> HanziOfPlan(const CharacterPlan& plan) {
  std::vector<bool> hanzi;
  for (const CharacterSource& s : plan.sources) hanzi.push_back(s.codepoint >= 0x80);
  return hanzi;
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
  auto vectors = Vectors(samples, projected, [&](int f, int v) {
    return f == font && v < variant_count && (!larger_half || v >= variant_count / 2);
  });
  if (vectors.empty()) vectors = projected;
  return MeanPrototype(vectors);
}

// The serif prototypes of every hanzi class: per serif face, the mean of
// the class's prints in that face (`prints` in the order of the samples'
// variants); zero where the face has none.
std::vector<std::uint8_t> SerifPrototypes(const CharacterPlan& plan, const std::vector<CharacterSamples>& serif,
                                          const std::vector<std::vector<Prototype>>& projected,
                                          const std::vector<int>& faces, const std::vector<CardPrint>& prints) {
  std::vector<std::uint8_t> bytes(idcard::kSerifHanziPrototypesSize, 0);
  for (int c = 0; c < kHanziClassCount; ++c) {
    const auto found = plan.index_of.find(CodepointOfClass(c));
    if (found == plan.index_of.end() || found->second >= serif.size()) continue;
    const CharacterSamples& s = serif[found->second];
    const std::vector<Prototype>& vectors = projected[found->second];
    for (std::size_t f = 0; f < faces.size() && f < static_cast<std::size_t>(idcard::kSerifPrototypeCount); ++f) {
      std::vector<Prototype> of_face;
      for (std::size_t k = 0; k < vectors.size() && k < s.variant_of.size(); ++k)
        if (prints[static_cast<std::size_t>(s.variant_of[k])].face == faces[f]) of_face.push_back(vectors[k]);
      if (of_face.empty()) continue;
      const Prototype mean = MeanPrototype(of_face);
      const std::size_t at = (static_cast<std::size_t>(c) * idcard::kSerifPrototypeCount + f) * kVectorSize;
      std::copy(mean.begin(), mean.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  return bytes;
}

}  // namespace

bool GenerateIdCardModel(const GeneratorOptions& options, ModelOutput& output, std::string* error) {
  // The place list first: a missing source is told before the long work.
  idcard::PlaceListInput places;
  if (!ReadPlaceSource(options.place_source.empty() ? kDefaultPlaceSource : options.place_source, &places, error))
    return false;
  const std::vector<std::uint8_t> place_list = idcard::WritePlaceList(places);
  places = {};
  if (place_list.empty()) {
    *error = "the administrative divisions make no valid place list";
    return false;
  }
  const CharacterPlan plan = PlanCharacters(options.hanzi_limit);
  const std::vector<Variant> variants = TrainingVariants();
  ReportProgress(options, "idcard: rendering " + std::to_string(plan.sources.size()) + " characters in " +
                              std::to_string(variants.size()) + " variants");
  std::vector<CharacterSamples> samples = RenderCharacters(plan.sources, variants, options.threads);
  // Characters as the cards print them, whole, gapped and in a serif face.
  // The gapped ones are a flaw, not a shape, and the serif hanzi another
  // design: the projection is fitted without them, and a hanzi takes them
  // into its prototypes only when its other drawings do not read them
  // clearly (NeededPrints, GiveSerifPrints).
  std::vector<CardPrint> whole_prints, gapped_prints, serif_prints;
  for (const CardPrint& p : CardPrintTrainingVariants())
    (p.serif ? serif_prints : p.gap ? gapped_prints : whole_prints).push_back(p);
  const std::vector<CharacterSamples> whole = RenderCardPrints(HanziSources(plan), whole_prints, options.threads);
  const std::vector<CharacterSamples> gapped = RenderCardPrints(HanziSources(plan), gapped_prints, options.threads);
  // The digits and letters train on the first serif face's prints only:
  // trained on Noto Serif CJK Regular's as well, a held-out back lost its
  // validity end.
  const std::vector<int> serif_faces = SerifFaces(serif_prints);
  const int first_serif_face = serif_faces.empty() ? -1 : serif_faces.front();
  std::vector<CardPrint> first_serif;
  for (const CardPrint& p : serif_prints)
    if (p.face == first_serif_face) first_serif.push_back(p);
  const std::vector<CharacterSamples> digits = RenderCardPrints(AlnumSources(plan), first_serif, options.threads);
  const std::vector<CharacterSamples> serif = RenderCardPrints(HanziSources(plan), serif_prints, options.threads);
  if (samples.empty() || whole.empty() || gapped.empty() || digits.empty() || serif.empty()) {
    *error = "a font cannot be opened";
    return false;
  }
  AppendPrints(samples, whole, static_cast<int>(variants.size()));
  ReportProgress(options, "idcard: " + std::to_string(samples.size()) + " characters rendered and printed");

  const ProjectionFitResult fit = FitProjection(samples, kWithinSamplesPerCharacter);
  // The serif digit prints join the digits' prototypes only: fitted into
  // the projection they moved every hanzi's (held-out cards lost).
  AppendPrints(samples, digits, static_cast<int>(variants.size() + whole_prints.size()));
  std::vector<std::vector<Prototype>> projected;
  for (const CharacterSamples& s : samples) projected.push_back(ProjectAll(fit.weight_bytes, s.features));
  const double spread = SpreadFactor(plan, projected, options.threads);
  const std::vector<std::uint8_t> weights = spread < 1.0 ? ScaledWeights(fit.weight_bytes, spread) : fit.weight_bytes;
  if (spread < 1.0) {
    projected.clear();
    for (const CharacterSamples& s : samples) projected.push_back(ProjectAll(weights, s.features));
  }
  std::vector<std::vector<Prototype>> projected_gapped;
  for (const CharacterSamples& s : gapped) projected_gapped.push_back(ProjectAll(weights, s.features));
  char spread_text[16];
  std::snprintf(spread_text, sizeof spread_text, "%.3f", spread);
  ReportProgress(options, std::string("idcard: projection fitted, gain factor ") + spread_text);

  // Main and sub-prototypes of every character from its drawings and whole
  // prints; a hanzi is fitted again with the gapped prints it does not read
  // clearly.
  std::vector<CharacterFit> fits(plan.sources.size());
  for (std::size_t i = 0; i < plan.sources.size(); ++i) {
    const bool hanzi = plan.sources[i].codepoint >= 0x80;
    fits[i] = {MeanPrototype(projected[i]),
               SubPrototypes(projected[i], hanzi ? idcard::kHanziSubPrototypeCount : idcard::kAlnumSubPrototypeCount)};
  }
  const std::vector<bool> hanzi = HanziOfPlan(plan);
  const std::vector<std::vector<Prototype>> needed = NeededPrints(hanzi, fits, projected_gapped, options.threads);
  std::vector<std::vector<Prototype>> trained = projected;
  int refitted = 0;
  for (std::size_t i = 0; i < plan.sources.size(); ++i) {
    if (needed[i].empty()) continue;
    trained[i].insert(trained[i].end(), needed[i].begin(), needed[i].end());
    fits[i] = {MeanPrototype(trained[i]), SubPrototypes(trained[i], idcard::kHanziSubPrototypeCount)};
    ++refitted;
  }
  ReportProgress(options, "idcard: " + std::to_string(refitted) + " characters take their gapped prints");

  // The serif hanzi prints, projected by the projection fitted without them.
  std::vector<std::vector<Prototype>> projected_serif;
  for (const CharacterSamples& s : serif) projected_serif.push_back(ProjectAll(weights, s.features));
  // Only the first serif face's prints trade for a sub-prototype (the
  // other face's as well read a held-out back's 唐山 as 西宁); every serif
  // face has prototypes of its own beside the sub-prototypes
  // (SerifPrototypes), which leave the sans prototypes as they are.
  std::vector<std::vector<Prototype>> first_face(projected_serif.size());
  for (std::size_t i = 0; i < projected_serif.size(); ++i)
    for (std::size_t k = 0; k < projected_serif[i].size() && k < serif[i].variant_of.size(); ++k)
      if (serif_prints[static_cast<std::size_t>(serif[i].variant_of[k])].face == first_serif_face)
        first_face[i].push_back(projected_serif[i][k]);
  const int serifed = GiveSerifPrints(hanzi, trained, first_face, options.threads, fits);
  ReportProgress(options, "idcard: " + std::to_string(serifed) + " hanzi take their serif prints");
  const std::vector<std::uint8_t> serif_prototypes =
      SerifPrototypes(plan, serif, projected_serif, serif_faces, serif_prints);

  // Unrendered classes stay blank.
  std::vector<std::uint8_t> dictionary(idcard::kIdcDictionarySize, 0);
  for (int c = 0; c < mirrit::shared::kHanziClassCount + mirrit::shared::kAlnumClassCount; ++c) {
    const auto found = plan.index_of.find(CodepointOfClass(c));
    if (found == plan.index_of.end()) continue;
    const CharacterFit& f = fits[found->second];
    if (mirrit::shared::IsHanziClass(c)) {
      Put(dictionary, idcard::kHanziPrototypesOffset + c * kVectorSize, f.mean);
      for (int k = 0; k < idcard::kHanziSubPrototypeCount; ++k)
        Put(dictionary, idcard::kHanziSubPrototypesOffset + (c * idcard::kHanziSubPrototypeCount + k) * kVectorSize,
            f.subs[k]);
    } else {
      const int e = c - mirrit::shared::kFirstDigitClass;
      Put(dictionary, idcard::kAlnumPrototypesOffset + e * kVectorSize, f.mean);
      for (int k = 0; k < idcard::kAlnumSubPrototypeCount; ++k)
        Put(dictionary, idcard::kAlnumSubPrototypesOffset + (e * idcard::kAlnumSubPrototypeCount + k) * kVectorSize,
            f.subs[k]);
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
      !WriteFileBytes(JoinPath(dir, idcard::kPairIndexFileName), pairs.index) ||
      !WriteFileBytes(JoinPath(dir, idcard::kPlaceListFileName), place_list)) {
    *error = "cannot write to " + dir;
    return false;
  }
  ReportProgress(options, std::string("idcard: ") + idcard::kIdcDictionaryFileName + ", " + idcard::kPairListsFileName +
                              ", " + idcard::kPairIndexFileName + " and " + idcard::kPlaceListFileName + " written");
  output.trained.Add(idcard::kProjectionSectionTag, weights);
  output.trained.Add(idcard::kExtraHanziSectionTag, extra_hanzi);
  output.trained.Add(idcard::kExtraDigitSectionTag, extra_digits);
  output.trained.Add(idcard::kSerifHanziSectionTag, serif_prototypes);
  return true;
}

}  // namespace mirrit::modelgen
