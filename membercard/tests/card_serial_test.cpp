#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/testing/scoped_env.h"
#include "membercard/include/sobrel.h"

namespace sobrel::testing {

class CardSerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen(FAKE_READER_PATH, RTLD_NOW);
    ASSERT_NE(handle_, nullptr);
    configure_ = reinterpret_cast<void (*)(int, int, int, uint32_t)>(dlsym(handle_, "FakeRc500Configure"));
    log_ = reinterpret_cast<int (*)(char*, int)>(dlsym(handle_, "FakeRc500Log"));
    env_.Set("SOBREL_READER_DRIVER", FAKE_READER_PATH);
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
  }
  std::string Log() {
    char buffer[1024];
    log_(buffer, sizeof buffer);
    return buffer;
  }
  ::korvan::testing::ScopedEnv env_;
  void* handle_ = nullptr;
  void (*configure_)(int, int, int, uint32_t) = nullptr;
  int (*log_)(char*, int) = nullptr;
};

TEST_F(CardSerialTest, ResultsAndDriverCallOrder) {
  const std::string open = "init;reset(0);reset(0);";
  const std::string close = "halt;exit;";
  struct Case {
    int request_failures, anticoll_fails, select_fails;
    int32_t result;
    std::string calls;
  } cases[] = {
      {0, 0, 0, 0, "request(0);anticoll(0);select(305419896);buzzer(1,25,25,1);"},
      {1, 0, 0, 0, "request(0);request(0);anticoll(0);select(305419896);buzzer(1,25,25,1);"},
      {2, 0, 0, 50, "request(0);request(0);buzzer(1,25,25,2);"},
      {0, 1, 0, 51, "request(0);anticoll(0);buzzer(1,25,25,2);"},
      {0, 0, 1, 52, "request(0);anticoll(0);select(305419896);buzzer(1,25,25,2);"},
  };
  for (const Case& c : cases) {
    configure_(c.request_failures, c.anticoll_fails, c.select_fails, 0x12345678u);
    uint32_t serial = 7;
    EXPECT_EQ(HybhRead(&serial), c.result);
    EXPECT_EQ(serial, c.result == 0 ? 0x12345678u : 7u);
    EXPECT_EQ(Log(), open + c.calls + close);
  }
}

TEST_F(CardSerialTest, MissingDriverIsNoCard) {
  env_.Set("SOBREL_READER_DRIVER", "/nonexistent/RC500USB.so");
  uint32_t serial = 7;
  EXPECT_EQ(HybhRead(&serial), 50);
  EXPECT_EQ(serial, 7u);
  env_.Set("SOBREL_READER_DRIVER", "RC500USB.so");  // a bare name is never searched for
  EXPECT_EQ(HybhRead(&serial), 50);
}

}  // namespace sobrel::testing
