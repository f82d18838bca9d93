/*
 * Runs the whole generator at a reduced size and checks what it leaves on disk, both as raw files
 * and through the engine's own loaders. Two tests go through Generate, which supplies a small
 * place source and can collect the progress steps; the last calls GenerateModel directly with a
 * folder that cannot be made. The loaders fill the state that the prototype and place lookups
 * read, so those checks must follow the load calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/classifier/idcard_model.h"
#include "recognition/shared/file_bytes.h"
#include "recognition/shared/trained_file.h"
#include "recognition/idcard/postprocess/place_list.h"
#include "tools/model_generator/model_generator.h"
#include "tools/model_generator/tests/place_source_fixture.h"

namespace mirrit::modelgen {
using shared::ReadFileBytes;
using shared::TrainedFile;

namespace {

using ::korvan::testing::TempDir;

// The prototype checks below rely on this count: classes under it must be filled, and class 3000
// must lie beyond it to be blank.
constexpr int kSmallModel = 40;  // hanzi classes rendered

// A read that yields nothing becomes an empty vector, so callers can compare contents without
// handling an optional.
std::vector<std::uint8_t> Read(const std::string& path) {
  return ReadFileBytes(path, 64u << 20).value_or(std::vector<std::uint8_t>{});
}

// Generates a small model into the folder, and reports a failure with the generator's own message
// as well as through the result. Callers wrap it in ASSERT_TRUE, so a test stops before it looks
// at files that were not written.
bool Generate(const std::string& folder, int threads, std::vector<std::string>* steps = nullptr) {
  // A small place list: the whole one is read by the model of the tests.
  TempDir places;
  // The temporary folder has to live until GenerateModel returns, because place_source is only a
  // path into it.
  WriteSmallPlaceSource(places.path().string());
  GeneratorOptions options;
  options.place_source = places.path().string();
  options.output_folder = folder;
  options.threads = threads;
  options.hanzi_limit = kSmallModel;
  // The callback keeps the bare pointer, so the caller's vector must outlive the generation.
  if (steps != nullptr) options.progress = [steps](const std::string& step) { steps->push_back(step); };
  std::string error;
  const bool ok = GenerateModel(options, &error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

TEST(ModelFilesTest, SmallModelHasTheEngineLayoutInAFolderItCreates) {
  TempDir parent;
  // Neither "new" nor "model" exists yet, so the generator has to create both levels.
  const std::filesystem::path made = parent.path() / "new" / "model";
  std::vector<std::string> steps;
  ASSERT_TRUE(Generate(made.string(), 2, &steps));
  auto file = [&made](const char* name) { return (made / name).string(); };
  // Every step is reported, the files last.
  ASSERT_EQ(steps.size(), 17u);
  // Calling rfind with position 0 can match only at the start, so this is a prefix test. It leaves
  // the counts and rates later in the message free to vary.
  EXPECT_EQ(steps[0].rfind("idcard: rendering ", 0), 0u) << steps[0];
  EXPECT_NE(steps[1].find("characters rendered and printed"), std::string::npos) << steps[1];
  EXPECT_EQ(steps[2].rfind("idcard: projection fitted, gain factor ", 0), 0u) << steps[2];
  EXPECT_NE(steps[3].find(" characters take their gapped prints"), std::string::npos) << steps[3];
  EXPECT_NE(steps[4].find(" hanzi take their serif prints"), std::string::npos) << steps[4];
  EXPECT_EQ(steps[5], "idcard: prototypes fitted");
  EXPECT_EQ(steps[6], "idcard: idcdic.dat, Dst1.dat, Dst2.dat and places.dat written");
  EXPECT_EQ(steps[7].rfind("travel: rendering 173 Latin classes", 0), 0u) << steps[7];
  EXPECT_EQ(steps[8].rfind("travel: rendering ", 0), 0u) << steps[8];
  EXPECT_NE(steps[8].find(" hanzi classes in 24 drawings"), std::string::npos) << steps[8];
  EXPECT_EQ(steps[9], "travel: projection fitted over Latin and hanzi classes");
  EXPECT_EQ(steps[10], "travel: Latin and hanzi classes fitted");
  EXPECT_EQ(steps[11].rfind("travel: ClassifyLatinGlyph top-1 in code mode ", 0), 0u) << steps[11];
  EXPECT_EQ(steps[12].rfind("travel: code-line glyphs of other printers and soft scans, top-1 ", 0), 0u) << steps[12];
  EXPECT_EQ(steps[13].rfind("travel: code-line glyphs in microhei-mono, a face never trained on, top-1 ", 0), 0u)
      << steps[13];
  EXPECT_EQ(steps[14].rfind("travel: RecogMixedCell top-1 ", 0), 0u) << steps[14];
  EXPECT_EQ(steps[15], "travel: hitking.dat, dragon.dat, catftr.dat, catleg.dat and legindex.dat written");
  EXPECT_EQ(steps[16], "trained.dat written");
  // The sizes are compared with the engine's own constants, so a layout change on one side alone
  // fails here.
  EXPECT_EQ(std::filesystem::file_size(file("idcdic.dat")), idcard::kIdcDictionarySize);
  EXPECT_EQ(std::filesystem::file_size(file("Dst1.dat")), idcard::kPairFileSize);
  EXPECT_EQ(std::filesystem::file_size(file("Dst2.dat")), idcard::kPairFileSize);
  const auto trained = TrainedFile::Read(file("trained.dat"));
  // The section reads below dereference this optional, so the test must stop here if the file did
  // not parse.
  ASSERT_TRUE(trained.has_value());
  EXPECT_EQ(trained->Section(idcard::kProjectionSectionTag)->size(), idcard::kProjectionWeightsSize);
  EXPECT_EQ(trained->Section(idcard::kExtraHanziSectionTag)->size(), idcard::kExtraHanziPrototypesSize);
  EXPECT_EQ(trained->Section(idcard::kExtraDigitSectionTag)->size(), idcard::kExtraDigitPrototypesSize);
  EXPECT_EQ(trained->Section(idcard::kSerifHanziSectionTag)->size(), idcard::kSerifHanziPrototypesSize);

  // The loaders return 0 on success. Passing them shows that the files suit the engine, which the
  // size checks alone cannot.
  ASSERT_EQ(idcard::LoadIdcDictionary(made.string().c_str()), 0);
  ASSERT_EQ(idcard::LoadPairDictionary(made.string().c_str()), 0);
  ASSERT_EQ(idcard::LoadPlaceList(made.string().c_str()), 0);
  // The children of kNoPlace are the top level, and the fixture lists two provinces, 北京市 and 海南省.
  EXPECT_EQ(idcard::LoadedPlaceList().NextPlaces(idcard::kNoPlace).size(), 2u);
  // Rendered classes have prototypes inside the byte range (no clipped
  // output); classes left out of the small model stay blank.
  for (int c = 0; c < kSmallModel; ++c)
    for (std::size_t i = 0; i < shared::kVectorSize; ++i) {
      EXPECT_GT(idcard::HanziPrototype(c)[i], 0) << c;
      EXPECT_LT(idcard::HanziPrototype(c)[i], 255) << c;
    }
  // A nonzero first byte tells a filled entry from a blank one, which reads 0 as class 3000 does
  // below.
  for (int e = 0; e < shared::kAlnumClassCount; ++e) EXPECT_NE(idcard::AlnumSubPrototype(e, 7)[0], 0) << e;
  EXPECT_EQ(idcard::HanziPrototype(3000)[0], 0);
}

// The two runs differ only in thread count, 1 against 3, and must give identical bytes. Results
// that depended on the order in which threads finish would show up here.
TEST(ModelFilesTest, GenerationIsDeterministic) {
  TempDir one, two;
  ASSERT_TRUE(Generate(one.path().string(), 1));
  ASSERT_TRUE(Generate(two.path().string(), 3));
  for (const char* name : {"idcdic.dat", "Dst1.dat", "Dst2.dat", "places.dat", "trained.dat", "hitking.dat", "dragon.dat",
                           "catftr.dat", "catleg.dat", "legindex.dat"})
    EXPECT_EQ(Read(one.File(name)), Read(two.File(name))) << name;
}

TEST(ModelFilesTest, AFolderThatCannotBeMadeIsRefusedBeforeAnyWork) {
  TempDir parent;
  // The temporary stream closes at the end of the statement, so a regular file is in place before
  // the generator runs.
  std::ofstream(parent.File("file")) << "x";
  GeneratorOptions options;
  options.output_folder = parent.File("file/model");  // under a file: not even root makes it
  options.hanzi_limit = 5;
  std::vector<std::string> steps;
  options.progress = [&steps](const std::string& step) { steps.push_back(step); };
  std::string error;
  EXPECT_FALSE(GenerateModel(options, &error));
  // The message has to name the folder, so that the user can tell which path was refused.
  EXPECT_NE(error.find(options.output_folder), std::string::npos) << error;
  EXPECT_TRUE(steps.empty());  // nothing rendered
}

}  // namespace
}  // namespace mirrit::modelgen
