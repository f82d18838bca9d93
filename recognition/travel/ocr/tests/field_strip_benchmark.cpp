// mirrit_field_strip_benchmark [MODEL_FOLDER] [--repeat N]
//
// Reads rendered field strips (names, places, dates, mixed text at three
// sizes and two weights, and strips of ten hanzi) through the field strip
// reader on one thread and prints the share of characters read right and
// the time per strip. Without MODEL_FOLDER a small model holding the
// strips' hanzi is generated into a temporary folder first.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "recognition/travel/model/data_file_loaders.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "recognition/travel/ocr/tests/rendered_field_strips.h"
#include "tools/model_generator/model_generator.h"

namespace {

using mirrit::travel::testing::RenderedStrip;
using Clock = std::chrono::steady_clock;

// Takes its own copy, so sorting leaves the caller's order alone. For an even count it returns the
// upper of the two middle values: 1, 2, 3, 4 gives 3. An empty list gives 0.
double MedianMs(std::vector<double> ms) {
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

// Sets up a model, then measures two groups of strips with separate totals and prints one line for
// each. Any setup failure ends the run with 1 before a strip is read.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  namespace t = mirrit::travel::testing;
  std::string folder;
  int repeat = 20;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      // atoi gives 0 for text that is not a number; the floor of 1 keeps at least one timed read
      // and a divisor above zero for the mean.
      repeat = std::max(1, std::atoi(argv[++i]));
    } else {
      folder = argv[i];
    }
  }
  // Stays empty when a folder was given. The clean-up at the end depends on this, so a model
  // folder named by the user is never deleted.
  fs::path generated;
  if (folder.empty()) {
    // The process id keeps runs going on at the same time from writing into one another's model.
    generated = fs::temp_directory_path() / ("field-strip-benchmark-" + std::to_string(::getpid()));
    fs::create_directories(generated);
    mirrit::modelgen::GeneratorOptions options;
    options.output_folder = generated.string();
    options.hanzi_limit = t::kRenderedHanziLimit;
    std::string error;
    if (!mirrit::modelgen::GenerateModel(options, &error)) {
      std::fprintf(stderr, "model generation failed: %s\n", error.c_str());
      return 1;
    }
    folder = generated.string();
  }
  mirrit::travel::ResetTravelEngineState();
  // The second loader runs only if the first one returned 0.
  if (mirrit::travel::LoadTravelTrainedTables(folder.c_str()) != 0 ||
      mirrit::travel::LoadClassifierTables(folder.c_str()) != 0) {
    std::fprintf(stderr, "cannot load the model of %s\n", folder.c_str());
    return 1;
  }
  auto drawer = mirrit::cardrender::TextDrawer::Open();
  if (!drawer) {
    std::fprintf(stderr, "fonts missing\n");
    return 1;
  }
  int chars = 0;
  int errors = 0;
  std::vector<double> field_ms;
  for (const std::string& text : t::FieldTexts()) {
    for (int size : {34, 40, 46}) {
      for (int embolden : {0, 32}) {
        const RenderedStrip strip = t::RenderFieldStrip(*drawer, text, size, embolden);
        chars += static_cast<int>(strip.truth.size());
        // Accuracy comes from one read outside the timed span, so counting errors adds nothing to
        // the measured time.
        errors += t::ReadingErrors(strip.truth, t::ReadRenderedStrip(strip));
        const auto start = Clock::now();
        for (int k = 0; k < repeat; ++k) t::ReadRenderedStrip(strip);
        // Stores the mean of the repeated reads as one value per strip: 20 reads in 50 ms count as
        // 2.5 ms. The median is later taken over these means, so a few slow strips hardly move it.
        field_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repeat);
      }
    }
  }
  int ten_chars = 0;
  int ten_errors = 0;
  std::vector<double> ten_ms;
  for (const std::string& text : t::TenHanziTexts()) {
    for (int size : {34, 40, 46}) {
      // Only the plain weight is drawn here, which makes three strips per text instead of six.
      const RenderedStrip strip = t::RenderFieldStrip(*drawer, text, size, 0);
      ten_chars += static_cast<int>(strip.truth.size());
      ten_errors += t::ReadingErrors(strip.truth, t::ReadRenderedStrip(strip));
      const auto start = Clock::now();
      for (int k = 0; k < repeat; ++k) t::ReadRenderedStrip(strip);
      ten_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repeat);
    }
  }
  // With no characters at all the divisor becomes 1, so the share prints as 0.0 % and not as an
  // undefined number.
  std::printf("field strips: %zu, %d of %d characters right (%.1f %%), median %.2f ms per strip\n", field_ms.size(),
              chars - errors, chars, 100.0 * (chars - errors) / std::max(chars, 1), MedianMs(field_ms));
  std::printf("ten-hanzi strips: %zu, %d of %d characters right (%.1f %%), median %.2f ms per strip\n", ten_ms.size(),
              ten_chars - ten_errors, ten_chars, 100.0 * (ten_chars - ten_errors) / std::max(ten_chars, 1),
              MedianMs(ten_ms));
  if (!generated.empty()) fs::remove_all(generated);
  return 0;
}
