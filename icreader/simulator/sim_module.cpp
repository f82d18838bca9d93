// The simulated reader as a driver module: the driver table libostrel loads
// and the control table tests use.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "common/platform/korvan_export.h"
#include "icreader/include/ostrel_usb_driver.h"
#include "icreader/simulator/chips/chip_model.h"
#include "icreader/simulator/ostrel_sim_control.h"
#include "icreader/simulator/sim_link.h"

namespace {

using ostrel_sim::Link;
using ostrel_sim::SimReader;

// The driver table holds plain function pointers, so these wrappers carry each call to the one
// shared link. A result of 0 means success and 1 failure.
int32_t KORVAN_STDCALL SimControlRead(uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  return Link().ControlRead(buffer, length, timeout_ms);
}
int32_t KORVAN_STDCALL SimBulkRead(uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  return Link().BulkRead(buffer, length, timeout_ms);
}
int32_t KORVAN_STDCALL SimControlWrite(const uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  return Link().ControlWrite(buffer, length, timeout_ms);
}
int32_t KORVAN_STDCALL SimBulkWrite(const uint8_t* buffer, int32_t length, int32_t timeout_ms) {
  return Link().BulkWrite(buffer, length, timeout_ms);
}

void Reset() { Link().Reset(); }

int32_t AddReader(const uint8_t id[6], uint16_t firmware) { return Link().AddReader(id, firmware); }

// ControlWrite looks at the firmware only when a mode is requested, so changing it here does not
// end a direct mode already on.
void SetFirmware(int32_t reader, uint16_t firmware) {
  if (SimReader* r = Link().Reader(reader)) r->firmware = firmware;
}

void InsertCard(int32_t reader, const char* card_type, const uint8_t* memory, int32_t size) {
  SimReader* r = Link().Reader(reader);
  if (r == nullptr) return;
  // The card gets `size` bytes, zero-filled when `memory` is null; a negative size gives an empty
  // card.
  std::vector<uint8_t> bytes(static_cast<std::size_t>(std::max(size, 0)), 0);
  if (memory != nullptr && size > 0) std::memcpy(bytes.data(), memory, static_cast<std::size_t>(size));
  r->InsertCard(card_type != nullptr ? card_type : "", std::move(bytes));
}

void RemoveCard(int32_t reader) {
  // Only the flag changes. Type and bytes stay in the reader but are out of reach: CardMemory
  // returns -1 and card reads and writes are refused.
  if (SimReader* r = Link().Reader(reader)) r->card_present = false;
}

// A negative `reader` arms the link instead of one reader. Arming again replaces the old count: 0
// disarms, Consume counts a positive one down, and a negative one lasts until it is replaced.
// `value` serves the faults that force a status or a card-check answer.
void SetFault(int32_t reader, int32_t fault, int32_t count, int32_t value) {
  if (reader < 0) {
    Link().SetLinkFault(fault, count);
    return;
  }
  if (SimReader* r = Link().Reader(reader)) r->faults[fault] = {count, value};
}

// Card commands are answered with kNoProgram until the next download; the download counter keeps
// its value.
void ForgetProgram(int32_t reader) {
  if (SimReader* r = Link().Reader(reader)) r->program.clear();
}

// Returns the full size even when less is copied: a 300-byte program with a capacity of 100 copies
// 100 bytes and returns 300. A null buffer just asks for the size.
int32_t Program(int32_t reader, uint8_t* buffer, int32_t capacity) {
  SimReader* r = Link().Reader(reader);
  if (r == nullptr) return 0;
  if (buffer != nullptr && capacity > 0) {
    std::memcpy(buffer, r->program.data(),
                std::min<std::size_t>(r->program.size(), static_cast<std::size_t>(capacity)));
  }
  return static_cast<int32_t>(r->program.size());
}

// Returns -1 without a card, so that an empty card, which gives 0, can be told apart from none.
int32_t CardMemory(int32_t reader, uint8_t* buffer, int32_t capacity) {
  SimReader* r = Link().Reader(reader);
  if (r == nullptr || !r->card_present) return -1;
  if (buffer != nullptr && capacity > 0) {
    std::memcpy(buffer, r->card_memory.data(),
                std::min<std::size_t>(r->card_memory.size(), static_cast<std::size_t>(capacity)));
  }
  return static_cast<int32_t>(r->card_memory.size());
}

int32_t Counter(int32_t reader, int32_t which) {
  SimReader* r = Link().Reader(reader);
  if (r == nullptr) return -1;
  switch (which) {
    case OSTREL_SIM_BEEPS: return r->beeps;
    case OSTREL_SIM_DOWNLOADS: return r->downloads;
    case OSTREL_SIM_CARD_POWER: return r->card_power;
    case OSTREL_SIM_SAFE_FLAG: return r->safe_flag;
    case OSTREL_SIM_NUMBER: return r->number;
    default: return -1;
  }
}

int32_t UsbCallCount() { return static_cast<int32_t>(Link().usb_calls().size()); }

// The copied record still points to bytes owned by the log, so they must be used before the next
// ClearLog or Reset.
int32_t UsbCall(int32_t index, OstrelSimUsbCall* out) {
  const auto& calls = Link().usb_calls();
  if (index < 0 || static_cast<std::size_t>(index) >= calls.size() || out == nullptr) return 1;
  *out = calls[static_cast<std::size_t>(index)].call;
  return 0;
}

int32_t MessageCount() { return static_cast<int32_t>(Link().messages().size()); }

int32_t Message(int32_t index, OstrelSimMessage* out) {
  const auto& messages = Link().messages();
  if (index < 0 || static_cast<std::size_t>(index) >= messages.size() || out == nullptr) return 1;
  *out = messages[static_cast<std::size_t>(index)].message;
  return 0;
}

void ClearLog() { Link().ClearLog(); }

// An empty span is the single sign of failure, whether the reader, the card or a model for its
// type is missing, so both callers test only for that. The span is a view, and SetChipValue writes
// through it.
std::span<uint8_t> ChipValue(int32_t reader, int32_t which, int32_t index) {
  SimReader* r = Link().Reader(reader);
  if (r == nullptr || !r->card_present) return {};
  const ostrel_sim::ChipModel* model = ostrel_sim::ChipModelFor(r->card_type);
  if (model == nullptr) return {};
  ostrel_sim::ChipCard card{r->card_type, r->card_memory, r->chip};
  return model->field(card, which, index);
}

int32_t GetChipValue(int32_t reader, int32_t which, int32_t index, uint8_t* buffer, int32_t capacity) {
  const std::span<uint8_t> value = ChipValue(reader, which, index);
  if (value.empty()) return -1;
  if (buffer != nullptr && capacity > 0) {
    std::memcpy(buffer, value.data(), std::min<std::size_t>(value.size(), static_cast<std::size_t>(capacity)));
  }
  return static_cast<int32_t>(value.size());
}

// The length must equal the value's size, so a value is replaced whole or left alone: 2 bytes for
// a 3-byte value return -1.
int32_t SetChipValue(int32_t reader, int32_t which, int32_t index, const uint8_t* bytes, int32_t length) {
  const std::span<uint8_t> value = ChipValue(reader, which, index);
  if (value.empty() || bytes == nullptr || length < 0 || static_cast<std::size_t>(length) != value.size()) return -1;
  std::memcpy(value.data(), bytes, value.size());
  return 0;
}

int32_t ChipRequestCount(int32_t reader) {
  SimReader* r = Link().Reader(reader);
  return r == nullptr ? 0 : static_cast<int32_t>(r->chip_requests.size());
}

int32_t ChipRequest(int32_t reader, int32_t index, OstrelSimChipRequest* out) {
  SimReader* r = Link().Reader(reader);
  if (r == nullptr || out == nullptr || index < 0 || static_cast<std::size_t>(index) >= r->chip_requests.size()) {
    return 1;
  }
  *out = r->chip_requests[static_cast<std::size_t>(index)];
  return 0;
}

}  // namespace

