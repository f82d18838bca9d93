// Opening the reader (discovery, firmware probe) and the classic device API.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "common/testing/temp_dir.h"
#include "icreader/context.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/status.h"
#include "icreader/tests/sim_harness.h"

namespace ostrel {
namespace {

using ostrel_test::Big16;
using ostrel_test::Message;
using ostrel_test::UsbCall;

// Calls the exported reader functions against simulated readers and judges them by return code, by
// the shared globals such as g_Status, and by the USB calls and messages the simulator logged.
// Tests of discovery add readers and call ic_init or gen_BroadcastIP themselves, while the others
// start from Open(), which leaves an empty log. A fault has to be armed before the call it should
// hit. In an ordinary frame byte 40 is the sequence number, and command, sub, status, a two-byte
// length and the data follow from byte 41.
class DeviceApiTest : public ostrel_test::SimulatedReaderTest {};

// Tells a discovery broadcast by its one payload byte, 5, after 40 header bytes. A confirmation
// also carries 0x5000 at offset 32 but is longer, so the size test keeps it out, and the number
// found equals the number of discovery passes.
std::vector<Message> DiscoveryBroadcasts(const std::vector<Message>& sent) {
  std::vector<Message> found;
  for (const Message& m : sent) {
    if (m.bytes.size() == 41 && m.bytes[40] == 5 && Big16(m.bytes, 32) == 0x5000) found.push_back(m);
  }
  return found;
}

TEST_F(DeviceApiTest, InitDiscoversOneReaderAndProbesItsFirmware) {
  sim_.AddReader(1, 0x305);
  EXPECT_EQ(ic_init(0, 0), 1);
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_NUMBER), 2);
  EXPECT_EQ(Context().link.firmware_version, 0x305);
  EXPECT_TRUE(Context().link.firmware_probed);
  EXPECT_EQ(g_nAllCardType, 22);  // info.inf was loaded

  const std::vector<UsbCall> calls = sim_.UsbCalls();
  ASSERT_GE(calls.size(), 4u);
  // Drain, link reset, packet mode twice.
  EXPECT_EQ(calls[0].operation, OSTREL_SIM_BULK_READ);
  EXPECT_EQ(calls[0].length, 128);
  EXPECT_EQ(calls[0].timeout_ms, 80);
  EXPECT_EQ(calls[1].operation, OSTREL_SIM_CONTROL_WRITE);
  EXPECT_EQ(calls[1].bytes[0], 2);
  for (int i : {2, 3}) {
    EXPECT_EQ(calls[i].operation, OSTREL_SIM_CONTROL_WRITE);
    EXPECT_EQ(calls[i].bytes[0], 3);
    EXPECT_EQ(calls[i].bytes[1], 0);
    EXPECT_EQ(calls[i].timeout_ms, 1000);
  }

  const std::vector<Message> sent = sim_.HostMessages();
  ASSERT_EQ(sent.size(), 3u);  // broadcast, confirmation, information request
  const std::vector<uint8_t>& broadcast = sent[0].bytes;
  EXPECT_TRUE(ostrel_test::ReferencePacketValid(broadcast));
  EXPECT_EQ(Big16(broadcast, 2), 41);
  EXPECT_EQ(Big16(broadcast, 4), 1);  // identification restarts with the headers
  EXPECT_EQ(Big16(broadcast, 32), 0x5000);
  EXPECT_EQ(broadcast[40], 5);

  const std::vector<uint8_t>& confirm = sent[1].bytes;
  EXPECT_TRUE(ostrel_test::ReferencePacketValid(confirm));
  // The formula gives 56: the 40 header bytes and the 16 payload bytes compared below.
  EXPECT_EQ(Big16(confirm, 2), 10 * (1 + 2) + 26);
  EXPECT_EQ(Big16(confirm, 4), 2);
  EXPECT_EQ(Big16(confirm, 32), 0x5000);
  EXPECT_EQ(std::vector<uint8_t>(confirm.begin() + 40, confirm.end()),
            (std::vector<uint8_t>{static_cast<uint8_t>(1), 'G', 0, 0, 0, 10, 0x10, 0x20, 0x30, 0x40, 0x50, 1, 192, 168,
                                  0, 2}));
  EXPECT_EQ(sent[2].bytes[41], 3);  // information request
}

TEST_F(DeviceApiTest, InitNumbersTwoReaders) {
  sim_.AddReader(1, 0x300);
  sim_.AddReader(2, 0x300);
  // Sets how many readers discovery must find before ic_init may succeed. One broadcast is enough
  // here because both readers answer it.
  g_IPnumber = 2;
  EXPECT_EQ(ic_init(0, 0), 1);
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_NUMBER), 2);
  EXPECT_EQ(sim_->counter(1, OSTREL_SIM_NUMBER), 3);
  EXPECT_EQ(DiscoveryBroadcasts(sim_.HostMessages()).size(), 1u);
}

