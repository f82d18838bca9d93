/*
 * Pins the digits and the printed lines of fingerprints, then checks what does and does not change
 * them. Single items come first, followed by files, which must hash like the same bytes added
 * directly. Whole folders come last, where names count along with contents but the order of
 * creation does not.
 */
#include "common/testing/fingerprint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/testing/temp_dir.h"

namespace korvan::testing {
namespace {

// The format is pinned: logs of different versions compare only while the
// same bytes give the same digits. FNV-1a 64 of the little-endian length
// followed by the bytes.
TEST(FingerprintTest, KnownValues) {
  // With nothing added, the value is the FNV-1a offset basis in hexadecimal.
  EXPECT_EQ(Fingerprint().Hex(), "cbf29ce484222325");
  EXPECT_EQ(Fingerprint().Add("a").Hex(), "529a4ddc8ff56bbf");
  EXPECT_EQ(Fingerprint().Add("abc").Add("").Hex(), "737ad8fb43898cf2");
  // An empty item raises the item count but not the byte count, and the lengths mixed into the
  // hash are not counted as bytes.
  EXPECT_EQ(Fingerprint().Add("abc").Add("").Line("set"), "fingerprint set: 737ad8fb43898cf2 (2 items, 3 bytes)");
}

TEST(FingerprintTest, ItemBoundariesAndOrderCount) {
  // Without the lengths both sides would hash the same three bytes, abc.
  EXPECT_NE(Fingerprint().Add("ab").Add("c").value(), Fingerprint().Add("a").Add("bc").value());
  EXPECT_NE(Fingerprint().Add("a").Add("b").value(), Fingerprint().Add("b").Add("a").value());
  EXPECT_NE(Fingerprint().Add("").value(), Fingerprint().value());
}

TEST(FingerprintTest, FilesHashAsTheirContentAndMissingOnesDiffer) {
  TempDir dir("fingerprint");
  // The explicit size 3 is needed because the text holds a zero byte; without it the string would
  // end after x.
  std::ofstream(dir.File("one"), std::ios::binary) << std::string("x\0y", 3);
  Fingerprint file;
  EXPECT_TRUE(file.AddFile(dir.path() / "one"));
  EXPECT_EQ(file.value(), Fingerprint().Add(std::string("x\0y", 3)).value());
  Fingerprint missing, empty;
  EXPECT_FALSE(missing.AddFile(dir.path() / "none"));
  // The temporary stream creates the empty file and closes it at the end of the statement, before
  // AddFile reads it.
  std::ofstream(dir.File("empty"));
  EXPECT_TRUE(empty.AddFile(dir.path() / "empty"));
  EXPECT_NE(missing.value(), empty.value());
}

TEST(FingerprintTest, FoldersHashByNameAndContentInNameOrder) {
  TempDir a("fingerprint"), b("fingerprint");
  std::filesystem::create_directory(a.path() / "sub");
  std::filesystem::create_directory(b.path() / "sub");
  // Written in opposite orders: the folder's fingerprint is the same.
  std::ofstream(a.File("z.dat")) << "zz";
  std::ofstream(a.File("sub/a.dat")) << "aa";
  std::ofstream(b.File("sub/a.dat")) << "aa";
  std::ofstream(b.File("z.dat")) << "zz";
  ::testing::internal::CaptureStdout();
  const Fingerprint fa = PrintFolderFingerprints("model", a.path());
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // Called after the capture has ended, so these lines go to the real stdout.
  EXPECT_EQ(fa.value(), PrintFolderFingerprints("model", b.path()).value());
  // A file's own line hashes its content alone; its name appears only in the label.
  EXPECT_NE(printed.find("fingerprint model/sub/a.dat: " + Fingerprint().Add("aa").Hex()), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("fingerprint model: " + fa.Hex()), std::string::npos) << printed;
  // A renamed file changes it.
  std::filesystem::rename(b.path() / "z.dat", b.path() / "y.dat");
  // y.dat still sorts after sub/a.dat and its content is the same, so only the name can make the
  // difference.
  EXPECT_NE(fa.value(), PrintFolderFingerprints("model", b.path()).value());
}

}  // namespace
}  // namespace korvan::testing
