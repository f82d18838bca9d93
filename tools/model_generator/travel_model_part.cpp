/*
 * Builds the travel model from rendered characters and writes its data files and trained sections.
 * GenerateTravelModel renders Latin and hanzi drawings, fits one projection over the clean ones,
 * projects the drawings into 64-byte vectors and derives the prototype tables from those. It then
 * loads the model into the engine's shared tables, measures it there, derives the score scale from
 * the result and clears the tables again. Files are written before the trained sections are added
 * to the output, and a failure at any step returns false with *error set.
 */
#include "tools/model_generator/travel_model_part.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "recognition/shared/class_code_table.h"
#include "recognition/idcard/classifier/idcard_trained_sections.h"
#include "recognition/shared/vector_distance.h"
#include "recognition/shared/file_bytes.h"
#include "recognition/travel/model/data_file_loaders.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_trained_sections.h"
#include "recognition/travel/ocr/hanzi_classifier.h"
#include "recognition/travel/ocr/latin_class_codes.h"
#include "recognition/travel/ocr/latin_glyph.h"
#include "tools/model_generator/place_names.h"
#include "tools/model_generator/projection_fit.h"
#include "tools/model_generator/prototype_fit.h"
#include "tools/model_generator/travel_class_priors.h"
#include "tools/model_generator/travel_glyph_sample.h"
#include "tools/model_generator/travel_hanzi_measurement.h"
#include "tools/model_generator/travel_hanzi_tables.h"
#include "tools/model_generator/travel_latin_measurement.h"
#include "tools/model_generator/travel_latin_sources.h"
#include "tools/model_generator/travel_latin_subs.h"