TEST_F(DeviceApiTest, InitFailsAfterThreePassesWhenAReaderIsMissing) {
  struct Case {
    const char* name;
    bool second_reader_silent;
  } cases[] = {{"one reader only", false}, {"silent second reader", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework runs SetUp once per test, so it is repeated here to keep the readers and log
    // of the first case out of the second.
    SetUp();
    sim_.AddReader(1, 0x300);
    if (c.second_reader_silent) {
      const int32_t second = sim_.AddReader(2, 0x300);
      // The fault has to last through all three passes. If it ran out earlier, a later pass would
      // find the second reader and ic_init would return 1.
      sim_->set_fault(second, OSTREL_SIM_FAULT_SILENT, -1, 0);
    }
    g_IPnumber = 2;
    EXPECT_EQ(ic_init(0, 0), 0);
    EXPECT_EQ(DiscoveryBroadcasts(sim_.HostMessages()).size(), 3u);
    // The reader found in the first pass is kept, not counted twice.
    EXPECT_EQ(Context().link.readers.size(), 1u);
  }
}

TEST_F(DeviceApiTest, DiscoveryEndsAtAReaderReportingFailure) {
  sim_.AddReader(1, 0x300);
  sim_->set_fault(0, OSTREL_SIM_FAULT_STATUS, 1, 0x55);
  // A reader that reports an error ends the search after one broadcast, whereas a missing reader
  // uses up three. The reader's status byte is passed on in g_Status.
  EXPECT_EQ(gen_BroadcastIP(), 1);
  EXPECT_EQ(g_Status, 0x55);
  EXPECT_EQ(DiscoveryBroadcasts(sim_.HostMessages()).size(), 1u);
}

TEST_F(DeviceApiTest, InitWithoutInfoFileStillOpensTheReader) {
  korvan::testing::TempDir empty("ostrel-no-datfiles");
  env_.Set("OSTREL_DATFILES", empty.path());
  sim_.AddReader(1, 0x300);
  EXPECT_EQ(ic_init(0, 0), 1);
  // Drops the traffic of ic_init, so that the empty log checked at the end speaks for gen_Read
  // alone.
  sim_->clear_log();
  gen_SetCurCardName("AT24C02");
  uint8_t reply[4];
  const uint8_t address[] = {0, 0};
  const int32_t status_before = g_Status;
  EXPECT_EQ(gen_Read(2, nullptr, address, reply, 4), 1);
  // The read is refused before anything is sent, and g_Status keeps its old value, so a caller can
  // learn of this failure only from the return code.
  EXPECT_EQ(g_Status, status_before);
  EXPECT_TRUE(sim_.UsbCalls().empty());
}

TEST_F(DeviceApiTest, InitResetsCardAndLinkState) {
  Open(0x311);
  gen_SetCurCardName("AT24C02");
  g_Init = 1;
  Accel45d_Enable(1);
  // The reader now reports another version than the one it was opened with, so 0x300 below can
  // only come from a new probe and not from the remembered 0x311.
  sim_->set_firmware(0, 0x300);
  EXPECT_EQ(ic_init(0, 0), 1);
  EXPECT_STREQ(g_szCurCardName, "");
  EXPECT_EQ(g_Init, 0);
  EXPECT_FALSE(Context().link.dataflash_acceleration);
  EXPECT_EQ(Context().link.exchange_attempts, 3);
  EXPECT_EQ(Context().link.firmware_version, 0x300);
}

TEST_F(DeviceApiTest, BeepAndCardPower) {
  Open();
  EXPECT_EQ(dv_beep(1, 50), 0);
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_BEEPS), 1);
  EXPECT_EQ(sim_.HostMessages().at(0).bytes[41], 5);

  struct Case {
    int16_t (*call)(int32_t);
    uint8_t data;
  } cases[] = {{turn_on, 1}, {turn_off, 0}, {turn_on, 1}};
  for (const Case& c : cases) {
    sim_->clear_log();
    EXPECT_EQ(c.call(1), 0);
    EXPECT_EQ(sim_->counter(0, OSTREL_SIM_CARD_POWER), c.data);
    const std::vector<uint8_t> p = sim_.HostMessages().at(0).bytes;
    // Command 2, sub 0, status 0, the length 0x0001 high byte first, then the single data byte: 1
    // switches the card on, 0 switches it off.
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 41, p.end()), (std::vector<uint8_t>{2, 0, 0, 0, 1, c.data}));
  }
}

TEST_F(DeviceApiTest, FailuresAreReportedPerCallConvention) {
  Open(0x311);
  // The count of 3 covers one reply for each of the three calls below. dv_beep reports the failure
  // as 1, turn_on and turn_off as -1.
  sim_->set_fault(0, OSTREL_SIM_FAULT_STATUS, 3, 0x21);
  EXPECT_EQ(dv_beep(1, 0), 1);
  EXPECT_EQ(turn_on(1), -1);
  EXPECT_EQ(turn_off(1), -1);
  EXPECT_EQ(g_Status, 0x21);
  EXPECT_EQ(gen_GetStatus(), 0x21);
}

