// AT88SC153 and AT88SC1608 secure memories. The AT88SC153 keeps its three
// 64-byte user zones and its 64-byte configuration zone in one memory (the
// configuration from 192); the AT88SC1608 has eight 256-byte user zones and
// a separate 128-byte configuration zone. Configuration fields: access
// registers, Nc, the authentication attempt counter at 32, Ci, Gc and the
// password sets (write-code counter, write code, read-code counter, read
// code). Counters lose their lowest set bit per wrong attempt and lock at 0.
// The card program answers a code it accepted with 9 (AT88SC153) or 8
// (AT88SC1608), otherwise with the attempts left; bit settings with 0.
//
// Authentication: the host sends Q and its answer; the chip runs the cipher
// over its cryptogram (on the AT88SC153 the counter byte and Ci together, as
// the host reads them), Gc and Q. A right answer renews Ci and sets the
// counter to 0xFF; a wrong one costs an attempt. OSTREL_SIM_FAULT_AUTH_COUNTER
// leaves the counter at the fault's value whatever the outcome.
#include <algorithm>

#include "icreader/simulator/chips/authentication_cipher.h"
#include "icreader/simulator/chips/chip_model.h"
#include "icreader/simulator/ostrel_sim_control.h"

namespace ostrel_sim {

namespace {

constexpr std::string_view kTypes153[] = {"AT88SC153"};
constexpr std::string_view kTypes1608[] = {"AT88SC1608"};
constexpr std::size_t kCounter = 32;
constexpr std::size_t kDcr = 24;

struct Layout {
  std::size_t zones;
  std::size_t zone_size;
  std::size_t config_size;
  std::size_t access_registers;
  std::size_t nc;
  std::size_t ci;
  std::size_t ci_size;
  std::size_t gc;
  std::size_t password_base;
  std::size_t password_sets;
  uint8_t accepted;
};

constexpr Layout k153{.zones = 3,
                      .zone_size = 64,
                      .config_size = 64,
                      .access_registers = 12,
                      .nc = 25,
                      .ci = 33,
                      .ci_size = 7,
                      .gc = 40,
                      .password_base = 48,
                      .password_sets = 2,
                      .accepted = 9};
constexpr Layout k1608{.zones = 8,
                       .zone_size = 256,
                       .config_size = 128,
                       .access_registers = 16,
                       .nc = 33,
                       .ci = 40,
                       .ci_size = 8,
                       .gc = 48,
                       .password_base = 64,
                       .password_sets = 8,
                       .accepted = 8};

bool Is153(const ChipCard& card) { return card.type == "AT88SC153"; }
const Layout& LayoutOf(const ChipCard& card) { return Is153(card) ? k153 : k1608; }

// The configuration zone as a window on the chip's storage.
std::span<uint8_t> Config(ChipCard& card) {
  if (Is153(card)) return std::span<uint8_t>(card.memory).subspan(192, 64);
  return card.state.config;
}

uint8_t Attempts(uint8_t counter) {
  uint8_t pattern = 0xFF;
  for (uint8_t count = 8; count > 0; --count, pattern = static_cast<uint8_t>(pattern << 1)) {
    if (counter == pattern) return count;
  }
  return 0;
}

Answer ReadSpan(std::span<uint8_t> area, std::size_t at, int32_t length) {
  if (length < 0 || at > area.size() || static_cast<std::size_t>(length) > area.size() - at) {
    return {kStatusOutOfRange, {}};
  }
  return Reply(std::vector<uint8_t>(area.begin() + static_cast<std::ptrdiff_t>(at),
                                    area.begin() + static_cast<std::ptrdiff_t>(at) + length));
}

Answer WriteSpan(ChipCard& card, std::span<uint8_t> area, std::size_t at, const ChipRequest& request,
                 bool configuration) {
  if (request.data.size() != static_cast<std::size_t>(request.length) || at > area.size() ||
      request.data.size() > area.size() - at) {
    return {kStatusOutOfRange, {}};
  }
  // After personalisation the configuration changes only through the chip's
  // own functions.
  if (configuration && card.state.personalised) return Refused();
  std::copy(request.data.begin(), request.data.end(), area.begin() + static_cast<std::ptrdiff_t>(at));
  return {};
}

// Zone reads and writes: the AT88SC153 by card address (configuration from
// 192), the AT88SC1608 by (zone, offset).
Answer ReadZone(ChipCard& card, const ChipRequest& request) {
  if (Is153(card)) return ReadSpan(card.memory, request.address, request.length);
  const std::size_t zone = request.address >> 8;
  if (zone >= k1608.zones) return {kStatusOutOfRange, {}};
  return ReadSpan(std::span<uint8_t>(card.memory).subspan(zone * 256, 256), request.address & 0xFF, request.length);
}

Answer WriteZone(ChipCard& card, const ChipRequest& request) {
  if (Is153(card)) return WriteSpan(card, card.memory, request.address, request, request.address >= 192);
  const std::size_t zone = request.address >> 8;
  if (zone >= k1608.zones) return {kStatusOutOfRange, {}};
  return WriteSpan(card, std::span<uint8_t>(card.memory).subspan(zone * 256, 256), request.address & 0xFF, request,
                   false);
}

// Password set `index`: write code at base + 1, its counter at base + 0; read
// code at base + 5, its counter at base + 4.
Answer VerifyCode(ChipCard& card, const ChipRequest& request) {
  const Layout& layout = LayoutOf(card);
  const std::size_t index = request.address >> 8;
  const bool read_code = (request.address & 0xFF) == 1;
  if (index >= layout.password_sets || request.data.size() != 3) return Reply({0});
  std::span<uint8_t> config = Config(card);
  const std::size_t base = layout.password_base + 8 * index + (read_code ? 4 : 0);
  uint8_t& counter = config[base];
  if (Attempts(counter) == 0) return Reply({0});
  if (std::equal(request.data.begin(), request.data.end(), config.begin() + static_cast<std::ptrdiff_t>(base + 1))) {
    counter = 0xFF;
    card.state.unlocked |= 1u << (2 * index + (read_code ? 1 : 0));
    return Reply({layout.accepted});
  }
  counter = CountDown(counter);
  return Reply({Attempts(counter)});
}

// AT88SC153: writes a code of a set whose write code has been presented.
Answer WriteCode(ChipCard& card, const ChipRequest& request) {
  const std::size_t index = request.address >> 8;
  const bool read_code = (request.address & 0xFF) == 1;
  if (index >= k153.password_sets || request.data.size() != 3) return Reply({0});
  if ((card.state.unlocked & (1u << (2 * index))) == 0) return Reply({0});
  std::span<uint8_t> config = Config(card);
  std::copy(request.data.begin(), request.data.end(),
            config.begin() + static_cast<std::ptrdiff_t>(k153.password_base + 8 * index + (read_code ? 5 : 1)));
  return Reply({k153.accepted});
}

Answer SetBit(uint8_t& byte, std::size_t bit, const ChipRequest& request) {
  if (bit > 7 || request.data.size() != 1 || request.data[0] > 1) return Reply({1});
  byte = static_cast<uint8_t>(request.data[0] != 0 ? byte | (1u << bit) : byte & ~(1u << bit));
  return Reply({0});
}

Answer AccessBit(ChipCard& card, const ChipRequest& request) {
  const Layout& layout = LayoutOf(card);
  const std::size_t zone = request.address >> 8;
  if (zone >= layout.zones || card.state.personalised) return Reply({1});
  return SetBit(Config(card)[layout.access_registers + zone], request.address & 0xFF, request);
}

Answer ConfigBit(ChipCard& card, const ChipRequest& request) {
  if (request.address < 4 || card.state.personalised) return Reply({1});
  return SetBit(Config(card)[kDcr], request.address, request);
}

// AT88SC153: the fuse byte; AT88SC1608: (0, offset) reads the configuration
// zone, (0, 128) the fuse byte.
Answer ReadConfigOrFuse(ChipCard& card, const ChipRequest& request) {
  if (Is153(card) || request.address == 128) {
    if (request.length != 1) return {kStatusOutOfRange, {}};
    return Reply({card.state.fuse});
  }
  if ((request.address >> 8) != 0) return {kStatusOutOfRange, {}};
  return ReadSpan(card.state.config, request.address & 0xFF, request.length);
}

Answer WriteConfig(ChipCard& card, const ChipRequest& request) {
  if ((request.address >> 8) != 8) return {kStatusOutOfRange, {}};
  return WriteSpan(card, card.state.config, request.address & 0xFF, request, true);
}

Answer Personalise(ChipCard& card, const ChipRequest& request) {
  if (request.data.size() != 1) return {kStatusOutOfRange, {}};
  card.state.personalised = true;
  card.state.fuse = 0x00;
  return {};
}

Answer Authenticate(ChipCard& card, const ChipRequest& request) {
  if (request.data.size() != 16) return {kStatusOutOfRange, {}};
  const Layout& layout = LayoutOf(card);
  std::span<uint8_t> config = Config(card);
  uint8_t& counter = config[kCounter];
  if (counter == 0) return Refused();
  // The cryptogram the host was given: on the AT88SC153 the counter byte
  // followed by Ci.
  std::array<uint8_t, 8> ci{};
  const std::size_t from = Is153(card) ? kCounter : layout.ci;
  std::copy_n(config.begin() + static_cast<std::ptrdiff_t>(from), 8, ci.begin());
  std::array<uint8_t, 8> gc{};
  std::copy_n(config.begin() + static_cast<std::ptrdiff_t>(layout.gc), 8, gc.begin());
  std::array<uint8_t, 8> q{};
  std::copy_n(request.data.begin(), 8, q.begin());
  const CipherResult expected = RunAuthenticationCipher(ci, gc, q);
  if (std::equal(expected.host_answer.begin(), expected.host_answer.end(), request.data.begin() + 8)) {
    const std::size_t skip = Is153(card) ? 1 : 0;  // the AT88SC153's Ci follows the counter byte
    std::copy(expected.new_ci.begin() + static_cast<std::ptrdiff_t>(skip), expected.new_ci.end(),
              config.begin() + static_cast<std::ptrdiff_t>(layout.ci));
    counter = 0xFF;
  } else {
    counter = CountDown(counter);
  }
  int32_t forced = 0;
  if (card.reader != nullptr && card.reader->Consume(OSTREL_SIM_FAULT_AUTH_COUNTER, &forced)) {
    counter = static_cast<uint8_t>(forced);
  }
  return {};
}

constexpr ChipOperation kOperations153[] = {
    {.function_id = 2, .command_width = 0, .address_width = 1, .any_card = false, .run = ReadZone},
    {.function_id = 3, .command_width = 0, .address_width = 1, .any_card = false, .run = WriteZone},
    {.function_id = 4, .command_width = 0, .address_width = 2, .any_card = false, .run = VerifyCode},
    {.function_id = 5, .command_width = 0, .address_width = 2, .any_card = false, .run = WriteCode},
    {.function_id = 6, .command_width = 0, .address_width = 2, .any_card = false, .run = AccessBit},
    {.function_id = 7, .command_width = 0, .address_width = 1, .any_card = false, .run = ConfigBit},
    {.function_id = 9, .command_width = 0, .address_width = 0, .any_card = false, .run = ReadConfigOrFuse},
    {.function_id = 10, .command_width = 0, .address_width = 0, .any_card = false, .run = Personalise},
    {.function_id = 11, .command_width = 0, .address_width = 0, .any_card = false, .run = Authenticate},
};

constexpr ChipOperation kOperations1608[] = {
    {.function_id = 2, .command_width = 0, .address_width = 2, .any_card = false, .run = ReadZone},
    {.function_id = 3, .command_width = 0, .address_width = 2, .any_card = false, .run = WriteZone},
    {.function_id = 4, .command_width = 0, .address_width = 2, .any_card = false, .run = VerifyCode},
    {.function_id = 6, .command_width = 0, .address_width = 2, .any_card = false, .run = AccessBit},
    {.function_id = 9, .command_width = 0, .address_width = 2, .any_card = false, .run = ReadConfigOrFuse},
    {.function_id = 10, .command_width = 0, .address_width = 0, .any_card = false, .run = Personalise},
    {.function_id = 11, .command_width = 0, .address_width = 0, .any_card = false, .run = Authenticate},
    {.function_id = 12, .command_width = 0, .address_width = 2, .any_card = false, .run = WriteConfig},
};

void Insert(ChipCard& card) {
  const Layout& layout = LayoutOf(card);
  const bool fresh = card.memory.empty();
  if (Is153(card)) {
    card.memory.resize(256, 0xFF);
  } else {
    card.memory.resize(layout.zones * layout.zone_size, 0xFF);
    card.state.config.assign(layout.config_size, 0xFF);
  }
  card.state.fuse = 0x07;
  if (!fresh && Is153(card)) return;
  std::span<uint8_t> config = Config(card);
  std::fill(config.begin() + static_cast<std::ptrdiff_t>(layout.gc),
            config.begin() + static_cast<std::ptrdiff_t>(layout.gc) + 8, 0x00);
  for (std::size_t set = 0; set < layout.password_sets; ++set) {
    const std::size_t base = layout.password_base + 8 * set;
    config[base + 1] = config[base + 5] = 0xDD;  // factory codes DD 42 97
    config[base + 2] = config[base + 6] = 0x42;
    config[base + 3] = config[base + 7] = 0x97;
  }
}

std::span<uint8_t> Field(ChipCard& card, int32_t which, int32_t index) {
  const Layout& layout = LayoutOf(card);
  std::span<uint8_t> config = Config(card);
  const std::size_t set = static_cast<std::size_t>(std::max(index, 0));
  const std::size_t base = layout.password_base + 8 * set;
  const bool valid_set = index >= 0 && set < layout.password_sets;
  switch (which) {
    case OSTREL_SIM_CHIP_CODE: return valid_set ? config.subspan(base + 1, 3) : std::span<uint8_t>{};
    case OSTREL_SIM_CHIP_CODE_COUNTER: return valid_set ? config.subspan(base, 1) : std::span<uint8_t>{};
    case OSTREL_SIM_CHIP_READ_CODE: return valid_set ? config.subspan(base + 5, 3) : std::span<uint8_t>{};
    case OSTREL_SIM_CHIP_READ_COUNTER: return valid_set ? config.subspan(base + 4, 1) : std::span<uint8_t>{};
    case OSTREL_SIM_CHIP_ACCESS:
      return set < layout.zones ? config.subspan(layout.access_registers + set, 1) : std::span<uint8_t>{};
    case OSTREL_SIM_CHIP_FUSE: return {&card.state.fuse, 1};
    case OSTREL_SIM_CHIP_GC: return config.subspan(layout.gc, 8);
    case OSTREL_SIM_CHIP_CI: return config.subspan(layout.ci, layout.ci_size);
    case OSTREL_SIM_CHIP_AUTH_COUNTER: return config.subspan(kCounter, 1);
    case OSTREL_SIM_CHIP_IDENTITY: return config.subspan(layout.nc, 7);
    default: return {};
  }
}

}  // namespace

const ChipModel kAt88sc153Chip{.card_types = kTypes153, .operations = kOperations153, .insert = Insert, .field = Field};
const ChipModel kAt88sc1608Chip{
    .card_types = kTypes1608, .operations = kOperations1608, .insert = Insert, .field = Field};

}  // namespace ostrel_sim
