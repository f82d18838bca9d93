// The transport against the simulated reader: exact frames, pieces,
// firmware thresholds, retries and rejected replies.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "icreader/context.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/status.h"
#include "icreader/link/transport.h"
#include "icreader/tests/sim_harness.h"

namespace ostrel {
namespace {

using ostrel_test::Big16;
using ostrel_test::Message;
using ostrel_test::UsbCall;

// Tests start with an empty simulator and call Open for the firmware they need. Those that loop
// over cases call SetUp again for each one, or readers and link state of the previous case would
// carry over.
class TransportTest : public ostrel_test::SimulatedReaderTest {};

TEST_F(TransportTest, CommandPacketCarriesEveryHeaderFieldAndTheFrame) {
  Open();
  // Both counters are read before the exchange, because sending advances them and the packet must
  // carry the next values.
  const uint8_t sequence_before = g_SendNr;
  const uint16_t identification_before = Context().link.headers.ip.identification;
  const uint8_t data[] = {0xAB};
  Transact(6, 0, data, 1, nullptr, 0, 1000);
  EXPECT_EQ(g_Status, 0);

  const std::vector<Message> sent = sim_.HostMessages();
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& p = sent[0].bytes;
  // 20 bytes of IP header, 20 of TCP header, 6 of frame header and 1 of data.
  ASSERT_EQ(p.size(), 47u);
  // Covers the two checksum fields, which are not compared by value below.
  EXPECT_TRUE(ostrel_test::ReferencePacketValid(p));
  // IPv4 with a header of five 32-bit words, 20 bytes.
  EXPECT_EQ(p[0], 0x45);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(Big16(p, 2), 47);
  EXPECT_EQ(Big16(p, 4), static_cast<uint16_t>(identification_before + 1));
  EXPECT_EQ(Big16(p, 6), 0);
  // Time to live; the next byte, 6, is the protocol number of TCP.
  EXPECT_EQ(p[8], 32);
  EXPECT_EQ(p[9], 6);
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 12, p.begin() + 20), (std::vector<uint8_t>{192, 168, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(Big16(p, 20), 0);
  EXPECT_EQ(Big16(p, 22), 0);
  const uint32_t sequence = static_cast<uint32_t>(Big16(p, 24)) << 16 | Big16(p, 26);
  // The TCP sequence number is the current time in seconds, so it can only be compared within a
  // tolerance.
  EXPECT_NEAR(static_cast<double>(sequence), static_cast<double>(std::time(nullptr)), 5.0);
  EXPECT_EQ(static_cast<uint32_t>(Big16(p, 28)) << 16 | Big16(p, 30), 1u);
  // The high 4 bits give a TCP header of five words, and the low bit is the FIN flag.
  EXPECT_EQ(Big16(p, 32), 0x5001);
  EXPECT_EQ(Big16(p, 34), 0xFFFF);
  EXPECT_EQ(Big16(p, 38), 0);
  // The frame starts with the new sequence number, then command and sub-command; its header ends
  // with the data length, 1.
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 40, p.end()),
            (std::vector<uint8_t>{static_cast<uint8_t>(sequence_before + 1), 6, 0, 0, 0, 1, 0xAB}));
  // The reader acted on the data byte, so the frame was understood and not merely delivered.
  EXPECT_EQ(sim_->counter(0, OSTREL_SIM_SAFE_FLAG), 0xAB);
}

TEST_F(TransportTest, FrameDataLimitIs978Bytes) {
  Open();
  std::vector<uint8_t> data(979, 1);
  Transact(6, 0, data.data(), 978, nullptr, 0, 1000);
  EXPECT_EQ(g_Status, 0);
  // 46 + 978 = 1024 bytes: sixteen whole 64-byte pieces of 1000 ms each.
  const std::vector<UsbCall> writes = sim_.CallsOf(OSTREL_SIM_BULK_WRITE);
  ASSERT_EQ(writes.size(), 16u);
  for (const UsbCall& w : writes) {
    EXPECT_EQ(w.length, 64);
    EXPECT_EQ(w.timeout_ms, 1000);
  }

  sim_->clear_log();
  const uint8_t sequence_before = g_SendNr;
  Transact(6, 0, data.data(), 979, nullptr, 0, 1000);
  EXPECT_EQ(g_Status, status::kFrameTooLong);
  // The length is refused before anything reaches the USB driver.
  EXPECT_TRUE(sim_.UsbCalls().empty());
  // A refused frame still uses up a sequence number; the cast handles the step from 255 to 0.
  EXPECT_EQ(g_SendNr, static_cast<uint8_t>(sequence_before + 1));
}

TEST_F(TransportTest, PacketIsWrittenInPiecesWithAShorterRemainder) {
  // With 100 data bytes the packet is 40 + 6 + 100 = 146 bytes long.
  Open();
  std::vector<uint8_t> data(100, 7);
  Transact(6, 0, data.data(), 100, nullptr, 0, 1000);
  const std::vector<UsbCall> writes = sim_.CallsOf(OSTREL_SIM_BULK_WRITE);
  ASSERT_EQ(writes.size(), 3u);  // 146 = 64 + 64 + 18
  EXPECT_EQ(writes[0].length, 64);
  EXPECT_EQ(writes[1].length, 64);
  EXPECT_EQ(writes[2].length, 18);
}

// Reply sizes around the 64-byte piece, read by firmware above 0x310.
TEST_F(TransportTest, RepliesAreReadInPiecesAboveFirmware310) {
  // data_length excludes the 46 header bytes, so 18 makes a 64-byte reply and 19 spills one byte
  // into a second piece. transferred lists the bytes received by each read.
  struct Case {
    uint16_t data_length;
    std::vector<int32_t> transferred;
  } cases[] = {
      {18, {64}},      // 64-byte reply: one piece
      {19, {64, 1}},   // 65 bytes: a second piece of which one byte counts
      {82, {64, 64}},  // 128 bytes: two whole pieces
      {83, {64, 64, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data_length);
    SetUp();
    Open(0x311);
    gen_SetCurCardName("AT24C02");
    ASSERT_EQ(gen_Init(), 0);
    // Leaves only the traffic of gen_Read in the log.
    sim_->clear_log();
    std::vector<uint8_t> reply(c.data_length);
    const uint8_t address[] = {0, 10};
    ASSERT_EQ(gen_Read(2, nullptr, address, reply.data(), c.data_length), 0);
    // The simulated card holds its own addresses as data, so reading from address 10 returns 10,
    // 11, 12 and so on.
    for (std::size_t i = 0; i < reply.size(); ++i) EXPECT_EQ(reply[i], static_cast<uint8_t>(10 + i));
    const std::vector<UsbCall> reads = sim_.CallsOf(OSTREL_SIM_BULK_READ);
    ASSERT_EQ(reads.size(), c.transferred.size());
    for (std::size_t i = 0; i < reads.size(); ++i) {
      // The last piece is requested at full size too, even when only 1 byte is due.
      EXPECT_EQ(reads[i].length, 64);
      EXPECT_EQ(reads[i].timeout_ms, 3000);
      EXPECT_EQ(static_cast<int32_t>(reads[i].bytes.size()), c.transferred[i]);
    }
  }
}

// The two thresholds differ by one version: the reset before a command starts at 0x310, while
// reading in pieces and the single attempt start above it. Hence 0x310 is the one case with both
// the reset and the whole read.
TEST_F(TransportTest, FirmwareThresholdsDecideResetLinkAndReading) {
  struct Case {
    uint16_t firmware;
    bool reset_link_first;
    bool whole_read;
    int32_t attempts;
  } cases[] = {
      {0x300, false, true, 3},
      {0x310, true, true, 3},
      {0x311, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firmware);
    SetUp();
    Open(c.firmware);
    EXPECT_EQ(Context().link.firmware_version, static_cast<int16_t>(c.firmware));
    EXPECT_EQ(Context().link.exchange_attempts, c.attempts);
    ASSERT_EQ(gen_Beep(), 0);
    const std::vector<UsbCall> calls = sim_.UsbCalls();
    // ASSERT, because calls[1] and calls.back() are used below.
    ASSERT_GE(calls.size(), 2u);
    if (c.reset_link_first) {
      EXPECT_EQ(calls[0].operation, OSTREL_SIM_CONTROL_WRITE);
      EXPECT_EQ(calls[0].bytes[0], 2);
      EXPECT_EQ(calls[0].timeout_ms, 50);
      EXPECT_EQ(calls[1].operation, OSTREL_SIM_BULK_WRITE);
    } else {
      EXPECT_EQ(calls[0].operation, OSTREL_SIM_BULK_WRITE);
    }
    const UsbCall& read = calls.back();
    EXPECT_EQ(read.operation, OSTREL_SIM_BULK_READ);
    // A beep is answered without data, so the whole reply is just the 46 header bytes; reading in
    // pieces asks for 64 regardless.
    EXPECT_EQ(read.length, c.whole_read ? 46 : 64);
    EXPECT_EQ(read.timeout_ms, c.whole_read ? 1000 : 3000);
  }
}

// Every reply the transport rejects is a failed attempt: retried up to the
// firmware's attempt count, and never left looking like success.
TEST_F(TransportTest, RejectedRepliesFailWithNoValidReplyAtEveryFirmware) {
  // count is how many replies the fault spoils and packets how often the command must be sent.
  // With three attempts, one bad reply means success on the second packet, while three use up
  // every attempt. Firmware 0x311 has a single attempt, so one fault is final; there a missing
  // reply keeps its own status, kReadFailed.
  struct Case {
    int32_t fault;
    uint16_t firmware;
    int32_t count;
    int32_t expected_status;
    std::size_t packets;
  } cases[] = {
      {OSTREL_SIM_FAULT_NAK, 0x300, 1, 0, 2},
      {OSTREL_SIM_FAULT_NAK, 0x300, 3, status::kNoValidReply, 3},
      {OSTREL_SIM_FAULT_NAK, 0x311, 1, status::kNoValidReply, 1},
      {OSTREL_SIM_FAULT_BAD_CHECKSUM, 0x300, 1, 0, 2},
      {OSTREL_SIM_FAULT_BAD_CHECKSUM, 0x300, 3, status::kNoValidReply, 3},
      {OSTREL_SIM_FAULT_BAD_CHECKSUM, 0x311, 1, status::kNoValidReply, 1},
      {OSTREL_SIM_FAULT_WRONG_LENGTH, 0x300, 1, 0, 2},
      {OSTREL_SIM_FAULT_WRONG_LENGTH, 0x300, 3, status::kNoValidReply, 3},
      {OSTREL_SIM_FAULT_WRONG_LENGTH, 0x311, 1, status::kNoValidReply, 1},
      {OSTREL_SIM_FAULT_NO_REPLY, 0x300, 1, 0, 2},
      {OSTREL_SIM_FAULT_NO_REPLY, 0x300, 3, status::kNoValidReply, 3},
      {OSTREL_SIM_FAULT_NO_REPLY, 0x311, 1, status::kReadFailed, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fault " << c.fault << " firmware " << std::hex << c.firmware << " count "
                                    << c.count);
    SetUp();
    Open(c.firmware);
    sim_->set_fault(0, c.fault, c.count, 0);
    // A marker the reader does not send here: success writes 0x00 over it, failure must leave it
    // alone.
    uint8_t answer = 0x77;
    Transact(0x48, 0, nullptr, 0, &answer, 1, 1000);
    EXPECT_EQ(g_Status, c.expected_status);
    EXPECT_EQ(answer, c.expected_status == 0 ? 0x00 : 0x77);  // written only on success
    EXPECT_EQ(sim_.HostMessages().size(), c.packets);
  }
}

// A non-zero status inside a valid reply is an answer, not a transport error. It is passed on in
// g_Status and not retried, so one packet is sent even at 0x300, which allows three.
TEST_F(TransportTest, ReaderStatusByteIsTheOutcome) {
  for (uint16_t firmware : {0x300, 0x311}) {
    SetUp();
    Open(firmware);
    sim_->set_fault(0, OSTREL_SIM_FAULT_STATUS, 1, 0x42);
    EXPECT_EQ(gen_Beep(), 1);
    EXPECT_EQ(g_Status, 0x42);
    EXPECT_EQ(sim_.HostMessages().size(), 1u);
  }
}

TEST_F(TransportTest, UsbWriteFailureStatuses) {
  for (uint16_t firmware : {0x300, 0x311}) {
    SetUp();
    Open(firmware);
    // Five failures are more than the three attempts of firmware 0x300, so no attempt gets
    // through.
    sim_->set_fault(-1, OSTREL_SIM_FAULT_BULK_WRITE, 5, 0);
    EXPECT_EQ(gen_Beep(), 1);
    // Three attempts end in 0x9F; a single attempt keeps the write failure.
    EXPECT_EQ(g_Status, firmware == 0x300 ? status::kNoValidReply : status::kWriteFailed);
  }
}

TEST_F(TransportTest, LateReplyOfAnEarlierRequestIsNotTakenForTheNext) {
  Open();
  // The first check's answer arrives only after its retry: two answers "card
  // present" are then on the link for one request.
  sim_->set_fault(0, OSTREL_SIM_FAULT_LATE, 1, 0);
  // Neither 0 nor 1, so a state that was not written is noticed.
  int16_t state = -1;
  ASSERT_EQ(get_status(1, &state), 0);
  EXPECT_EQ(state, 1);
  // From here the true answer differs from the one left over: taking the stale reply would give
  // state 1 instead of 0.
  sim_->remove_card(0);
  ASSERT_EQ(get_status(1, &state), 0);
  // An absent card is reported through g_Status and state; the call itself still returns 0.
  EXPECT_EQ(g_Status, status::kNoCard);
  EXPECT_EQ(state, 0);
}

TEST_F(TransportTest, DataFlashCommandsTravelDirectlyFramedWhenAccelerated) {
  Open(0x311);
  // Acceleration is granted at this firmware; direct framing also depends on the card name set
  // next.
  EXPECT_EQ(Accel45d_Enable(1), 1);
  gen_SetCurCardName("AT45DB161");

  uint8_t answer = 0x77;
  Transact(0x48, 0, nullptr, 0, &answer, 1, 1000);
  EXPECT_EQ(g_Status, 0);
  EXPECT_EQ(answer, 0);
  std::vector<UsbCall> controls = sim_.CallsOf(OSTREL_SIM_CONTROL_WRITE);
  ASSERT_EQ(controls.size(), 1u);
  // The second byte selects the mode: 1 for direct, 0 for packet.
  EXPECT_EQ(controls[0].bytes, (std::vector<uint8_t>{3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  std::vector<Message> sent = sim_.HostMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].framing, OSTREL_SIM_DIRECT);
  // Direct framing leaves out the 40 header bytes, and the first byte is 0 where a packet carries
  // its sequence number.
  EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0, 0x48, 0, 0, 0, 0}));