TEST_F(DeviceApiTest, GetStatusReportsCardPresence) {
  Open();
  int16_t state = -5;
  EXPECT_EQ(get_status(1, &state), 0);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(g_Status, 0);

  sim_->remove_card(0);
  EXPECT_EQ(get_status(1, &state), 0);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(g_Status, 0xFF);
  // gen_CheckCard itself succeeds with "no card" left in the status.
  EXPECT_EQ(gen_CheckCard(1), 0);
  EXPECT_EQ(g_Status, 0xFF);

  // Any other answer leaves the caller's value alone.
  sim_->set_fault(0, OSTREL_SIM_FAULT_NO_REPLY, 3, 0);
  // Seven is a value get_status does not store for either card state, so finding it intact shows
  // that the failed call wrote nothing.
  state = 7;
  EXPECT_EQ(get_status(1, &state), -1);
  EXPECT_EQ(state, 7);
}

TEST_F(DeviceApiTest, GetStatusKeepsValueForAnUnknownAnswerByte) {
  Open();
  // The card check answers something other than 0 or 0xFF.
  sim_->set_fault(0, OSTREL_SIM_FAULT_CHECK_ANSWER, 1, 0x07);
  int16_t state = 9;
  // The call returns 0 because the exchange itself worked, yet state is not written. A caller must
  // therefore set state beforehand and cannot take 0 as proof of a fresh value.
  EXPECT_EQ(get_status(1, &state), 0);
  EXPECT_EQ(g_Status, 0x07);
  EXPECT_EQ(state, 9);
}

TEST_F(DeviceApiTest, FixedCommandsSendTheirFrames) {
  Open();
  struct Case {
    const char* name;
    int32_t (*call)();
    std::vector<uint8_t> frame_tail;  // command, sub, status, length, data
  } cases[] = {
      {"beep", [] { return gen_Beep(); }, {5, 0, 0, 0, 0}},
      {"set safe flag", [] { return gen_SetSafeFlag(); }, {6, 0, 0, 0, 1, 1}},
      {"clear safe flag", [] { return gen_ClearSafeFlag(); }, {6, 0, 0, 0, 1, 0}},
      {"memory", [] { return gen_GetMemory(1); }, {0x42, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim_->clear_log();
    EXPECT_EQ(c.call(), 0);
    const std::vector<uint8_t> p = sim_.HostMessages().at(0).bytes;
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 41, p.end()), c.frame_tail);
  }
  // The log is cleared at the start of each case, so it now holds only the last one, the memory
  // query.
  EXPECT_EQ(sim_.CallsOf(OSTREL_SIM_BULK_READ).at(0).timeout_ms, 50);  // memory query

  uint8_t info[72] = {};
  EXPECT_EQ(gen_GetInfo(info), 0);
  // Compares the 23 characters of the text without a terminating zero.
  EXPECT_EQ(std::memcmp(info, "OSTREL SIMULATED READER", 23), 0);
  EXPECT_EQ(info[70], 0x03);
  EXPECT_EQ(info[71], 0x00);
}

TEST_F(DeviceApiTest, LegacyEntryPointsAnswerFixedValues) {
  char version[3] = {'x', 'x', 'x'};
  EXPECT_EQ(lib_ver(version), 0);
  EXPECT_EQ(version[0], '2');
  EXPECT_EQ(version[1], '5');
  // lib_ver writes two characters and no terminator, so a caller who wants a string must add the
  // zero.
  EXPECT_EQ(version[2], 'x');
  uint8_t buffer[8] = {};
  EXPECT_EQ(auto_pull(1), -1);
  for (auto stub : {srd_dvsc, srd_snr, srd_ver, swr_dvsc, cmp_dvsc}) EXPECT_EQ(stub(1, 8, buffer), 0);
  for (auto stub : {set_baud, setsc_md, val_dec, val_inc, val_read, val_set}) EXPECT_EQ(stub(1, 9600), 0);
  EXPECT_EQ(chk_card(1), 0);
  EXPECT_EQ(srd_eeprom(1, 0, 8, buffer), 0);
  EXPECT_EQ(swr_eeprom(1, 0, 8, buffer), 0);
  EXPECT_EQ(gen_Open(1, 9600), 0);
  for (auto call : {gen_SetConnectType, gen_SetProtocol, chk_baud}) EXPECT_EQ(call(3), 0);
  EXPECT_EQ(ic_exit(1), 0);
  EXPECT_FALSE(Context().info.IsOpen());
  // No reader was added and nothing was sent, so the 0 from calls such as chk_card says nothing
  // about a card being there.
  EXPECT_TRUE(sim_.UsbCalls().empty());
}

}  // namespace
}  // namespace ostrel
