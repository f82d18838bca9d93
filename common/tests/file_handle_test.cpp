/*
 * Checks that a stdio stream has one owner at a time, and that Close reports whether the written
 * data was accepted.
 */
#include "common/file/file_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/testing/temp_dir.h"

namespace korvan::file {
namespace {

TEST(FileHandleTest, ClosesOnceAndMovesOwnership) {
  testing::TempDir dir("file-handle");
  const std::string path = dir.File("a.txt");
  // The folder "missing" does not exist, so opening fails and gives an empty handle.
  EXPECT_FALSE(FileHandle::Open(dir.File("missing/a.txt"), "rb"));
  FileHandle first = FileHandle::Open(path, "wb");
  ASSERT_TRUE(first);
  ASSERT_GE(std::fputs("kept", first.get()), 0);
  FileHandle second(std::move(first));
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  // Closing flushes the buffer; the reader below relies on that to find the text.
  EXPECT_TRUE(second.Close());
  EXPECT_FALSE(second);
  EXPECT_FALSE(second.Close());

  FileHandle reader = FileHandle::Open(path, "rb");
  char text[8] = {};
  ASSERT_NE(std::fgets(text, sizeof text, reader.get()), nullptr);
  EXPECT_STREQ(text, "kept");
  reader = FileHandle::Open(path, "rb");  // the first stream is closed, not leaked
  EXPECT_TRUE(reader);
}

TEST(FileHandleTest, CloseReportsDataTheDeviceRefused) {
  FileHandle full = FileHandle::Open("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  // The short text fits the stdio buffer, so fputs succeeds. The device refuses it only at the
  // flush, which makes Close the one place to see the error.
  ASSERT_GE(std::fputs("buffered", full.get()), 0);
  EXPECT_FALSE(full.Close());
}

}  // namespace
}  // namespace korvan::file
