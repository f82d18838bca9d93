#include <gtest/gtest.h>

#include <filesystem>

#include "common/testing/temp_dir.h"
#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/classifier/idcard_model.h"
#include "recognition/shared/file_bytes.h"
#include "recognition/shared/trained_file.h"
#include "tools/model_generator/model_generator.h"

namespace mirrit::modelgen {
namespace {

using ::korvan::testing::TempDir;

constexpr int kSmallModel = 40;  // hanzi classes rendered

std::vector<std::uint8_t> Read(const std::string& path) {
  return ReadFileBytes(path, 64u << 20).value_or(std::vector<std::uint8_t>{});
}

bool Generate(const std::string& folder, int threads) {
  GeneratorOptions options;
  options.output_folder = folder;
  options.threads = threads;
  options.hanzi_limit = kSmallModel;
  std::string error;
  const bool ok = GenerateModel(options, &error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

TEST(ModelFilesTest, SmallModelHasTheEngineLayout) {
  TempDir folder;
  ASSERT_TRUE(Generate(folder.path().string(), 2));
  EXPECT_EQ(std::filesystem::file_size(folder.File("idcdic.dat")), idcard::kIdcDictionarySize);
  EXPECT_EQ(std::filesystem::file_size(folder.File("Dst1.dat")), idcard::kPairFileSize);
  EXPECT_EQ(std::filesystem::file_size(folder.File("Dst2.dat")), idcard::kPairFileSize);
  const auto trained = TrainedFile::Read(folder.File("trained.dat"));
  ASSERT_TRUE(trained.has_value());
  EXPECT_EQ(trained->Section(idcard::kProjectionSectionTag)->size(), idcard::kProjectionWeightsSize);
  EXPECT_EQ(trained->Section(idcard::kExtraHanziSectionTag)->size(),
            idcard::kExtraHanziPrototypesSize);
  EXPECT_EQ(trained->Section(idcard::kExtraDigitSectionTag)->size(),
            idcard::kExtraDigitPrototypesSize);

  ASSERT_EQ(idcard::LoadIdcDictionary(folder.path().string().c_str()), 0);
  ASSERT_EQ(idcard::LoadPairDictionary(folder.path().string().c_str()), 0);
  // Rendered classes have prototypes inside the byte range (no clipped
  // output); classes left out of the small model stay blank.
  for (int c = 0; c < kSmallModel; ++c)
    for (std::size_t i = 0; i < idcard::kVectorSize; ++i) {
      EXPECT_GT(idcard::HanziPrototype(c)[i], 0) << c;
      EXPECT_LT(idcard::HanziPrototype(c)[i], 255) << c;
    }
  for (int e = 0; e < idcard::kAlnumClassCount; ++e)
    EXPECT_NE(idcard::AlnumSubPrototype(e, 7)[0], 0) << e;
  EXPECT_EQ(idcard::HanziPrototype(3000)[0], 0);
}

TEST(ModelFilesTest, GenerationIsDeterministic) {
  TempDir one, two;
  ASSERT_TRUE(Generate(one.path().string(), 1));
  ASSERT_TRUE(Generate(two.path().string(), 3));
  for (const char* name : {"idcdic.dat", "Dst1.dat", "Dst2.dat", "trained.dat"})
    EXPECT_EQ(Read(one.File(name)), Read(two.File(name))) << name;
}

TEST(ModelFilesTest, MissingFolderFails) {
  GeneratorOptions options;
  options.output_folder = "/nonexistent/model";
  options.hanzi_limit = 5;
  std::string error;
  EXPECT_FALSE(GenerateModel(options, &error));
  EXPECT_NE(error.find("idcard"), std::string::npos);
}

}  // namespace
}  // namespace mirrit::modelgen
