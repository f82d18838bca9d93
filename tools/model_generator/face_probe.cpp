// mirrit_face_probe DATA FACE [--step K] [--embolden A,B,...] [--misses N]
// Prints every K-th hanzi class in the CJK face FACE (fonts::CjkFaces()
// name) as a newer card prints its values (32 px, on paper, binarised by
// the engine's field binariser) at each emboldening, and reads it with the
// ID-card hanzi classifier of the model in DATA. Per weight: the share read
// right, the share whose class reaches the final shortlist and the share
// among the ten best, so that a face the model was not trained on shows
// whether its glyphs are lost in the coarse passes or in the final one.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/classifier/class_prior_table.h"
#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/classifier/feature_projection.h"
#include "recognition/idcard/classifier/hanzi_classifier.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"
#include "tools/fonts/font_face.h"
#include "tools/model_generator/card_print.h"
#include "tools/model_generator/glyph_sample.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: mirrit_face_probe DATA FACE [--step K] [--embolden A,B,...] [--misses N]\n");
  return 2;
}

struct Tally {
  int glyphs = 0, right = 0, shortlisted = 0, top10 = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string data = argv[1], face_name = argv[2];
  int step = 5, misses = 0;
  std::vector<int> weights = {0, 64, 128};
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--step" && i + 1 < argc) {
      step = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--misses" && i + 1 < argc) {
      misses = std::atoi(argv[++i]);
    } else if (a == "--embolden" && i + 1 < argc) {
      weights.clear();
      std::stringstream list(argv[++i]);
      for (std::string w; std::getline(list, w, ',');) weights.push_back(std::atoi(w.c_str()));
    } else {
      return Usage();
    }
  }
  const int face_index = mirrit::fonts::CjkFaceIndex(face_name);
  if (face_index < 0) return Usage();
  if (mirrit::idcard::LoadIdcDictionary(data.c_str()) != 0) {
    std::fprintf(stderr, "no model in %s\n", data.c_str());
    return 1;
  }
  const mirrit::fonts::FontSpec& spec = mirrit::fonts::CjkFaces()[static_cast<std::size_t>(face_index)].spec;
  auto face = mirrit::fonts::FontFace::Open(spec.path, spec.index);
  if (!face) return 1;
  for (int embolden : weights) {
    Tally t;
    const mirrit::modelgen::CardPrint print{{32, embolden, 0, 0}, 226, 38, false, false, 0, face_index, false};
    for (int c = 0; c < mirrit::shared::kHanziClassCount; c += step) {
      if (mirrit::idcard::IsExcludedClass(c)) continue;
      const char32_t cp = mirrit::modelgen::CodepointOfClass(c);
      if (cp < 0x80) continue;
      const auto bitmap = face->Render(cp, print.style);
      if (!bitmap) continue;
      const auto sample = mirrit::modelgen::SampleCardPrint(*bitmap, print);
      if (!sample) continue;
      mirrit::shared::GlyphVector vector;
      mirrit::idcard::ProjectFeatures(sample->features, vector);
      mirrit::idcard::HanziShortlist shortlist{};
      mirrit::idcard::ShortlistCardHanzi(vector, shortlist);
      int classes[10], scores[10];
      const mirrit::idcard::ClassifierContext context{.line_index = 2};
      mirrit::idcard::ClassifyShortlistedHanzi(shortlist, vector, classes, scores, sample->box_width, context);
      const std::string want = mirrit::shared::ClassText(c);
      ++t.glyphs;
      for (int k = 0; k < shortlist.count; ++k)
        if (mirrit::shared::ClassText(shortlist.classes[static_cast<std::size_t>(k)]) == want) {
          ++t.shortlisted;
          break;
        }
      for (int k = 0; k < 10; ++k)
        if (mirrit::shared::ClassText(classes[k]) == want) {
          ++t.top10;
          t.right += k == 0;
          break;
        }
      if (mirrit::shared::ClassText(classes[0]) != want && misses-- > 0)
        std::printf("  %s > %s\n", korvan::text::GbkToUtf8Lossy(want).c_str(),
                    korvan::text::GbkToUtf8Lossy(mirrit::shared::ClassText(classes[0])).c_str());
    }
    std::printf("%s embolden %d: %d glyphs, right %.2f %%, shortlisted %.2f %%, among ten %.2f %%\n",
                face_name.c_str(), embolden, t.glyphs, 100.0 * t.right / std::max(1, t.glyphs),
                100.0 * t.shortlisted / std::max(1, t.glyphs), 100.0 * t.top10 / std::max(1, t.glyphs));
  }
  return 0;
}
