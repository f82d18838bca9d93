// The control table of the simulated CPU card.
#include <algorithm>
#include <cstring>
#include <memory>

#include "common/platform/korvan_export.h"
#include "icreader/simulator/ostrel_sim_cpucard.h"
#include "icreader/simulator/sim_cpucard.h"
#include "icreader/simulator/sim_link.h"

namespace {

using ostrel_sim::Link;
using ostrel_sim::SimCpuCard;

// Null for an unknown reader and for one without a CPU card; the functions below turn that into no
// action, 0 or -1. The pointer is borrowed and must not be kept past an Insert.
SimCpuCard* Card(int32_t reader) {
  ostrel_sim::SimReader* r = Link().Reader(reader);
  return r == nullptr ? nullptr : r->cpu_card.get();
}

ostrel_sim::ByteString Copy(const uint8_t* bytes, int32_t length) {
  if (bytes == nullptr || length <= 0) return {};
  return ostrel_sim::ByteString(bytes, bytes + length);
}

// Copies what fits but returns the full length, so a null buffer asks for the size: a 16-byte key
// into 8 bytes copies 8 and returns 16.
int32_t CopyOut(const ostrel_sim::ByteString& bytes, uint8_t* buffer, int32_t capacity) {
  if (buffer != nullptr && capacity > 0) {
    std::memcpy(buffer, bytes.data(), std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(capacity)));
  }
  return static_cast<int32_t>(bytes.size());
}

// Puts in a new card object each time, so keys, PINs and purses set on the old one do not carry
// over; set them after this call.
void Insert(int32_t reader) {
  ostrel_sim::SimReader* r = Link().Reader(reader);
  if (r == nullptr) return;
  r->InsertCard("CPUCARD", {});
  r->cpu_card = std::make_shared<SimCpuCard>();
}

void SetKey(int32_t reader, int32_t id, const uint8_t* key, int32_t length) {
  if (SimCpuCard* card = Card(reader)) card->SetKey(id, Copy(key, length));
}

void SetPin(int32_t reader, int32_t id, const uint8_t* pin, int32_t length, int32_t tries) {
  if (SimCpuCard* card = Card(reader)) card->SetPin(id, Copy(pin, length), tries);
}

void SetPurse(int32_t reader, int32_t type, uint32_t balance, uint32_t overdraft_limit) {
  if (SimCpuCard* card = Card(reader)) {
    card->PurseOf(type).balance = balance;
    card->PurseOf(type).overdraft_limit = overdraft_limit;
  }
}

// No card reads as 0, just like an empty purse; Counter gives -1 instead.
uint32_t Balance(int32_t reader, int32_t type) {
  SimCpuCard* card = Card(reader);
  return card == nullptr ? 0 : card->PurseOf(type).balance;
}

int32_t Counter(int32_t reader, int32_t which, int32_t which2) {
  SimCpuCard* card = Card(reader);
  return card == nullptr ? -1 : card->Counter(which, which2);
}

int32_t Key(int32_t reader, int32_t id, uint8_t* buffer, int32_t capacity) {
  SimCpuCard* card = Card(reader);
  const ostrel_sim::ByteString* key = card == nullptr ? nullptr : card->Key(id);
  return key == nullptr ? -1 : CopyOut(*key, buffer, capacity);
}

// The result -1 stands for no card, folder or file, while an empty file gives 0.
int32_t File(int32_t reader, int32_t df, int32_t sfi, uint8_t* buffer, int32_t capacity) {
  SimCpuCard* card = Card(reader);
  if (card == nullptr) return -1;
  const std::optional<ostrel_sim::ByteString> content = card->FileContent(df, sfi);
  return content ? CopyOut(*content, buffer, capacity) : -1;
}

void SetFault(int32_t reader, int32_t fault, int32_t value) {
  if (SimCpuCard* card = Card(reader)) card->SetFault(fault, value);
}

}  // namespace

extern "C" {

// A const object at namespace scope has internal linkage in C++ unless declared extern, so this
// declaration comes before the definition.
KORVAN_EXPORT extern const OstrelSimCpuCard ostrel_sim_cpucard;
// The initializers must keep the member order of the struct.
const OstrelSimCpuCard ostrel_sim_cpucard = {
    .abi_version = OSTREL_SIM_CPUCARD_ABI,
    .insert = Insert,
    .set_key = SetKey,
    .set_pin = SetPin,
    .set_purse = SetPurse,
    .balance = Balance,
    .counter = Counter,
    .key = Key,
    .file = File,
    .set_fault = SetFault,
};

}  // extern "C"
