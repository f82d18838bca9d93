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
#include "recognition/travel/ocr/latin_class_codes.h"
#include "recognition/travel/ocr/latin_glyph.h"
#include "tools/model_generator/projection_fit.h"
#include "tools/model_generator/prototype_fit.h"
#include "tools/model_generator/travel_glyph_sample.h"
#include "tools/model_generator/travel_latin_measurement.h"
#include "tools/model_generator/travel_latin_sources.h"

namespace mirrit::modelgen {
namespace {

using Bytes = std::vector<std::uint8_t>;
using LatinWeights = std::vector<std::array<std::int8_t, travel::kLatinFeatures>>;

constexpr int kWithinSamplesPerCharacter = 16;
constexpr int kJunkSubPrototypes = 5;
constexpr int kExtraClasses[travel::kExtraLatinCount] = {18, 44, 19, 54, 45, 22, 56, 56, 15, 45};
constexpr char32_t kJunkCheckText[] = U"工丁主口日广号产门人子三十下巨台山乙入";
constexpr std::uint32_t kLegKeySeed = 0x7e6a91u;
// The best score a right reading reaches in 999 of 1,000 code-line glyphs
// is put at 250 in the rules' units: "q = score / 5" then stays at 50, under
// the reader's acceptance bound of 62.
constexpr double kScoreAnchor = 250.0;

// The fitted projection as the travel engine's signed 8-bit weights (sums
// shifted right by 6): the 16-bit weights (shift 13) divided by 128, all
// shrunk together when one would not fit a byte.
LatinWeights TravelWeights(const Bytes& idcard_weights) {
  const std::size_t plane = idcard::kProjectionWeightsSize / 2;
  double largest = 0;
  std::vector<double> real(plane);
  for (std::size_t i = 0; i < plane; ++i) {
    real[i] = ((idcard_weights[i] | idcard_weights[plane + i] << 8) - 32768) / 128.0;
    largest = std::max(largest, std::abs(real[i]));
  }
  const double shrink = largest > 127 ? 127 / largest : 1.0;
  LatinWeights w(travel::kLatinVectorSize);
  for (int k = 0; k < travel::kLatinVectorSize; ++k)
    for (int m = 0; m < travel::kLatinFeatures; ++m)
      w[k][m] = static_cast<std::int8_t>(std::lround(real[k * travel::kLatinFeatures + m] * shrink));
  return w;
}

std::vector<Prototype> Project(const LatinWeights& w, const std::vector<idcard::FeatureBlock>& features) {
  std::int8_t rows[travel::kLatinVectorSize][travel::kLatinFeatures];
  for (int k = 0; k < travel::kLatinVectorSize; ++k) std::memcpy(rows[k], w[k].data(), travel::kLatinFeatures);
  std::vector<Prototype> out(features.size());
  for (std::size_t i = 0; i < features.size(); ++i)
    travel::ProjectLatinFeatures(features[i].data(), rows, out[i].data());
  return out;
}

int Distance(const Prototype& a, const Prototype& b) { return idcard::VectorDistance(a.data(), b.data(), 64); }

void Append(Bytes& bytes, const Prototype& p) { bytes.insert(bytes.end(), p.begin(), p.end()); }

void AppendLe16(Bytes& bytes, std::uint16_t v) {
  bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void AppendLe32(Bytes& bytes, std::uint32_t v) {
  for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<std::uint8_t>(v >> s));
}

// The class code of every class number: GBK codes of the Chinese classes the
// class table knows, the Latin codes, 0 for the rest.
std::vector<std::uint16_t> ClassCodes() {
  std::vector<std::uint16_t> codes(travel::kClassNumberCount, 0);
  for (int c = 0; c < travel::kLatinClassBase && c < static_cast<int>(idcard::ClassCodeTable.size()); ++c)
    if (idcard::ClassCodeTable[c] > 0xFF) codes[c] = idcard::ClassCodeTable[c];
  for (int c = 0; c < travel::kLatinClassCount; ++c)
    codes[travel::kLatinClassBase + c] = static_cast<std::uint16_t>(travel::LatinClassCode(c));
  return codes;
}

struct TravelModel {
  LatinWeights weights;
  Bytes latin;       // 173 prototypes
  Bytes latin_subs;  // 16 per class
  Bytes extra;       // 10 second shapes
  Bytes hanzi_subs;  // dragon.dat's third table
  std::vector<std::uint32_t> hanzi_start;
};

// Puts the model into the engine's tables, as the loaders would.
void LoadIntoEngine(const TravelModel& model) {
  travel::OcrTables& t = travel::MutableOcrTables();
  for (int k = 0; k < travel::kLatinVectorSize; ++k)
    std::memcpy(t.trained.latin_projection[k], model.weights[k].data(), travel::kLatinFeatures);
  std::memcpy(t.latin_prototypes, model.latin.data(), model.latin.size());
  std::memcpy(t.latin_sub_prototypes, model.latin_subs.data(), model.latin_subs.size());
  std::memcpy(t.trained.extra_latin, model.extra.data(), model.extra.size());
  std::memcpy(t.hanzi_sub_prototypes, model.hanzi_subs.data(), model.hanzi_subs.size());
  std::copy(model.hanzi_start.begin(), model.hanzi_start.end(), t.trained.hanzi_sub_start);
}

bool WriteAll(const std::string& dir, const std::vector<std::pair<const char*, const Bytes*>>& files,
              std::string* error) {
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
  for (int c = 0; c < travel::kLatinClassCount; ++c) sources.push_back(TravelLatinSource(c));
  const std::vector<Variant> variants = TravelTrainingVariants();
  ReportProgress(options, "travel: rendering " + std::to_string(sources.size()) + " Latin classes in " +
                              std::to_string(variants.size()) + " variants");
  const auto samples = RenderCharacters(sources, variants, options.threads, SampleTravelBitmap);
  if (samples.empty()) {
    *error = "a font cannot be opened";
    return false;
  }
  for (int c = 0; c < travel::kLatinClassCount; ++c)
    if (samples[c].features.empty()) {
      *error = "Latin class " + std::to_string(c) + " has no drawing";
      return false;
    }

  TravelModel model;
  model.weights = TravelWeights(FitProjection(samples, kWithinSamplesPerCharacter).weight_bytes);
  std::vector<std::vector<Prototype>> projected;
  std::vector<Prototype> means;
  for (const CharacterSamples& s : samples) {
    projected.push_back(Project(model.weights, s.features));
    means.push_back(MeanPrototype(projected.back()));
    Append(model.latin, means.back());
    for (const Prototype& p : SubPrototypes(projected.back(), travel::kLatinSubPerClass)) Append(model.latin_subs, p);
  }
  // Second shapes: the drawing farthest from its class's prototype, the
  // next farthest for a class named again.
  int seen[travel::kLatinClassCount] = {};
  for (int c : kExtraClasses) {
    std::vector<std::pair<int, std::size_t>> order;
    for (std::size_t i = 0; i < projected[c].size(); ++i) order.push_back({Distance(projected[c][i], means[c]), i});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    const std::size_t pick = std::min<std::size_t>(seen[c]++, order.size() - 1);
    Append(model.extra, projected[c][order[pick].second]);
  }

  // The Chinese look-alikes, at 5c..5c+4 of the third table.
  model.hanzi_subs.assign(travel::kHanziSubPrototypeCount * 64, 0);
  for (int c = 0; c < travel::kHanziStartEntries; ++c) model.hanzi_start.push_back(kJunkSubPrototypes * c);
  std::vector<CharacterSource> junk_sources;
  for (const char32_t* p = kJunkCheckText; *p != 0; ++p) junk_sources.push_back({*p, {HanziFont()}});
  const auto junk = RenderCharacters(junk_sources, variants, options.threads, SampleTravelBitmap);
  if (junk.empty()) {
    *error = "the hanzi font cannot be opened";
    return false;
  }
  for (std::size_t j = 0; j < junk.size(); ++j) {
    // Every look-alike lies in U+4E00..U+9FFF: three UTF-8 bytes.
    const char32_t cp = junk_sources[j].codepoint;
    std::string utf8;
    utf8 += static_cast<char>(0xE0 | (cp >> 12));
    utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    const auto classes = idcard::ClassesOfText(utf8);
    if (!classes || classes->size() != 1) continue;
    const int cls = classes->front();
    const auto subs = SubPrototypes(Project(model.weights, junk[j].features), kJunkSubPrototypes);
    for (int k = 0; k < kJunkSubPrototypes; ++k)
      std::copy(subs[k].begin(), subs[k].end(), model.hanzi_subs.begin() + (kJunkSubPrototypes * cls + k) * 64);
  }
  ReportProgress(options, "travel: Latin classes fitted");

  // Held-out measurement through the engine's own classifier.
  LoadIntoEngine(model);
  const TravelMeasurement m = MeasureTravelLatin(TravelMeasurementVariants());
  const int anchor = std::max(1, m.ScoreQuantile(0.999));
  const auto scale = static_cast<std::uint32_t>(std::clamp<double>(
      std::lround(kScoreAnchor / anchor * travel::kModelScaleUnit), travel::kModelScaleMin, travel::kModelScaleMax));
  char line[200];
  std::snprintf(line, sizeof line,
                "travel: ClassifyLatinGlyph top-1 in code mode %.2f%% of %d unseen glyphs; model scale %.3f",
                100.0 * m.TopOne(), m.glyphs, scale / 1000.0);
  ReportProgress(options, line);
  std::memset(&travel::MutableOcrTables(), 0, sizeof(travel::OcrTables));

  // The files.
  Bytes hitking(travel::kHitkingCentresSize + travel::kHitkingPrototypesSize, 0);
  Bytes dragon = model.latin;
  dragon.insert(dragon.end(), model.latin_subs.begin(), model.latin_subs.end());
  dragon.insert(dragon.end(), model.hanzi_subs.begin(), model.hanzi_subs.end());
  // One empty record (its second list 3 words in, both lists empty) shared
  // by every class.
  Bytes catftr;
  for (std::uint16_t w : {std::uint16_t{3}, std::uint16_t{0}, travel::kPairListEnd, travel::kPairListEnd})
    AppendLe16(catftr, w);
  const Bytes catleg(2 * travel::kClassNumberCount, 0);
  Bytes key(travel::kLegIndexKeySize);
  std::mt19937 random(kLegKeySeed);
  for (auto& b : key) b = static_cast<std::uint8_t>(random() & 0xFF);
  Bytes legindex;
  for (std::uint16_t code : ClassCodes()) AppendLe16(legindex, code);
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
  for (const auto& row : model.weights)
    for (std::int8_t w : row) projection.push_back(static_cast<std::uint8_t>(w));
  Bytes starts;
  for (std::uint32_t s : model.hanzi_start) AppendLe32(starts, s);
  Bytes clusters(travel::kClusterMembersSize, 0);  // every cluster empty
  Bytes scale_bytes;
  AppendLe32(scale_bytes, scale);
  output.trained.Add(travel::kLatinProjectionTag, projection);
  output.trained.Add(travel::kExtraLatinTag, model.extra);
  output.trained.Add(travel::kHanziStartTag, starts);
  output.trained.Add(travel::kClassPriorsTag, Bytes(travel::kClassPriorsSize, 0));
  output.trained.Add(travel::kClusterMembersTag, clusters);
  output.trained.Add(travel::kSpecialHanziTag, Bytes(travel::kSpecialHanziSize, 0));
  output.trained.Add(travel::kSymbolPrototypesTag, Bytes(travel::kSymbolPrototypesSize, 0));
  output.trained.Add(travel::kLegIndexKeyTag, key);
  output.trained.Add(travel::kModelScaleTag, scale_bytes);
  ReportProgress(options, "travel: hitking.dat, dragon.dat, catftr.dat, catleg.dat and legindex.dat written");
  return true;
}

}  // namespace mirrit::modelgen
