// Discovery: finds the readers on the link and gives each an address.
#include <algorithm>
#include <cstring>
#include <vector>

#include "icreader/context.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/packet.h"
#include "icreader/link/status.h"
#include "icreader/link/transport.h"

namespace ostrel {

namespace {

// Limits the broadcasts of phase one as well as the confirmation rounds of phase two.
constexpr int kPasses = 3;
// 46 bytes up to the frame data plus a 6-byte reader id make 52.
constexpr std::size_t kDiscoveryReply = kPacketData + 6;
constexpr int32_t kDiscoveryTimeoutMs = 1000;
constexpr uint8_t kFirstNumber = 2;
// Addresses 192.168.0.2 to 192.168.0.254.
constexpr int32_t kMaxReaders = 253;
constexpr uint8_t kConfirmCommand = 'G';
constexpr uint8_t kDiscoveryByte = 5;

// Sends `payload` behind the shared headers. BuildPacket writes the headers as they stand, so
// flags, total length and identification are set first; the one-byte broadcast gives a total
// length of 41.
bool SendDiscoveryPacket(const std::vector<uint8_t>& payload) {
  PacketHeaders& headers = Context().link.headers;
  headers.tcp.flags = kFlagsDiscovery;
  headers.ip.total_length = static_cast<uint16_t>(kPacketHeaderSize + payload.size());
  ++headers.ip.identification;
  const std::vector<uint8_t> packet = BuildPacket(&headers, payload);
  return BulkWrite(packet.data(), packet.size());
}

std::array<uint8_t, 6> ReaderIdOf(const std::vector<uint8_t>& packet) {
  std::array<uint8_t, 6> id{};
  std::copy_n(packet.begin() + kPacketData, id.size(), id.begin());
  return id;
}

// Phase one: every expected reader answers the broadcast with its id.
// Answers 0 when all were found, 1 when not, 2 when a reader reported a
// failure (g_Status holds it).
int FindReaders(int32_t expected) {
  std::vector<DiscoveredReader>& readers = Context().link.readers;
  readers.clear();
  int32_t missing = expected;
  for (int pass = 0; pass < kPasses && missing > 0; ++pass) {
    // Sets the destination to 0, which makes AddressesAccepted take replies from any source
    // address.
    ResetHeaders(&Context().link.headers);
    if (!SendDiscoveryPacket({kDiscoveryByte})) continue;
    std::vector<uint8_t> reply;
    // Readers found in an earlier pass answer again; they are not new ones.
    std::size_t replies = static_cast<std::size_t>(missing) + readers.size();
    while (missing > 0 && replies-- > 0) {
      // The broadcast carries no frame, so there is no sequence or command to match. A timeout or
      // a rejected reply ends this pass; the next pass, if one is left, broadcasts again.
      if (!ReceivePacket(&reply, kDiscoveryReply, kDiscoveryTimeoutMs, ReplyMatch{})) break;
      // Checked before the id is read: an accepted reply with status 0 has all 52 bytes, while a
      // refusal may end at byte 46.
      if (reply[kPacketStatus] != 0) {
        g_Status = reply[kPacketStatus];
        return 2;
      }
      const std::array<uint8_t, 6> id = ReaderIdOf(reply);
      if (std::any_of(readers.begin(), readers.end(), [&](const DiscoveredReader& r) { return r.id == id; })) {
        continue;
      }
      DiscoveredReader reader;
      // Numbers follow the order of discovery: the first reader gets 2, the second 3 and the 253rd
      // 254.
      reader.number = static_cast<uint8_t>(kFirstNumber + readers.size());
      reader.id = id;
      readers.push_back(reader);
      --missing;
    }
  }
  return missing > 0 ? 1 : 0;
}

// Phase two: tells every reader its address and collects the confirmations.
int32_t ConfirmReaders() {
  const std::vector<DiscoveredReader>& readers = Context().link.readers;
  // Ten bytes per reader, id then address, so one frame serves them all; two readers make 20
  // bytes.
  std::vector<uint8_t> data;
  for (const DiscoveredReader& reader : readers) {
    data.insert(data.end(), reader.id.begin(), reader.id.end());
    data.insert(data.end(), {192, 168, 0, reader.number});
  }
  const uint8_t sequence = static_cast<uint8_t>(g_SendNr + 1);
  const std::vector<uint8_t> frame = BuildFrame(sequence, kConfirmCommand, 0, data.data(), data.size());
  const ReplyMatch match{.check = true, .sequence = sequence, .command = kConfirmCommand};
  for (int round = 0; round < kPasses; ++round) {
    if (!SendDiscoveryPacket(frame)) return 1;
    // Starts afresh each round, so all readers have to confirm within the same round.
    std::vector<bool> confirmed(readers.size(), false);
    std::vector<uint8_t> reply;
    for (std::size_t i = 0; i < readers.size(); ++i) {
      if (!ReceivePacket(&reply, kDiscoveryReply, kDiscoveryTimeoutMs, match)) break;
      if (reply.size() != kDiscoveryReply || reply[kPacketStatus] != 0) continue;
      // Last byte of the packet's IPv4 source address: a reader counts as confirmed when it
      // answers from its new number and with the matching id.
      const uint8_t number = reply[15];
      for (std::size_t r = 0; r < readers.size(); ++r) {
        if (readers[r].number == number && readers[r].id == ReaderIdOf(reply)) confirmed[r] = true;
      }
    }
    if (std::all_of(confirmed.begin(), confirmed.end(), [](bool ok) { return ok; })) return 0;
  }
  return 1;
}

}  // namespace

}  // namespace ostrel

// Answers 0 on success and 1 on failure. FindReaders has to run first because ConfirmReaders works
// on the list it fills.
int32_t KORVAN_STDCALL gen_BroadcastIP(void) {
  const int32_t expected = std::clamp<int32_t>(g_IPnumber, 0, ostrel::kMaxReaders);
  if (ostrel::FindReaders(expected) != 0) return 1;
  return ostrel::ConfirmReaders();
}
