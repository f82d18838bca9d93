// A fresh host folder per test, with KORVAN_HOST_DIR pointing at it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/testing/scoped_env.h"
#include "common/testing/temp_dir.h"

namespace zenoby::testing {

class HostFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;

  std::filesystem::path PathOf(const char* name) const { return folder_ / name; }

  // Writes `wec.ini` with raw bytes.
  void WriteConfig(const std::string& content) const;

  // Writes a complete `wec.ini` for 127.0.0.1:`port` with merchant name
  // "科沃大酒店" (GBK), the given merchant code and timeout.
  void WriteStandardConfig(std::uint16_t port, const std::string& merchant_code = "M12345",
                           int timeout_ms = 1000) const;

  korvan::testing::TempDir host_{"zenoby"};
  korvan::testing::ScopedEnv env_;
  const std::filesystem::path folder_ = host_.path();
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace zenoby::testing