namespace mirrit::modelgen {
using shared::ClassCodeTable;
using shared::JoinPath;
using shared::VectorDistance;
using shared::WriteFileBytes;

namespace {

using Bytes = std::vector<std::uint8_t>;
using LatinWeights = std::vector<std::array<std::int8_t, travel::kLatinFeatures>>;

constexpr int kWithinSamplesPerCharacter = 8;
// Sub-prototypes of a code-line class drawn from its degraded prints.
constexpr int kDegradedSubs = 4;
// The position is the slot in the extra table. Classes 45 and 56 are named twice, and their second
// slot takes the second farthest drawing instead of the farthest.
constexpr int kExtraClasses[travel::kExtraLatinCount] = {18, 44, 19, 54, 45, 22, 56, 56, 15, 45};
// SymbolPrototypes: the Latin class of each entry, or -1 for the special
// classes whose shape nothing draws.
constexpr int kSymbolLatinClasses[travel::kSymbolPrototypeCount] = {44, -1, 164, -1, 72, 87, 74, 67,
                                                                   51, -1, 79, -1, -1, 97, 96, -1};
// A special symbol must stay this many times farther from every drawing
// than the farthest drawing from its own class's nearest sub-prototype.
constexpr int kSymbolDistanceFactor = 4;
// A fixed seed makes the generator yield the same key bytes on each run, so the same input gives
// the same legindex.dat.
constexpr std::uint32_t kLegKeySeed = 0x7e6a91u;
// The best score a right reading reaches in 999 of 1,000 code-line glyphs
// is put at 250 in the rules' units: "q = score / 5" then stays at 50, under
// the reader's acceptance bound of 62.
constexpr double kScoreAnchor = 250.0;

// The fitted projection as the travel engine's signed 8-bit weights (sums
// shifted right by 6): the 16-bit weights (shift 13) divided by 128, all
// shrunk together when one would not fit a byte.
LatinWeights TravelWeights(const Bytes& idcard_weights) {
  // The 16-bit weights come as two planes, with the low bytes in the first half and the high bytes
  // in the second, so one weight is assembled from bytes i and plane + i.
  const std::size_t plane = idcard::kProjectionWeightsSize / 2;
  double largest = 0;
  std::vector<double> real(plane);
  for (std::size_t i = 0; i < plane; ++i) {
    // Stored weights are offset by 32768. A low byte of 0x00 with a high byte of 0x81 is 33024,
    // which becomes 256 and then 2.0 after the division.
    real[i] = ((idcard_weights[i] | idcard_weights[plane + i] << 8) - 32768) / 128.0;
    largest = std::max(largest, std::abs(real[i]));
  }
  // One factor for the whole matrix keeps the weights in proportion to each other. If the largest
  // magnitude is 254, the factor is 0.5 and a weight of 100 becomes 50; no rounded value can then
  // leave -127..127.
  const double shrink = largest > 127 ? 127 / largest : 1.0;
  LatinWeights w(travel::kLatinVectorSize);
  for (int k = 0; k < travel::kLatinVectorSize; ++k)
    for (int m = 0; m < travel::kLatinFeatures; ++m)
      w[k][m] = static_cast<std::int8_t>(std::lround(real[k * travel::kLatinFeatures + m] * shrink));
  return w;
}

// Output i belongs to input i, which lets callers match vectors to drawings by index; an empty
// list gives an empty result.
std::vector<Prototype> Project(const LatinWeights& w, const std::vector<shared::FeatureBlock>& features) {
  std::int8_t rows[travel::kLatinVectorSize][travel::kLatinFeatures];
  for (int k = 0; k < travel::kLatinVectorSize; ++k) std::memcpy(rows[k], w[k].data(), travel::kLatinFeatures);
  std::vector<Prototype> out(features.size());
  for (std::size_t i = 0; i < features.size(); ++i)
    travel::ProjectLatinFeatures(features[i].data(), rows, out[i].data());
  return out;
}

int Distance(const Prototype& a, const Prototype& b) { return mirrit::shared::VectorDistance(a.data(), b.data(), 64); }

void Append(Bytes& bytes, const Prototype& p) { bytes.insert(bytes.end(), p.begin(), p.end()); }

void AppendLe16(Bytes& bytes, std::uint16_t v) {
  bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Lowest byte first: 0x01020304 is appended as 04 03 02 01.
void AppendLe32(Bytes& bytes, std::uint32_t v) {
  for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<std::uint8_t>(v >> s));
}

// The class code of every class number: GBK codes of the Chinese classes the
// class table knows, the Latin codes, 0 for the rest.
std::vector<std::uint16_t> ClassCodes() {
  std::vector<std::uint16_t> codes(travel::kClassNumberCount, 0);
  // The loop stops at the Latin base even if the code table is longer, so hanzi codes cannot run
  // into the Latin block filled below. A table code of 0xFF or less is left as 0.
  for (int c = 0; c < travel::kLatinClassBase && c < static_cast<int>(mirrit::shared::ClassCodeTable.size()); ++c)
    if (mirrit::shared::ClassCodeTable[c] > 0xFF) codes[c] = mirrit::shared::ClassCodeTable[c];
  for (int c = 0; c < travel::kLatinClassCount; ++c)
    codes[travel::kLatinClassBase + c] = static_cast<std::uint16_t>(travel::LatinClassCode(c));
  return codes;
}

struct TravelModel {
  // One row of feature weights for each component of the projected vector.
  LatinWeights weights;
  Bytes latin;       // 173 prototypes
  Bytes latin_subs;  // 16 per class
  Bytes extra;       // 10 second shapes
  HanziTables hanzi;
  Bytes symbols;  // SymbolPrototypes
  // Index of each hanzi class's first sub-prototype, counted in vectors.
  std::vector<std::uint32_t> hanzi_start;
};

// Second shapes of the Latin symbol classes; vectors far from every
// drawing for the special classes. False when a special vector comes near
// a drawing.
bool FillSymbols(TravelModel& model, const std::vector<std::vector<Prototype>>& latin,
                 const std::vector<Prototype>& latin_means, const std::vector<std::vector<Prototype>>& hanzi) {
  model.symbols.assign(travel::kSymbolPrototypesSize, 0);
  // The largest distance between any drawing, Latin or hanzi, and the mean of its own class. It
  // sets the yardstick for how far away the special vectors must stay, so it has to cover both
  // sets before the loop over the symbols starts.
  int own_farthest = 0;
  for (std::size_t c = 0; c < latin.size(); ++c)
    for (const Prototype& p : latin[c]) own_farthest = std::max(own_farthest, Distance(p, latin_means[c]));
  for (const auto& drawings : hanzi) {
    const Prototype mean = MeanPrototype(drawings);
    for (const Prototype& p : drawings) own_farthest = std::max(own_farthest, Distance(p, mean));
  }
  int pattern = 0;
  for (int k = 0; k < travel::kSymbolPrototypeCount; ++k) {
    Prototype v{};
    const int c = kSymbolLatinClasses[k];
    if (c >= 0) {
      // Picks the drawing farthest from the class mean, the one the main prototype represents
      // worst; a tie keeps the earlier drawing.
      std::size_t farthest = 0;
      for (std::size_t i = 0; i < latin[c].size(); ++i)
        if (Distance(latin[c][i], latin_means[c]) > Distance(latin[c][farthest], latin_means[c])) farthest = i;
      v = latin[c][farthest];
    } else {
      // Alternating runs of 0 and 255, a different run length for each.
      ++pattern;
      // Run length 1 gives 0, 255, 0, 255 and so on; run length 3 gives three zeros, then three
      // 255s. Since pattern grows only for entries of -1, adding or moving such an entry changes
      // the vectors of those after it.
      for (int j = 0; j < 64; ++j) v[j] = ((j / pattern) % 2 == 0) ? 0 : 255;
      // The bound itself counts as near: with own_farthest at 1,000, a drawing at distance 4,000
      // already rejects the vector and the whole generation fails.
      auto near = [&](const Prototype& p) { return Distance(p, v) <= kSymbolDistanceFactor * own_farthest; };
      for (const auto& drawings : latin)
        if (std::any_of(drawings.begin(), drawings.end(), near)) return false;
      for (const auto& drawings : hanzi)
        if (std::any_of(drawings.begin(), drawings.end(), near)) return false;
    }
    std::copy(v.begin(), v.end(), model.symbols.begin() + k * 64);
  }
  return true;
}

// The drawings of variants before `clean_variants` (the font as rendered).
std::vector<CharacterSamples> CleanDrawings(const std::vector<CharacterSamples>& samples, int clean_variants) {
  std::vector<CharacterSamples> out;
  for (const CharacterSamples& s : samples) {
    // An entry is added even if none of its drawings is kept, so position c in the result is still
    // class c.
    CharacterSamples& c = out.emplace_back();
    c.codepoint = s.codepoint;
    for (std::size_t i = 0; i < s.features.size(); ++i) {
      // This works because TravelTrainingVariants puts the clean variants first, so a variant's
      // index alone tells which kind it is.
      if (s.variant_of[i] >= clean_variants) continue;
      // The four lists run in parallel and must be filtered together, or widths, fonts and
      // variants would belong to other drawings.
      c.features.push_back(s.features[i]);
      c.widths.push_back(s.widths[i]);
      c.font_of.push_back(s.font_of[i]);
      c.variant_of.push_back(s.variant_of[i]);
    }
  }
  return out;
}

// Puts the model into the engine's tables, as the loaders would.
void LoadIntoEngine(const TravelModel& model) {
  // These tables are shared state that the measurements read through the engine's own functions.
  // The model scale is not set here, because it is derived from a measurement that needs the other
  // tables first.
  travel::OcrTables& t = travel::MutableOcrTables();
  for (int k = 0; k < travel::kLatinVectorSize; ++k)
    std::memcpy(t.trained.latin_projection[k], model.weights[k].data(), travel::kLatinFeatures);
  // Copy lengths come from the model's vectors, so each vector must be no longer than the table
  // that receives it.
  std::memcpy(t.latin_prototypes, model.latin.data(), model.latin.size());
  std::memcpy(t.latin_sub_prototypes, model.latin_subs.data(), model.latin_subs.size());
  std::memcpy(t.trained.extra_latin, model.extra.data(), model.extra.size());
  std::memcpy(t.hanzi_sub_prototypes, model.hanzi.sub_prototypes.data(), model.hanzi.sub_prototypes.size());
  std::copy(model.hanzi_start.begin(), model.hanzi_start.end(), t.trained.hanzi_sub_start);
  std::memcpy(t.cluster_centres, model.hanzi.centres.data(), model.hanzi.centres.size());
  std::memcpy(t.cluster_prototypes, model.hanzi.cluster_prototypes.data(), model.hanzi.cluster_prototypes.size());
  // Reverses PutWord: low byte first, with the start entries at the front of the section and the
  // member classes directly behind them.
  for (int k = 0; k < travel::kClusterStartEntries; ++k)
    t.trained.cluster_start[k] =
        static_cast<std::uint16_t>(model.hanzi.cluster_members[2 * k] | model.hanzi.cluster_members[2 * k + 1] << 8);
  for (int m = 0; m < travel::kClusterPrototypeCount; ++m) {
    const std::size_t at = 2 * (travel::kClusterStartEntries + m);
    t.trained.cluster_members[m] =
        static_cast<std::uint16_t>(model.hanzi.cluster_members[at] | model.hanzi.cluster_members[at + 1] << 8);
  }
  std::memcpy(t.trained.special_hanzi, model.hanzi.special.data(), model.hanzi.special.size());
  std::memcpy(t.trained.symbol_prototypes, model.symbols.data(), model.symbols.size());
}

bool WriteAll(const std::string& dir, const std::vector<std::pair<const char*, const Bytes*>>& files,
              std::string* error) {
  // Stops at the first file that fails; files written before it stay in the folder.
  for (const auto& [name, bytes] : files)
    if (!WriteFileBytes(JoinPath(dir, name), *bytes)) {
      *error = "cannot write to " + dir;
      return false;
    }
  return true;
}

}  // namespace

bool GenerateTravelModel(const GeneratorOptions& options, ModelOutput& output, std::string* error) {
  std::vector<CharacterSource> sources;
  // Sources are pushed in class order, so samples[c] below is Latin class c.
  for (int c = 0; c < travel::kLatinClassCount; ++c) sources.push_back(TravelLatinSource(c));
  const std::vector<Variant> variants = TravelTrainingVariants();
  ReportProgress(options, "travel: rendering " + std::to_string(sources.size()) + " Latin classes in " +
                              std::to_string(variants.size()) + " variants");
  auto samples = RenderCharacters(sources, variants, options.threads, SampleTravelBitmap);
  if (samples.empty()) {
    *error = "a font cannot be opened";
    return false;
  }
  // Each Latin class must have a drawing, since its mean goes into a table indexed by class. Hanzi
  // are not checked this way: BuildHanziTables skips a class without drawings.
  for (int c = 0; c < travel::kLatinClassCount; ++c)
    if (samples[c].features.empty()) {
      *error = "Latin class " + std::to_string(c) + " has no drawing";
      return false;
    }
  const std::vector<int> hanzi_classes = TravelHanziClasses(options.hanzi_limit);
  const std::vector<Variant> hanzi_variants = TravelHanziTrainingVariants();
  ReportProgress(options, "travel: rendering " + std::to_string(hanzi_classes.size()) + " hanzi classes in " +
                              std::to_string(2 * hanzi_variants.size()) + " drawings");
  const auto hanzi_samples =
      RenderCharacters(TravelHanziSources(hanzi_classes), hanzi_variants, options.threads, SampleTravelBitmap);
  if (hanzi_samples.empty()) {
    *error = "a hanzi font cannot be opened";
    return false;
  }

  // One projection for both: the Latin classes, far fewer, weigh as much
  // as the hanzi together so that the code-line characters stay apart.
  // The projection is fitted on the font's own drawings: the prints of
  // other printers and soft scans join the prototypes only, so that they
  // neither stretch its scale nor blur the clean characters' separation.
  const int clean_variants = TravelCleanVariantCount();
  std::vector<CharacterSamples> fitted = CleanDrawings(samples, clean_variants);
  // With 6,721 hanzi and 173 Latin classes, each Latin class weighs about 38.8, which brings the
  // Latin total level with the hanzi total. With fewer hanzi than Latin classes the weight stays
  // at 1.
  std::vector<double> weights(fitted.size(),
                              std::max(1.0, static_cast<double>(hanzi_samples.size()) / fitted.size()));
  // Growing the list keeps the Latin weights at the front and adds 1.0 for each hanzi, so the
  // hanzi samples must be appended after the Latin ones, as the next line does.
  weights.resize(fitted.size() + hanzi_samples.size(), 1.0);
  fitted.insert(fitted.end(), hanzi_samples.begin(), hanzi_samples.end());
  TravelModel model;
  model.weights = TravelWeights(FitProjection(fitted, kWithinSamplesPerCharacter, weights).weight_bytes);
  fitted.clear();
  ReportProgress(options, "travel: projection fitted over Latin and hanzi classes");
  // A class's prototype, its second shapes and the special symbols'
  // distances come from the font's own drawings; a code-line class keeps
  // a few sub-prototypes for its prints by other printers and soft scans.
  std::vector<std::vector<Prototype>> projected;
  std::vector<Prototype> means;
  std::vector<LatinClassDrawings> drawings(samples.size());
  for (std::size_t c = 0; c < samples.size(); ++c) {
    const CharacterSamples& s = samples[c];
    std::vector<shared::FeatureBlock> clean, degraded;
    for (std::size_t i = 0; i < s.features.size(); ++i)
      (s.variant_of[i] < clean_variants ? clean : degraded).push_back(s.features[i]);
    // Holds clean drawings only, so an index into projected[c] is not an index into the class's
    // full sample list.
    projected.push_back(Project(model.weights, clean));
    means.push_back(MeanPrototype(projected.back()));
    Append(model.latin, means.back());
    drawings[c].code = travel::LatinClassCode(static_cast<int>(c));
    drawings[c].clean = projected.back();
    // Other classes keep an empty degraded list, and LatinSubPrototypes then takes their whole
    // share from clean drawings.
    if (IsCodeLineClass(static_cast<int>(c))) drawings[c].degraded = Project(model.weights, degraded);
  }
  // Each class adds the same number of vectors in class order, which is what lets class c start at
  // c * kLatinSubPerClass. For a code-line class at most 4 of its 16 come from degraded prints.
  for (const auto& subs : LatinSubPrototypes(drawings, travel::kLatinSubPerClass, kDegradedSubs))
    for (const Prototype& p : subs) Append(model.latin_subs, p);
  // Second shapes: the drawing farthest from its class's prototype, the
  // next farthest for a class named again.
  int seen[travel::kLatinClassCount] = {};
  for (int c : kExtraClasses) {
    std::vector<std::pair<int, std::size_t>> order;
    for (std::size_t i = 0; i < projected[c].size(); ++i) order.push_back({Distance(projected[c][i], means[c]), i});
    // Farthest first; equal distances fall back to the drawing's index, because std::sort alone
    // gives no fixed order for ties.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // The first mention of a class takes position 0 and the second position 1; a class with too
    // few drawings repeats its last one.
    const std::size_t pick = std::min<std::size_t>(seen[c]++, order.size() - 1);
    Append(model.extra, projected[c][order[pick].second]);
  }

  // The hanzi: sub-prototypes at 5c..5c+4, clusters, second shapes.
  std::vector<std::vector<Prototype>> hanzi_projected;
  for (const CharacterSamples& s : hanzi_samples) hanzi_projected.push_back(Project(model.weights, s.features));
  model.hanzi = BuildHanziTables(hanzi_classes, hanzi_projected);
  // Class 10 starts at 50. Entries past the last hanzi class repeat the end value, 5 * 6,721 =
  // 33,605, so a class's end can be read from the following entry.
  for (int c = 0; c < travel::kHanziStartEntries; ++c)
    model.hanzi_start.push_back(travel::kHanziSubPerClass * std::min(c, travel::kHanziClassLimit));
  if (!FillSymbols(model, projected, means, hanzi_projected)) {
    *error = "a special symbol vector comes near a drawing";
    return false;
  }
  ReportProgress(options, "travel: Latin and hanzi classes fitted");

  // Held-out measurement through the engine's own classifier.
  LoadIntoEngine(model);
  const TravelMeasurement m = MeasureTravelLatin(TravelMeasurementVariants());
  // With no right reading the quantile is 0, and the floor of 1 keeps the division below defined.
  const int anchor = std::max(1, m.ScoreQuantile(0.999));
  // Fixed-point factor that brings the anchor score to 250: an anchor of 500 gives half of
  // kModelScaleUnit. The clamp bounds the factor when the measured scores are unusually low or
  // high.
  const auto scale = static_cast<std::uint32_t>(std::clamp<double>(
      std::lround(kScoreAnchor / anchor * travel::kModelScaleUnit), travel::kModelScaleMin, travel::kModelScaleMax));
  char line[200];
  std::snprintf(line, sizeof line,
                "travel: ClassifyLatinGlyph top-1 in code mode %.2f%% of %d unseen glyphs; model scale %.3f",
                100.0 * m.TopOne(), m.glyphs, scale / 1000.0);
  ReportProgress(options, line);
  // Reported only; the scale above rests on the clean variants alone.
  const TravelMeasurement degraded = MeasureTravelLatin(TravelDegradedMeasurementVariants());
  std::snprintf(line, sizeof line, "travel: code-line glyphs of other printers and soft scans, top-1 %.2f%% of %d",
                100.0 * degraded.TopOne(), degraded.glyphs);
  ReportProgress(options, line);
  for (const fonts::CodeLineFace& face : fonts::CodeLineFaces()) {
    // Faces not marked as held out are skipped, so the figures below cover unfamiliar shapes.
    if (!face.held_out) continue;
    const TravelMeasurement held = MeasureTravelLatin(TravelMeasurementVariants(), face.spec);
    const TravelMeasurement soft = MeasureTravelLatin(TravelDegradedMeasurementVariants(), face.spec);
    std::snprintf(line, sizeof line,
                  "travel: code-line glyphs in %s, a face never trained on, top-1 %.2f%% of %d, soft prints %.2f%% of %d",
                  face.name, 100.0 * held.TopOne(), held.glyphs, 100.0 * soft.TopOne(), soft.glyphs);
    ReportProgress(options, line);
  }
  // Stored after the Latin measurements and before the mixed one, so RecogMixedCell runs with the
  // scale that is later written out.
  travel::MutableOcrTables().trained.model_scale = scale;
  const MixedMeasurement mixed = MeasureMixedCells(hanzi_classes, TravelHanziMeasurementVariants());
  std::snprintf(line, sizeof line,
                "travel: RecogMixedCell top-1 %.2f%% of %d unseen hanzi drawings (%zu classes), "
                "%.2f%% of %d digits and capitals",
                100.0 * mixed.HanziTopOne(), mixed.hanzi, hanzi_classes.size(), 100.0 * mixed.LatinTopOne(),
                mixed.latin);
  ReportProgress(options, line);
  // Clears the shared tables so the generated model does not stay loaded in the engine. It has to
  // come after the last measurement, since the measurements read these tables.
  std::memset(&travel::MutableOcrTables(), 0, sizeof(travel::OcrTables));

  // The files.
  Bytes hitking = model.hanzi.centres;
  // The file is the centres followed directly by the cluster prototypes, without a header, so a
  // reader has to know the table sizes.
  hitking.insert(hitking.end(), model.hanzi.cluster_prototypes.begin(), model.hanzi.cluster_prototypes.end());
  Bytes dragon = model.latin;
  // Order matters here too: 173 Latin prototypes of 64 bytes, or 11,072 bytes, then the Latin
  // sub-prototypes, then those of the hanzi.
  dragon.insert(dragon.end(), model.latin_subs.begin(), model.latin_subs.end());
  dragon.insert(dragon.end(), model.hanzi.sub_prototypes.begin(), model.hanzi.sub_prototypes.end());
  const PairListFiles pairs = BuildTravelPairLists(std::string(kPlaceNames) + " " + kTravelFieldWords);
  // The lists and their index come from one build and belong together; both references point into
  // pairs, which must outlive the write below.
  const Bytes& catftr = pairs.lists;
  const Bytes& catleg = pairs.index;
  const auto priors = TravelClassPriors(CharacterFrequencyListPath());
  // Checked before the first write, so an unreadable list leaves no files behind.
  if (!priors) {
    *error = "the character-frequency list " + CharacterFrequencyListPath() + " cannot be read";
    return false;
  }
  Bytes key(travel::kLegIndexKeySize);
  std::mt19937 random(kLegKeySeed);
  for (auto& b : key) b = static_cast<std::uint8_t>(random() & 0xFF);
  Bytes legindex;
  for (std::uint16_t code : ClassCodes()) AppendLe16(legindex, code);
  // Byte i is combined with key byte i modulo the key length, so with a 4-byte key byte 5 would
  // use key[1]. The same XOR restores the codes, which is why the key is added to the trained
  // sections below.
  for (std::size_t i = 0; i < legindex.size(); ++i) legindex[i] ^= key[i % key.size()];
  if (!WriteAll(output.folder,
                {{travel::kHitkingFileName, &hitking},
                 {travel::kDragonFileName, &dragon},
                 {travel::kCatftrFileName, &catftr},
                 {travel::kCatlegFileName, &catleg},
                 {travel::kLegIndexFileName, &legindex}},
                error))
    return false;

  Bytes projection;
  // Row after row, as the matrix is held in memory; the cast keeps the bit pattern, so -1 is
  // stored as 255.
  for (const auto& row : model.weights)
    for (std::int8_t w : row) projection.push_back(static_cast<std::uint8_t>(w));
  Bytes starts;
  for (std::uint32_t s : model.hanzi_start) AppendLe32(starts, s);
  Bytes scale_bytes;
  AppendLe32(scale_bytes, scale);
  // Reached only once the data files are written, so a failed write adds none of these sections.
  output.trained.Add(travel::kLatinProjectionTag, projection);
  output.trained.Add(travel::kExtraLatinTag, model.extra);
  output.trained.Add(travel::kHanziStartTag, starts);
  output.trained.Add(travel::kClassPriorsTag, Bytes(priors->begin(), priors->end()));
  output.trained.Add(travel::kClusterMembersTag, model.hanzi.cluster_members);
  output.trained.Add(travel::kSpecialHanziTag, model.hanzi.special);
  output.trained.Add(travel::kSymbolPrototypesTag, model.symbols);
  output.trained.Add(travel::kLegIndexKeyTag, key);
  output.trained.Add(travel::kModelScaleTag, scale_bytes);
  ReportProgress(options, "travel: hitking.dat, dragon.dat, catftr.dat, catleg.dat and legindex.dat written");
  return true;
}

}  // namespace mirrit::modelgen
