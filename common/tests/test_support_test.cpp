/*
 * Tests the helpers other tests rely on: scoped environment changes, temporary folders, unique
 * names and code run in a child process. Where a helper undoes or isolates something, the test
 * makes the change in an inner scope or in the child and then checks from outside what is left.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/testing/child_process.h"
#include "common/testing/scoped_env.h"
#include "common/testing/temp_dir.h"
#include "common/testing/unique_name.h"

namespace korvan::testing {
namespace {

// Keeps an empty variable apart from an unset one: "" gives an optional holding an empty string,
// an absent variable gives nullopt. The value is copied because a later setenv may invalidate the
// pointer from getenv.
std::optional<std::string> Get(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

TEST(ScopedEnvTest, PutsBackSetUnsetAndChangedTwiceVariables) {
  ::setenv("KORVAN_SUPPORT_A", "before", 1);
  ::unsetenv("KORVAN_SUPPORT_B");
  {
    ScopedEnv env;
    env.Unset("KORVAN_SUPPORT_A");
    env.Set("KORVAN_SUPPORT_B", "");
    // The second change to this variable must not replace the saved value: "before" has to come
    // back, not the unset state in between.
    env.Set("KORVAN_SUPPORT_A", "second");
    EXPECT_EQ(Get("KORVAN_SUPPORT_A"), "second");
    EXPECT_EQ(Get("KORVAN_SUPPORT_B"), "");
    // Declared after env, so destroyed first: it puts back the empty value, then env removes the
    // variable. In the other order the variable would stay set.
    ScopedEnv inner("KORVAN_SUPPORT_B", "inner");
    EXPECT_EQ(Get("KORVAN_SUPPORT_B"), "inner");
  }
  EXPECT_EQ(Get("KORVAN_SUPPORT_A"), "before");
  EXPECT_EQ(Get("KORVAN_SUPPORT_B"), std::nullopt);
  ::unsetenv("KORVAN_SUPPORT_A");
}

TEST(TempDirTest, FreshFoldersAreRemovedWithTheirContent) {
  std::filesystem::path kept;
  {
    TempDir one("support");
    TempDir two("support");
    EXPECT_NE(one.path(), two.path());
    // A search by rfind from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(one.path().filename().string().rfind("support-", 0), 0u);
    std::filesystem::create_directory(one.path() / "sub");
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before it is checked.
    std::ofstream(one.File("sub/file")) << "x";
    kept = one.path();
    EXPECT_TRUE(std::filesystem::is_regular_file(kept / "sub" / "file"));
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(UniqueNameTest, NamesDifferAndSuitDatabases) {
  const std::string a = UniqueName("scratch"), b = UniqueName("scratch");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind("scratch_", 0), 0u);
  EXPECT_EQ(a.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos) << a;
}

// The child sets its own copy to 1; the parent's copy must stay 0.
int changed_in_child = 0;

TEST(ChildProcessTest, KeepsTheChildsChangesAndReportsItsFailure) {
  ExpectPassesInChildProcess([] {
    changed_in_child = 1;
    ::setenv("KORVAN_SUPPORT_CHILD", "1", 1);
  });
  EXPECT_EQ(changed_in_child, 0);
  EXPECT_EQ(Get("KORVAN_SUPPORT_CHILD"), std::nullopt);
  // The child ends at once with status 3. The macro expects the resulting non-fatal failure, with
  // this text in its message, and so keeps it from failing this test.
  EXPECT_NONFATAL_FAILURE(ExpectPassesInChildProcess([] { ::_exit(3); }), "the child process failed");
}

}  // namespace
}  // namespace korvan::testing
