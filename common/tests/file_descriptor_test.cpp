/*
 * Follows one descriptor through moves, Close and reset, asking the system each time whether it is
 * really open.
 */
#include "common/file/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <utility>

#include "common/testing/temp_dir.h"

namespace korvan::file {
namespace {

// F_GETFD changes nothing and fails on a closed descriptor.
bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(FileDescriptorTest, ClosesOnceAndMovesOwnership) {
  testing::TempDir dir("file-descriptor");
  FileDescriptor first(::open(dir.File("a.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  ASSERT_TRUE(first);
  // The number is kept because the owner no longer gives it after closing.
  const int fd = first.get();
  FileDescriptor second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), fd);
  EXPECT_TRUE(second.Close());
  EXPECT_FALSE(IsOpen(fd));
  // With nothing left to close, Close answers false; closing the number again could hit a
  // descriptor opened since.
  EXPECT_FALSE(second.Close());

  {
    FileDescriptor scoped(::open(dir.File("a.txt").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(scoped);
    second = std::move(scoped);
  }
  const int kept = second.get();
  EXPECT_TRUE(IsOpen(kept));  // moved out of the scope, still open
  second.reset();
  EXPECT_FALSE(IsOpen(kept));
}

}  // namespace
}  // namespace korvan::file
