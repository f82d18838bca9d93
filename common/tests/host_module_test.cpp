/*
 * Checks the host helpers against what the system itself reports: the program folder against
 * /proc/self/exe, the computer name against gethostname, and module loading against a C maths
 * library found on disk. The tests share no state, and the one that changes the environment does
 * so through a ScopedEnv.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "common/host/computer_name.h"
#include "common/host/host_folder.h"
#include "common/module/module.h"
#include "common/testing/scoped_env.h"

using korvan::module::Module;

TEST(HostFolder, IsTheProgramFolderUnlessOverridden) {
  korvan::testing::ScopedEnv env;
  env.Unset("KORVAN_HOST_DIR");
  auto exe = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(korvan::host::HostFolder(), exe.parent_path());
  env.Set("KORVAN_HOST_DIR", "/srv/korvan-host");
  EXPECT_EQ(korvan::host::HostFolder(), "/srv/korvan-host");
}

TEST(ComputerName, FitsFiftyByteBuffer) {
  char expected[256] = {};
  // The last byte is kept out of the size, so its initial zero still ends the string when
  // gethostname cuts a long name without terminating it.
  gethostname(expected, sizeof expected - 1);
  std::string name = korvan::host::ComputerName();
  EXPECT_LT(name.size(), korvan::host::kComputerNameBufferSize);
  // A 60-character host name must come back as its first 49 characters, a shorter one whole.
  EXPECT_EQ(name, std::string(expected).substr(0, 49));
}

TEST(Module, RefusesBareNamesAndReportsMissingSymbols) {
  std::string error;
  // The system loader could find this name by its own search, so a null result shows that the name
  // itself was refused.
  EXPECT_EQ(Module::Open("libm.so.6", &error), nullptr);
  EXPECT_NE(error.find("not absolute"), std::string::npos);

  EXPECT_EQ(Module::Open("/nonexistent/driver.so", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/driver.so"), std::string::npos);

  // The C maths library is present on every machine this builds on.
  std::filesystem::path libm;
  for (const char* dir : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64"}) {
    // There is no break, so the last folder that holds the library wins; any of them serves.
    if (std::filesystem::exists(std::filesystem::path(dir) / "libm.so.6"))
      libm = std::filesystem::path(dir) / "libm.so.6";
  }
  ASSERT_FALSE(libm.empty());
  auto module = Module::Open(libm, &error);
  ASSERT_NE(module, nullptr) << error;
  auto cosine = module->Get<double (*)(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(module->Symbol("no_such_symbol_here", &error), nullptr);
  EXPECT_NE(error.find("no_such_symbol_here"), std::string::npos);
}