extern "C" {

// A namespace-scope const has internal linkage in C++, even inside an extern "C" block. This
// earlier extern declaration is what makes the table visible outside the module.
KORVAN_EXPORT extern const OstrelUsbDriver ostrel_usb_driver;
const OstrelUsbDriver ostrel_usb_driver = {
    .abi_version = OSTREL_USB_DRIVER_ABI,
    .control_read = SimControlRead,
    .bulk_read = SimBulkRead,
    .control_write = SimControlWrite,
    .bulk_write = SimBulkWrite,
};

KORVAN_EXPORT extern const OstrelSimControl ostrel_sim_control;
// Designated initializers must follow the order of the struct's declaration, and an entry left out
// would become a null pointer.
const OstrelSimControl ostrel_sim_control = {
    .abi_version = OSTREL_SIM_CONTROL_ABI,
    .reset = Reset,
    .add_reader = AddReader,
    .set_firmware = SetFirmware,
    .insert_card = InsertCard,
    .remove_card = RemoveCard,
    .set_fault = SetFault,
    .forget_program = ForgetProgram,
    .program = Program,
    .card_memory = CardMemory,
    .counter = Counter,
    .usb_call_count = UsbCallCount,
    .usb_call = UsbCall,
    .message_count = MessageCount,
    .message = Message,
    .clear_log = ClearLog,
    .chip_value = GetChipValue,
    .set_chip_value = SetChipValue,
    .chip_request_count = ChipRequestCount,
    .chip_request = ChipRequest,
};

}  // extern "C"
