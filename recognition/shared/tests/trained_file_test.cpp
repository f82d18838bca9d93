/*
 * Exercises the section file from both ends: what the writer produces must read back by tag, and
 * damaged bytes must be refused whole. The malformed cases start from a valid file built by the
 * writer and change it at fixed byte positions, so they depend on the 16-byte header and the
 * 16-byte directory entries staying as they are.
 */
#include "recognition/shared/trained_file.h"

#include <gtest/gtest.h>

#include "common/testing/temp_dir.h"

namespace mirrit {
using shared::TrainedFile;
using shared::TrainedFileWriter;

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

TEST(TrainedFileTest, WrittenSectionsReadBackByTag) {
  ::korvan::testing::TempDir folder;
  TrainedFileWriter writer;
  ASSERT_TRUE(writer.Add("ONE", Bytes({1, 2, 3})));
  // This tag fills all eight bytes of its field, leaving no terminating zero, and its section is
  // empty.
  ASSERT_TRUE(writer.Add("EIGHTCHR", Bytes({})));
  ASSERT_TRUE(writer.Add("TWO", Bytes({9})));
  ASSERT_TRUE(writer.Write(folder.File("trained.dat")));

  const auto file = TrainedFile::Read(folder.File("trained.dat"));
  ASSERT_TRUE(file.has_value());
  const auto one = file->Section("ONE");
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(std::vector<std::uint8_t>(one->begin(), one->end()), Bytes({1, 2, 3}));
  ASSERT_TRUE(file->Section("EIGHTCHR").has_value());
  // An empty section is present with size 0, unlike a missing tag, which gives no value.
  EXPECT_TRUE(file->Section("EIGHTCHR")->empty());
  EXPECT_EQ((*file->Section("TWO"))[0], 9);
  EXPECT_FALSE(file->Section("THREE").has_value());
  EXPECT_FALSE(file->Section("ON").has_value());
}

TEST(TrainedFileTest, WriterRefusesBadTags) {
  TrainedFileWriter writer;
  EXPECT_FALSE(writer.Add("", Bytes({1})));
  EXPECT_FALSE(writer.Add("NINECHARS", Bytes({1})));
  EXPECT_TRUE(writer.Add("A", Bytes({1})));
  EXPECT_FALSE(writer.Add("A", Bytes({2})));
}

TEST(TrainedFileTest, MissingFileIsNotRead) {
  ::korvan::testing::TempDir folder;
  EXPECT_FALSE(TrainedFile::Read(folder.File("none.dat")).has_value());
}

// Each case damages a valid two-section file in one way.
TEST(TrainedFileTest, MalformedFilesAreRefused) {
  TrainedFileWriter writer;
  ASSERT_TRUE(writer.Add("A", Bytes({1, 2, 3, 4})));
  ASSERT_TRUE(writer.Add("B", Bytes({5, 6})));
  const std::vector<std::uint8_t> good = writer.Bytes();
  ASSERT_TRUE(TrainedFile::Parse(good).has_value());
  // Header, two directory entries and 4 + 2 data bytes: 54, with the data starting at 48.
  ASSERT_EQ(good.size(), 16u + 2 * 16 + 6);

  struct Case {
    const char* what;
    void (*damage)(std::vector<std::uint8_t>&);
  };
  // Byte 8 is the low byte of the section count, and 16 and 32 start the two entries; within an
  // entry the offset is at 8 and the size at 12, so byte 15 of an entry is the size's highest.
  const Case cases[] = {
      {"bad magic", [](std::vector<std::uint8_t>& b) { b[0] = 'X'; }},
      {"truncated header", [](std::vector<std::uint8_t>& b) { b.resize(10); }},
      {"too many sections", [](std::vector<std::uint8_t>& b) { b[8] = 65; }},
      {"directory beyond the end", [](std::vector<std::uint8_t>& b) { b[8] = 3; }},
      {"section beyond the end", [](std::vector<std::uint8_t>& b) { b.pop_back(); }},
      {"section inside the directory", [](std::vector<std::uint8_t>& b) { b[16 + 8] = 20; }},
      {"huge size", [](std::vector<std::uint8_t>& b) { b[16 + 15] = 0xFF; }},
      {"empty tag", [](std::vector<std::uint8_t>& b) { b[16] = 0; }},
      {"duplicate tag", [](std::vector<std::uint8_t>& b) { b[32] = 'A'; }},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_FALSE(TrainedFile::Parse(bytes).has_value()) << c.what;
  }
}

}  // namespace
}  // namespace mirrit
