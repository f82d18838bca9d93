/*
 * Finds the current card's program file through the CARDTYPE entries of the info text, parses it
 * as Intel HEX and sends the image to the readers in one packet. DownloadCardProgram runs these
 * steps in order and stops at the first that fails. EnsureInitialised puts g_Init in front of
 * this, so the download is not repeated for each command.
 */
#include "icreader/program/download.h"

#include <algorithm>

#include "icreader/context.h"
#include "icreader/generic/card_layer.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/link_mode.h"
#include "icreader/link/packet.h"
#include "icreader/link/status.h"
#include "icreader/link/transport.h"
#include "icreader/program/intel_hex.h"
#include "icreader/templates/word_reader.h"

namespace ostrel {

namespace {

constexpr uint8_t kDownloadCommand = 0x40;
constexpr int32_t kDownloadTimeoutMs = 5000;
constexpr int32_t kMaxReaders = 253;

bool SafeFileName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::optional<std::string> ReadProgramFile(const std::string& name) {
  for (const std::filesystem::path& folder : {DataFolder(), SystemDataFolder()}) {
    // An empty folder would turn the path into a bare name, looked up in the working directory.
    if (folder.empty()) continue;
    // The first folder that yields the file wins, so DataFolder takes precedence over
    // SystemDataFolder.
    if (std::optional<std::string> text = ReadWholeFile(folder / name, kMaxProgramFile)) return text;
  }
  return std::nullopt;
}

bool SendDownload(const ProgramImage& image) {
  PacketHeaders& headers = Context().link.headers;
  headers.ip.fragment = 0;
  // One reply per reader is awaited, so no single source address may be required.
  headers.ip.destination = 0;
  headers.ip.total_length = static_cast<uint16_t>(kPacketData + image.bytes.size());
  headers.tcp.flags = kFlagsDownload;
  ++headers.ip.identification;
  ++g_SendNr;
  const std::vector<uint8_t> frame = BuildFrame(g_SendNr, kDownloadCommand, 0, image.bytes.data(), image.bytes.size());
  const std::vector<uint8_t> packet = BuildPacket(&headers, frame);
  return BulkWrite(packet.data(), packet.size());
}

}  // namespace

std::optional<std::string> ProgramFileFor(std::string_view info, std::string_view card) {
  WordReader words(info);
  if (!words.SkipPast('%', 1)) return std::nullopt;
  while (std::optional<std::string_view> word = words.Next()) {
    std::string_view value;
    if (!KeyMatches(*word, "CARDTYPE", &value)) continue;
    // The value reads card:file:rest. "AT45D041:flash.hex:3" has colons at 8 and 18, which gives
    // the nine characters "flash.hex".
    const std::size_t first = value.find(':');
    if (first == std::string_view::npos || value.substr(0, first) != card) continue;
    const std::size_t second = value.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view file = value.substr(first + 1, second - first - 1);
    // A refused name ends the search; later entries for the same card are not tried.
    if (!SafeFileName(file)) return std::nullopt;
    return std::string(file);
  }
  return std::nullopt;
}

bool DownloadCardProgram() {
  const std::optional<std::string> info = Context().info.Contents();
  if (!info) return false;
  const std::optional<std::string> file = ProgramFileFor(*info, CurrentCardName());
  if (!file) return false;
  const std::optional<std::string> text = ReadProgramFile(*file);
  if (!text) return false;
  const std::optional<ProgramImage> image = ParseIntelHex(*text);
  if (!image) return false;

  if (!SendDownload(*image)) {
    g_Status = status::kNoValidReply;
    return false;
  }
  // SendDownload has just advanced g_SendNr, so the match has to be built after it.
  const ReplyMatch match{.check = true, .sequence = g_SendNr, .command = kDownloadCommand};
  // At least one answer is awaited, even when g_IPnumber is 0.
  const int32_t readers = std::clamp<int32_t>(g_IPnumber, 1, kMaxReaders);
  std::vector<uint8_t> reply;
  for (int32_t i = 0; i < readers; ++i) {
    if (!ReceivePacket(&reply, kPacketData, kDownloadTimeoutMs, match)) {
      g_Status = status::kNoValidReply;
      return false;
    }
    g_Status = reply[kPacketStatus];
    if (g_Status != status::kSuccess) return false;
  }
  return true;
}

void EnsureInitialised() {
  if (g_Init != 0) return;
  LinkState& link = Context().link;
  if (link.firmware_version > kFirmwareThreshold) {
    // The download is sent as a packet without going through SelectLinkMode, so packet mode has to
    // be set up here. The flags are set first because SwitchToPacketMode changes them only on
    // success.
    link.packet_framing = true;
    link.direct_mode_set = false;
    SwitchToPacketMode();
  }
  gen_Init();
  g_Init = 1;
}

int ForceReinit() {
  g_Init = 0;
  EnsureInitialised();
  return 0;
}

}  // namespace ostrel

// Sets g_Init only on success and leaves it unchanged on failure, unlike EnsureInitialised.
int32_t KORVAN_STDCALL gen_Init(void) {
  if (!ostrel::DownloadCardProgram()) return 1;
  g_Init = 1;
  return 0;
}
