/*
 * Draws each source character with its fonts and variants and collects the sampled features,
 * spreading the characters over worker threads. A shared counter hands out source indices, and
 * each worker fills the result slot of the index it took, so the output order follows the sources
 * and not the scheduling. Each worker opens its own font faces. One face that cannot be opened
 * makes the whole result empty.
 */
#include "tools/model_generator/training_set.h"

#include <atomic>
#include <map>
#include <memory>

#include "tools/model_generator/glyph_sample.h"
#include "tools/model_generator/worker_threads.h"

namespace mirrit::modelgen {
namespace {

// Faces of one worker, opened on first use.
class FaceCache {
 public:
  FontFace* Get(const FontSpec& spec) {
    const auto key = std::make_pair(spec.path, spec.index);
    auto it = faces_.find(key);
    // A failed open is stored as null too, so the same face is not tried again. The cache owns the
    // face; callers get a borrowed pointer.
    if (it == faces_.end()) it = faces_.emplace(key, FontFace::Open(spec.path, spec.index)).first;
    return it->second.get();
  }

 private:
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces_;
};

bool RenderOne(const CharacterSource& source, const std::vector<Variant>& variants, Sampler sampler, FaceCache& faces,
               CharacterSamples& out) {
  out.codepoint = source.codepoint;
  for (std::size_t f = 0; f < source.fonts.size(); ++f) {
    FontFace* face = faces.Get(source.fonts[f]);
    if (face == nullptr) return false;
    for (std::size_t v = 0; v < variants.size(); ++v) {
      const Variant& variant = variants[v];
      const auto bitmap = face->Render(source.codepoint, variant.style);
      // A drawing that cannot be rendered or sampled is left out of all four lists, which keeps
      // them parallel. Position alone therefore does not tell the variant; font_of and variant_of
      // do.
      if (!bitmap) continue;
      const auto sample = variant.print.Neutral()
                              ? sampler(*bitmap, variant.threshold)
                              : sampler(DegradePrint(*bitmap, variant.print, variant.style.pixel_size), variant.threshold);
      if (!sample) continue;
      out.features.push_back(sample->features);
      out.widths.push_back(sample->box_width);
      out.font_of.push_back(static_cast<int>(f));
      out.variant_of.push_back(static_cast<int>(v));
    }
  }
  return true;
}

}  // namespace

std::vector<CharacterSamples> RenderCharacters(const std::vector<CharacterSource>& sources,
                                               const std::vector<Variant>& variants, int threads, Sampler sampler) {
  std::vector<CharacterSamples> result(sources.size());
  std::atomic<bool> failed{false};
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    FaceCache faces;
    // The atomic increment gives each index to one worker, so the slots of result need no lock.
    for (std::size_t i = next++; i < sources.size(); i = next++)
      if (!RenderOne(sources[i], variants, sampler, faces, result[i])) failed = true;
  };
  RunOnThreads(threads, work);
  if (failed) return {};
  return result;
}

}  // namespace mirrit::modelgen
