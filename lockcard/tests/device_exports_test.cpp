/*
 * Exercises the library's device calls against simulated encoders: frames on the wire, faulty
 * replies, busy ports and the search for an encoder. The KESLO_PORT_PATTERN variable decides which
 * device a port number leads to, and tests change it to rearrange the ports. The library remembers
 * a current port between calls: SetBuzzerSound and LinkEncoder set it and GetEquipmentVersion
 * relies on it, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/testing/scoped_env.h"
#include "common/testing/temp_dir.h"
#include "lockcard/include/keslo.h"
#include "lockcard/tests/encoder_fixture.h"

namespace keslo::test {
namespace {

using KesloDeviceTest = EncoderTest;

TEST_F(KesloDeviceTest, BuzzerRequestIsByteExact) {
  ASSERT_EQ(SetBuzzerSound(kPort, 0x101), 0);  // only the low byte is sent
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  // 7E opens and closes the frame, 8C is the beep command, and the argument 0x101 has been cut to
  // 01.
  EXPECT_EQ(requests[0].wire, (Bytes{0x7E, 0xFF, 0x03, 0x80, 0x31, 0x8C, 0x01, 0x01, 0x8A, 0x55, 0x7E}));
  EXPECT_EQ(Beeps(), Bytes{1});
}

TEST_F(KesloDeviceTest, LinkCodesOfBadReplies) {
  struct Case {
    const char* name;
    Fault fault;
    int32_t code;
  };
  // The codes tell how far a reply got: 253 when no complete frame arrives, 235 for a malformed
  // frame, 240 for a wrong CRC and 239 for a wrong length. Junk ahead of a proper frame is
  // skipped.
  const std::vector<Case> cases = {
      {"proper", Fault::kNone, 0},
      {"junk before the reply", Fault::kJunkThenReply, 0},
      {"empty frame", Fault::kEmptyFrame, 235},
      {"wrong header", Fault::kBadHeader, 235},
      {"bad crc", Fault::kBadCrc, 240},
      {"one data byte too many", Fault::kWrongLength, 239},
      {"length byte above the data", Fault::kLengthMismatch, 239},
      {"silent", Fault::kSilent, 253},
      {"junk only", Fault::kJunk, 253},
      {"no closing flag", Fault::kNoClosingFlag, 253},
  };
  for (const auto& c : cases) {
    // Spoils one reply only, so the next case starts with a working encoder.
    SetFault({.fault = c.fault, .status = 0, .remaining = 1});
    EXPECT_EQ(SetBuzzerSound(kPort, 1), c.code) << c.name;
  }
  // A late reply to a timed-out exchange does not spoil the next one.
  EXPECT_EQ(SetBuzzerSound(kPort, 1), 0);
}

TEST_F(KesloDeviceTest, StatusBytesOfBuzzerVersionAndSerialAreMapped) {
  InsertCard(CardType::k1K);
  const std::vector<std::pair<uint8_t, int32_t>> cases = {{10, 211},  {128, 235}, {144, 2},   {146, 253},
                                                          {165, 212}, {200, 6},   {254, 232}, {1, 6}};
  char serial[11];
  char version[11];
  for (const auto& [status, code] : cases) {
    // Three faulty replies, one for each of the three calls below; with fewer, the last call would
    // meet a proper reply.
    SetFault({.fault = Fault::kStatus, .status = status, .remaining = 3});
    EXPECT_EQ(SetBuzzerSound(kPort, 1), code) << int{status};
    EXPECT_EQ(GetEquipmentVersion(0, version), code) << int{status};
    // The card-serial export passes the status byte on as it came.
    EXPECT_EQ(ReadCardSN(kPort, serial), status) << int{status};
  }
}

TEST_F(KesloDeviceTest, EquipmentVersionText) {
  char text[11] = "untouched";
  ASSERT_EQ(SetBuzzerSound(kPort, 1), 0);  // makes COM1 current
  ASSERT_EQ(GetEquipmentVersion(0, text), 0);
  EXPECT_STREQ(text, "57EN1.05");
  // Bit 15 selects DR instead of EN, and the low 15 bits count hundredths: 12345 becomes 123.45.
  // The resulting ten characters and the terminator fill the buffer exactly.
  encoder_->With([](sim::EncoderFirmware& f) { f.SetVersion(0x8000 | 12345); });
  ASSERT_EQ(GetEquipmentVersion(0, text), 0);
  EXPECT_STREQ(text, "57DR123.45");
  SetFault({.fault = Fault::kWrongLength, .status = 0, .remaining = 1});
  std::strcpy(text, "untouched");
  EXPECT_EQ(GetEquipmentVersion(0, text), 239);
  EXPECT_STREQ(text, "untouched");
}

TEST_F(KesloDeviceTest, PortsThatDoNotExistOrAreBusy) {
  env_.Set("KESLO_PORT_PATTERN", "/nonexistent/tty{n}");
  EXPECT_EQ(SetBuzzerSound(1, 1), 2);
  env_.Set("KESLO_PORT_PATTERN", "/dev/null");  // no serial device
  EXPECT_EQ(SetBuzzerSound(1, 1), 2);
  // Only COM1 is listed, so port 0 leads to no device.
  env_.Set("KESLO_PORT_PATTERN", "COM1=" + encoder_->SlavePath());
  EXPECT_EQ(SetBuzzerSound(0, 1), 2);

  // Another user holds the device.
  const int holder = ::open(encoder_->SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(holder, 0);
  // LOCK_NB makes the attempt fail at once instead of waiting. While this lock is held, the
  // library gives the same answer 2 as for a port that does not exist.
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(SetBuzzerSound(1, 1), 2);
  ::close(holder);
  EXPECT_EQ(SetBuzzerSound(1, 1), 0);
  // The library let go of the device after its exchange.
  const int after = ::open(encoder_->SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(after, 0);
  EXPECT_EQ(::flock(after, LOCK_EX | LOCK_NB), 0);
  ::close(after);
}

TEST(KesloFreshLibraryTest, VersionBeforeAnySearchUsesPortZero) {
  // A private copy of the library starts with its own, untouched state.
  korvan::testing::TempDir folder("keslo-fresh");
  korvan::testing::ScopedEnv env;
  const auto copy = folder.path() / "libkeslo.so";
  // Opening the same file again would return the library already loaded, with its remembered port;
  // a copy under another path gets globals of its own.
  std::filesystem::copy_file(KESLO_LIBRARY_PATH, copy, std::filesystem::copy_options::overwrite_existing);
  void* handle = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  using VersionFn = int32_t (*)(int32_t, char*);
  auto fn = reinterpret_cast<VersionFn>(::dlsym(handle, "GetEquipmentVersion"));
  ASSERT_NE(fn, nullptr);
  // Every port from 1 on leads to a working encoder; only port 0 has none.
  sim::PtyEncoder encoder;
  ASSERT_TRUE(encoder.ok());
  env.Set("KESLO_PORT_PATTERN", encoder.SlavePath());
  char text[11] = "untouched";
  EXPECT_EQ(fn(0, text), 2);
  EXPECT_STREQ(text, "untouched");
  // Once a call names a port, the same copy reaches the encoder.
  using BuzzerFn = int32_t (*)(int32_t, int32_t);
  auto buzzer = reinterpret_cast<BuzzerFn>(::dlsym(handle, "SetBuzzerSound"));
  ASSERT_NE(buzzer, nullptr);
  EXPECT_EQ(buzzer(5, 1), 0);
  EXPECT_EQ(fn(0, text), 0);
  EXPECT_STREQ(text, "57EN1.05");
  ::dlclose(handle);
}

TEST(KesloNotSupportedTest, AlwaysAnswer121) {
  EXPECT_EQ(LinkDataRegister(1, 2, 3, 4, 5, 6, 7, 8, 9, 10), 121);
  EXPECT_EQ(InstallationCard2(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                              26, 27, 28, 29, 30, 31, 32, 33, 34),
            121);
}

// Several simulated encoders on several ports.
class KesloPortSearchTest : public KesloEnvironmentTest {
 protected:
  sim::PtyEncoder& Add(Fault fault) {
    encoders_.push_back(std::make_unique<sim::PtyEncoder>());
    auto& e = *encoders_.back();
    EXPECT_TRUE(e.ok());
    e.With([&](sim::EncoderFirmware& f) { f.SetFault({.fault = fault}); });
    return e;
  }
  // Builds a list such as "COM1=path,COM2=path,", trailing comma included. Ports left out of it
  // lead to no device.
  void MapPorts(const std::vector<std::pair<int, sim::PtyEncoder*>>& ports) {
    std::string setting;
    for (const auto& [n, e] : ports) {
      setting += "COM" + std::to_string(n) + "=" + e->SlavePath() + ",";
    }
    env_.Set("KESLO_PORT_PATTERN", setting);
  }
  // Counts requests that arrived, including those a silent encoder left unanswered.
  static size_t RequestCount(sim::PtyEncoder& e) {
    return e.With([](sim::EncoderFirmware& f) { return f.requests().size(); });
  }

  // Held by pointer so that references returned by Add stay valid when later calls grow the
  // vector.
  std::vector<std::unique_ptr<sim::PtyEncoder>> encoders_;
};

TEST_F(KesloPortSearchTest, FindsTheEncoderAmongSilentAndJunkPorts) {
  auto& silent = Add(Fault::kSilent);
  auto& junk = Add(Fault::kJunk);
  auto& real = Add(Fault::kNone);
  MapPorts({{1, &silent}, {2, &junk}, {3, &real}});
  char version[11] = {};
  // The fourth argument is the port tried first. If it fails, the search sweeps upward from port 1
  // and returns the port that answered, so the order here is 1, 1, 2, 3.
  EXPECT_EQ(LinkEncoder(5, 0, 0, 1, 0, 0, 0, version, 0, 0), 3);
  EXPECT_STREQ(version, "57EN1.05");
  EXPECT_EQ(RequestCount(silent), 2u);  // the first port, then again from port 1
  EXPECT_EQ(RequestCount(junk), 1u);
  const auto requests = real.With([](sim::EncoderFirmware& f) { return f.requests(); });
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].command, 0x8D);
  EXPECT_EQ(requests[0].data.size(), 2u);  // the probe
  EXPECT_EQ(requests[1].command, 0x8C);    // the beep
  EXPECT_EQ(requests[2].command, 0x8D);    // the version
  EXPECT_TRUE(requests[2].data.empty());
  // The found port stays current.
  char text[11];
  EXPECT_EQ(GetEquipmentVersion(0, text), 0);
  EXPECT_EQ(RequestCount(real), 4u);
}

TEST_F(KesloPortSearchTest, FirstPortAnsweringEndsTheSearchAtOnce) {
  auto& silent = Add(Fault::kSilent);
  auto& real = Add(Fault::kNone);
  MapPorts({{1, &silent}, {7, &real}});
  char version[11] = {};
  // The limit of 3 bounds only the sweep. The first try may lie beyond it, and since port 7
  // answers, port 1 never gets a request.
  EXPECT_EQ(LinkEncoder(3, 0, 0, 7, 0, 0, 0, version, 0, 0), 7);
  EXPECT_EQ(RequestCount(silent), 0u);
}

TEST_F(KesloPortSearchTest, NoEncoderTriesEachPortOnceAndLeavesPortOne) {
  std::vector<sim::PtyEncoder*> silent;
  for (int i = 0; i < 5; ++i) silent.push_back(&Add(Fault::kSilent));
  MapPorts({{1, silent[0]}, {2, silent[1]}, {3, silent[2]}, {4, silent[3]}, {5, silent[4]}});
  char version[11] = "untouched";
  // The sweep stops one below the first argument: with 5 it covers ports 1 to 4, and port 3 is
  // asked twice because it was also the first try. Failure returns -1 and leaves the version text
  // alone.
  EXPECT_EQ(LinkEncoder(5, 0, 0, 3, 0, 0, 0, version, 0, 0), -1);
  EXPECT_STREQ(version, "untouched");
  EXPECT_EQ(RequestCount(*silent[0]), 1u);
  EXPECT_EQ(RequestCount(*silent[1]), 1u);
  EXPECT_EQ(RequestCount(*silent[2]), 2u);
  EXPECT_EQ(RequestCount(*silent[3]), 1u);
  EXPECT_EQ(RequestCount(*silent[4]), 0u);
  // Port 1 is current now.
  silent[0]->With([](sim::EncoderFirmware& f) { f.SetFault({}); });
  char text[11];
  EXPECT_EQ(GetEquipmentVersion(0, text), 0);
}

TEST_F(KesloPortSearchTest, ProbeRejectsAnErrorStatus) {
  auto& refusing = Add(Fault::kStatus);
  // A reply frame alone does not make a port count as found; with status 0x85 the search moves on
  // to port 2.
  refusing.With([](sim::EncoderFirmware& f) { f.SetFault({.fault = Fault::kStatus, .status = 0x85}); });
  auto& real = Add(Fault::kNone);
  MapPorts({{1, &refusing}, {2, &real}});
  char version[11];
  EXPECT_EQ(LinkEncoder(3, 0, 0, 1, 0, 0, 0, version, 0, 0), 2);
}

}  // namespace
}  // namespace keslo::test
