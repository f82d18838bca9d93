/*
 * Points the host folder variable at the test's own folder and reads and writes files there byte
 * for byte.
 */
#include "mobilepay/tests/host_folder_fixture.h"

#include <fstream>
#include <sstream>

#include "common/text/gbk.h"

namespace zenoby::testing {

// A derived fixture that overrides SetUp must call this one, or the variable stays unset for its
// tests.
void HostFolderTest::SetUp() { env_.Set("KORVAN_HOST_DIR", folder_.string()); }

void HostFolderTest::WriteConfig(const std::string& content) const { WriteFileBytes(PathOf("wec.ini"), content); }

void HostFolderTest::WriteStandardConfig(std::uint16_t port, const std::string& merchant_code, int timeout_ms) const {
  WriteConfig(
      "# payment front server\n"
      "SERVER_IP 127.0.0.1\n"
      "SERVERPORT " +
      std::to_string(port) + "\n" + "MCH_NAME " + korvan::text::Gbk("科沃大酒店") + "\n" + "MCH_CODE " + merchant_code +
      "\n" + "TIMEOUT " + std::to_string(timeout_ms) + "\n");
}

// A missing file reads as an empty string, so a caller that must tell the two apart checks for
// existence itself.
std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

}  // namespace zenoby::testing
