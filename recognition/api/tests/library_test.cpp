// libmirrit.so as the host sees it: loaded by path, called by export name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "common/testing/scoped_env.h"
#include "recognition/idcard/document/tests/idcard_data_folder.h"

namespace {

// Checks the built shared library from the outside. The names in its dynamic symbol table, as nm
// prints them, must equal those in the exports list file. The fixture then loads the library by
// path and calls exports through looked-up pointers, with environment variables steering where it
// looks for devices and data.
std::set<std::string> ListedExports() {
  std::set<std::string> names;
  std::ifstream in(MIRRIT_EXPORTS_LIST);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    line.erase(std::remove_if(line.begin(), line.end(), ::isspace), line.end());
    if (!line.empty()) names.insert(line);
  }
  return names;
}

std::set<std::string> DynamicSymbols() {
  std::set<std::string> names;
  // --defined-only leaves out the symbols the library merely imports, which would otherwise show
  // up as surplus exports.
  const std::string command = std::string("nm -D --defined-only ") + MIRRIT_LIBRARY;
  FILE* pipe = popen(command.c_str(), "r");
  // An empty set cannot equal the list of 29 names, so a failed popen shows up as a failed
  // comparison.
  if (pipe == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    // nm prints address, type and name separated by spaces, so the name follows the last space,
    // with the newline still attached.
    const std::size_t last = text.find_last_of(' ');
    std::string name = text.substr(last + 1);
    name.erase(name.find_last_not_of("\r\n") + 1);
    names.insert(name);
  }
  pclose(pipe);
  return names;
}

TEST(LibraryTest, DynamicSymbolTableHoldsExactlyTheExports) {
  const std::set<std::string> listed = ListedExports();
  // Pins the list itself: a name added to or dropped from both the list and the library would pass
  // the comparison below.
  EXPECT_EQ(listed.size(), 29u);
  EXPECT_EQ(DynamicSymbols(), listed);
}

class LoadedLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept loaded to the end of the process, as a host keeps it: tables
    // built on first use live as long as the library's code does.
    handle_ = dlopen(MIRRIT_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    // Because of RTLD_NODELETE this only gives back the handle. The library's static state carries
    // over into the next test of the same process.
    if (handle_ != nullptr) dlclose(handle_);
  }
  template <typename F>
  F Get(const char* name) {
    // The cast is unchecked, so F has to match the export's real signature.
    return reinterpret_cast<F>(dlsym(handle_, name));
  }
  void* handle_ = nullptr;
};

using Recog5 = int32_t (*)(const char*, char*, int32_t, int32_t, const char*);
using Recog7 = int32_t (*)(const char*, char*, int32_t, int32_t, int32_t, const char*, int32_t);
using Plain = int32_t (*)();

TEST_F(LoadedLibraryTest, AnswersBeforeLoadIdcardLibrary) {
  ::korvan::testing::ScopedEnv env;
  mirrit::testing::IdCardDataFolder sysfs;  // an empty USB tree
  std::filesystem::remove_all(sysfs.path());
  std::filesystem::create_directories(sysfs.path());
  env.Set("MIRRIT_SYSFS_ROOT", sysfs.path());

  EXPECT_STREQ(Get<const char* (*)()>("GetVersionInfo")(), "Version 2.1.3");
  char record[1072];
  std::memset(record, 'x', sizeof record);
  EXPECT_EQ(Get<Recog5>("RecogDPALL")("a.bmp", record, 1, 0x3F, nullptr), 3);
  EXPECT_EQ(Get<Recog5>("RecogDPOnlyALL")(nullptr, nullptr, 0, 0, nullptr), 3);
  // Still 'x': RecogDPALL, which was given this buffer, refused without touching it.
  // RecogIdcardExALL below fails too, yet zeroes all 1072 bytes first.
  EXPECT_EQ(record[0], 'x');
  EXPECT_EQ(Get<Recog7>("RecogIdcardExALL")("/tmp/a.bmp", record, 0, 0, 0x3F, nullptr, 4), 4);
  EXPECT_EQ(std::count(record, record + sizeof record, 0), 1072);
  EXPECT_EQ(Get<Recog5>("RecogMacaoHKFaceOnlyALL")("/tmp/a.bmp", record, 0, 0x3F, nullptr), 4);
  EXPECT_EQ(Get<Recog5>("RecogTBZOnlyALL")("/tmp/a.bmp", record, 0, 0x3F, nullptr), 3);
  EXPECT_EQ(Get<Recog5>("RecogNewIdcardOnlyALL")("/tmp/a.bmp", record, 0, 0x3F, nullptr), 3);
  EXPECT_EQ(Get<int32_t (*)(const char*, int32_t)>("ScanImageEx")("/tmp/a.bmp", 1), 3);
  EXPECT_EQ(Get<int32_t (*)(const char*, const void*)>("ScanImageOther")("/tmp/a.bmp", record), -2);
  EXPECT_EQ(Get<Plain>("GetButtonDownType")(), 4);
  EXPECT_EQ(Get<Plain>("FeedBackScanner")(), 0);
  EXPECT_EQ(Get<Plain>("CalibrateScanner")(), 8);
  EXPECT_EQ(Get<Plain>("FreeIdcardLibrary")(), 0);
}

// Both loads answer 1, each for a different engine, so the code alone does not tell which one
// failed.
TEST_F(LoadedLibraryTest, LoadAnswersOneWhileAnEngineCannotInitialise) {
  ::korvan::testing::ScopedEnv env;
  mirrit::testing::IdCardDataFolder data;
  env.Set("MIRRIT_DATA_DIR", data.path());
  data.Remove(mirrit::idcard::kPairIndexFileName);
  EXPECT_EQ(Get<Plain>("LoadIdcardLibrary")(), 1);  // the ID-card engine: Dst2.dat missing
  data.WriteAll();
  // The ID-card data is complete now; the travel engine has no data files.
  EXPECT_EQ(Get<Plain>("LoadIdcardLibrary")(), 1);
}

}  // namespace