  // In direct mode a non-'P' command first returns to packet mode, then back.
  sim_->clear_log();
  Transact(0x48, 0, nullptr, 0, &answer, 1, 1000);
  EXPECT_EQ(g_Status, 0);
  controls = sim_.CallsOf(OSTREL_SIM_CONTROL_WRITE);
  // Both switches come before the command is sent, so the command itself still travels direct.
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0].bytes[1], 0);
  EXPECT_EQ(controls[1].bytes[1], 1);
  EXPECT_EQ(sim_.HostMessages().at(0).framing, OSTREL_SIM_DIRECT);

  // A card command stays direct without another switch.
  sim_->clear_log();
  const uint8_t data[] = {0, 0, 0, 0};
  Transact('P', 3, data, sizeof data, nullptr, 0, 1000);
  EXPECT_TRUE(sim_.CallsOf(OSTREL_SIM_CONTROL_WRITE).empty());
  EXPECT_EQ(sim_.HostMessages().at(0).framing, OSTREL_SIM_DIRECT);
  // Same layout with data: command 'P', sub-command 3, a length ending in 4, then the four bytes.
  EXPECT_EQ(sim_.HostMessages().at(0).bytes, (std::vector<uint8_t>{0, 'P', 3, 0, 0, 4, 0, 0, 0, 0}));
}

