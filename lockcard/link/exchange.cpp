/*
 * Carries out single request and reply exchanges with the encoder and searches the ports for one
 * that answers. Each exchange maps the port number to a path, opens it, writes one frame, reads
 * one reply and closes the port when the SerialPort goes out of scope. Transact reports link
 * failures only; MappedExchange and RawExchange differ in how they then treat the status byte.
 * FindEncoder sets the port and speed in the context that later exchanges use.
 */
#include "lockcard/link/exchange.h"

#include <cstdio>
#include <memory>

#include "lockcard/link/port_path.h"
#include "lockcard/link/status_map.h"
#include "lockcard/settings/keslo_settings.h"

namespace keslo {
namespace {

int32_t OpenPort(const LinkContext& ctx, int32_t port, std::unique_ptr<SerialPort>* opened) {
  const auto path = PortDevicePath(port, PortPatternSetting());
  if (!path) return kLinkCannotOpen;
  return SerialPort::Open(*path, ctx.link_baud, opened);
}

int32_t SendAndReceive(SerialPort& port, uint8_t command, std::span<const uint8_t> data, Reply* reply) {
  const auto frame = EncodeRequestFrame(command, data);
  (void)port.Write(frame);  // a lost request shows up as a missing reply
  return ReadReplyFrame([&port](uint8_t& b) { return port.ReadByte(&b); }, reply);
}

// The probe's two data bytes carry no meaning to the encoder.
constexpr uint8_t kProbeData[2] = {0x00, 0x00};

// The short timeouts allow 100 + 100 = 200 ms per byte instead of 4000, so silent ports do not
// stall the search. Any intact reply with status 0 counts, whatever its data length.
bool Probe(SerialPort& port) {
  port.SetTimeouts(kProbeTimeouts);
  Reply reply;
  return SendAndReceive(port, kCmdVersion, kProbeData, &reply) == kLinkOk && reply.status == 0;
}

// Opens `port` and probes it; false when it does not open or does not answer.
bool PortAnswers(const LinkContext& ctx, int32_t port) {
  std::unique_ptr<SerialPort> serial;
  return OpenPort(ctx, port, &serial) == kLinkOk && Probe(*serial);
}

}  // namespace

int32_t Transact(const LinkContext& ctx, int32_t port, uint8_t command, std::span<const uint8_t> data, Reply* reply,
                 const ReadTimeouts& timeouts) {
  std::unique_ptr<SerialPort> serial;
  if (const int32_t rc = OpenPort(ctx, port, &serial); rc != kLinkOk) return rc;
  serial->SetTimeouts(timeouts);
  return SendAndReceive(*serial, command, data, reply);
}

int32_t MappedExchange(const LinkContext& ctx, uint8_t command, std::span<const uint8_t> data,
                       std::size_t expected_length, Reply* reply) {
  if (const int32_t rc = Transact(ctx, ctx.current_port, command, data, reply); rc != kLinkOk) {
    return rc;
  }
  // Status comes before length, so an error reply reports its mapped code even when it carries no
  // data.
  if (reply->status != 0) return MapDeviceStatus(reply->status);
  if (reply->data_size != expected_length) return kLinkBadLength;
  return kLinkOk;
}

int32_t RawExchange(const LinkContext& ctx, int32_t port, uint8_t command, std::span<const uint8_t> data,
                    Reply* reply) {
  if (const int32_t rc = Transact(ctx, port, command, data, reply); rc != kLinkOk) return rc;
  return reply->status;
}

int32_t Beep(const LinkContext& ctx, uint8_t sound) {
  Reply reply;
  const uint8_t data[1] = {sound};
  return MappedExchange(ctx, kCmdBuzzer, data, 0, &reply);
}

int32_t ReadVersionWord(const LinkContext& ctx, uint16_t* version) {
  Reply reply;
  const int32_t rc = MappedExchange(ctx, kCmdVersion, {}, 2, &reply);
  // *version is written only on success; the length check has ensured that both bytes arrived.
  if (rc == kLinkOk) *version = static_cast<uint16_t>(reply.data[0] | reply.data[1] << 8);
  return rc;
}

void FormatVersionText(uint16_t version, char (&text)[11]) {
  static constexpr const char* kModels[4] = {"EN", "UD", "DR", "UD"};
  // The low 14 bits hold the number: 0x4065 has top bits 01 and number 101, giving "57UD1.01". The
  // largest, 16383, prints as "163.83" and just fills the buffer with its terminator.
  const unsigned number = version & 0x3FFFu;
  std::snprintf(text, sizeof text, "57%s%u.%02u", kModels[version >> 14], number / 100, number % 100);
}

int32_t FindEncoder(LinkContext* ctx, int32_t limit, int32_t first) {
  ctx->link_baud = kLinkBaud;
  ctx->current_port = first;
  if (PortAnswers(*ctx, ctx->current_port)) return ctx->current_port;

  ctx->current_port = 1;
  // Port 1 is probed even when limit is 1 or less. With limit 4 the ports are 1, 2 and 3, and
  // `first` may be probed a second time.
  do {
    if (PortAnswers(*ctx, ctx->current_port)) return ctx->current_port;
    ++ctx->current_port;
  } while (ctx->current_port < limit);
  ctx->current_port = 1;
  return -1;
}

}  // namespace keslo