TEST_F(TransportTest, WithoutAccelerationEverythingIsPacketFramed) {
  Open(0x300);
  // Firmware 0x300 does not get acceleration, so the card name alone must not cause a mode switch.
  EXPECT_EQ(Accel45d_Enable(1), 0);
  gen_SetCurCardName("AT45DB161");
  EXPECT_EQ(gen_CheckCard(1), 0);
  EXPECT_TRUE(sim_.CallsOf(OSTREL_SIM_CONTROL_WRITE).empty());
  EXPECT_EQ(sim_.HostMessages().at(0).framing, OSTREL_SIM_PACKET);
}

TEST_F(TransportTest, RefusedModeSwitchLeavesItsStatus) {
  Open(0x311);
  ASSERT_EQ(Accel45d_Enable(1), 1);
  gen_SetCurCardName("AT45D041");
  // The reader now claims an old firmware and refuses direct mode.
  sim_->set_firmware(0, 0x300);
  EXPECT_EQ(gen_CheckCard(1), 1);
  EXPECT_EQ(g_Status, status::kModeRefused);
  // After a refused switch the command is not sent in either framing.
  EXPECT_TRUE(sim_.HostMessages().empty());
}

TEST_F(TransportTest, UnloadableDriverFailsEveryExchange) {
  for (const char* path : {"/nonexistent/EasyD12.so", "relative/EasyD12.so"}) {
    SCOPED_TRACE(path);
    // The order matters: ResetLibrary unloads the driver but also points the variable at the
    // simulator, so the bad path has to be set afterwards.
    ostrel_test::ResetLibrary();
    setenv("OSTREL_USB_DRIVER", path, 1);
    // The calls report failure in different ways: ic_init with 0, the beeps with 1, turn_on with
    // -1.
    EXPECT_EQ(ic_init(0, 0), 0);
    EXPECT_EQ(gen_Beep(), 1);
    EXPECT_EQ(g_Status, status::kNoValidReply);
    EXPECT_EQ(dv_beep(1, 10), 1);
    EXPECT_EQ(turn_on(1), -1);
  }
  // Points the variable back at the simulator before the fixture ends.
  ostrel_test::ResetLibrary();
}

}  // namespace
}  // namespace ostrel
