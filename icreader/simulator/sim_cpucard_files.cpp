// The simulated CPU card's file system, keys, PINs, authentication and
// secure messaging.
#include <algorithm>
#include <numeric>

#include "icreader/simulator/ostrel_sim_cpucard.h"
#include "icreader/simulator/sim_cpucard.h"

namespace ostrel_sim {

namespace {

constexpr uint8_t kSecureBit = 0x04;
constexpr uint8_t kProtectMac = 0x80;
constexpr uint8_t kProtectEnciphered = 0x40;
// A response travels in one short answer of at most 256 bytes (announced
// as 61 00). A protected read answers as much of the file as fits there
// with its 4-byte MAC; enciphered, the Ld byte, the data and the padding
// fill whole 8-byte blocks before the MAC.
constexpr std::size_t kMaxAnswer = 256;
constexpr std::size_t kMacBytes = 4;
constexpr std::size_t kMaxMacRead = kMaxAnswer - kMacBytes;
// The 252 bytes beside the MAC hold 31 whole blocks, 248 bytes; the Ld byte leaves 247 for data,
// which then needs no padding.
constexpr std::size_t kMaxEncipheredRead = (kMaxAnswer - kMacBytes) / 8 * 8 - 1;

CardResponse Status(uint16_t sw) { return CardResponse{.data = {}, .sw = sw}; }

bool IsRecordFile(uint8_t kind) { return kind == 0x2A || kind == 0x2C || kind == 0x2E; }

// The key number in an EF's line-protection key byte (4 x number + 0x73).
std::optional<int32_t> ProtectionKeyId(uint8_t key_byte) {
  // The shift drops the two low bits, so 0x73 gives key 0 and 0x77 key 1; 0xFF and values under
  // 0x70 name no key.
  if (key_byte == 0xFF || key_byte < 0x70) return std::nullopt;
  return (key_byte - 0x70) >> 2;
}

// The initial value is the first 4 challenge bytes and 4 zeros, however long the challenge was.
ByteString Iv(const ByteString& challenge) {
  ByteString iv(challenge.begin(),
                challenge.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(4, challenge.size())));
  iv.resize(8, 0);
  return iv;
}

// Lc is passed in because the MAC covers the length as sent, its own 4 bytes included: 8 data
// bytes with a MAC count as 12.
ByteString HeaderBytes(const CardCommand& command, std::size_t lc) {
  return {command.cla, command.ins, command.p1, command.p2, static_cast<uint8_t>(lc)};
}

}  // namespace

const ByteString* SimCpuCard::Key(int32_t id) const {
  auto it = keys_.find(id);
  return it == keys_.end() ? nullptr : &it->second;
}

// Hands over the challenge and clears it, so one challenge serves one attempt, whether that
// succeeds or not.
ByteString SimCpuCard::TakeChallenge() {
  ByteString challenge = challenge_;
  challenge_.clear();
  return challenge;
}

DedicatedFile* SimCpuCard::FindDf(DedicatedFile* from, uint16_t fid) {
  if (from->fid == fid) return from;
  for (auto& child : from->dfs) {
    if (DedicatedFile* found = FindDf(child.get(), fid)) return found;
  }
  return nullptr;
}

// CreateFile does not compare names, so among duplicates the first in depth-first order wins: a
// parent before its children, an older sibling before a younger one.
DedicatedFile* SimCpuCard::FindDfByName(DedicatedFile* from, const std::string& name) {
  if (from->name == name) return from;
  for (auto& child : from->dfs) {
    if (DedicatedFile* found = FindDfByName(child.get(), name)) return found;
  }
  return nullptr;
}

const DedicatedFile* SimCpuCard::FindDfConst(int32_t fid) const {
  return const_cast<SimCpuCard*>(this)->FindDf(const_cast<DedicatedFile*>(&mf_), static_cast<uint16_t>(fid));
}

// Reads the tree directly, past the line protection. Records are joined in stored order, so a 0x2E
// file gives its newest first.
std::optional<ByteString> SimCpuCard::FileContent(int32_t df, int32_t sfi) const {
  const DedicatedFile* folder = FindDfConst(df);
  if (folder == nullptr) return std::nullopt;
  auto it = folder->efs.find(static_cast<uint8_t>(sfi));
  if (it == folder->efs.end()) return std::nullopt;
  if (!IsRecordFile(it->second.kind)) return it->second.bytes;
  ByteString all;
  for (const ByteString& record : it->second.records) all.insert(all.end(), record.begin(), record.end());
  return all;
}

// A wrong PIN costs a try and the status carries what is left: from 3 tries, 63C2. At zero even
// the right PIN is refused; before that it restores the count to 3, whatever number was set at
// first.
CardResponse SimCpuCard::Verify(const CardCommand& command) {
  auto it = pins_.find(command.p2);
  if (it == pins_.end()) return Status(0x6A88);
  Pin& pin = it->second;
  if (pin.tries <= 0) return Status(0x6983);
  if (command.data != pin.value) {
    --pin.tries;
    return Status(static_cast<uint16_t>(0x63C0 | pin.tries));
  }
  pin.tries = 3;
  return Status(0x9000);
}

CardResponse SimCpuCard::GetChallenge(const CardCommand& command) {
  const int le = command.le.value_or(8);
  if (le > 16) return Status(0x6700);
  challenge_ = Random(static_cast<std::size_t>(le));
  return CardResponse{.data = challenge_, .sw = 0x9000};
}

CardResponse SimCpuCard::Erase() {
  mf_.efs.clear();
  mf_.dfs.clear();
  // Clearing the folders destroys them, so the current pointer must return to the root or it would
  // dangle.
  current_ = &mf_;
  // WriteKey stores under a one-byte number; ids from 0x100 up, such as the purse keys, are
  // outside its reach and survive.
  keys_.erase(keys_.begin(), keys_.lower_bound(0x100));
  pins_.clear();
  return Status(0x9000);
}

// P1 0 selects by two-byte identifier, P1 4 by exact name, both over the whole tree and not just
// below the current folder. A failed search leaves the current folder as it was.
CardResponse SimCpuCard::Select(const CardCommand& command) {
  DedicatedFile* found = nullptr;
  if (command.p1 == 0x00 && command.data.size() == 2) {
    found = FindDf(&mf_, static_cast<uint16_t>(command.data[0] << 8 | command.data[1]));
  } else if (command.p1 == 0x04 && !command.data.empty()) {
    found = FindDfByName(&mf_, std::string(command.data.begin(), command.data.end()));
  } else {
    return Status(0x6A86);
  }
  if (found == nullptr) return Status(0x6A82);
  current_ = found;
  ByteString fci{0x84, static_cast<uint8_t>(found->name.size())};
  fci.insert(fci.end(), found->name.begin(), found->name.end());
  fci.insert(fci.end(), {0xA5, 0x03, 0x88, 0x01, 0x01});
  // The length is taken before the insertion, so it leaves out the 6F header itself: a 4-byte name
  // gives 2 + 4 + 5 = 11.
  fci.insert(fci.begin(), {0x6F, static_cast<uint8_t>(fci.size())});
  return CardResponse{.data = fci, .sw = 0x9000};
}

CardResponse SimCpuCard::CreateFile(const CardCommand& command) {
  const ByteString& d = command.data;
  if (command.cla != 0x80 || d.empty()) return Status(0x6E00);
  if (d[0] == 0x38) {
    if (d.size() < 8 || d.size() > 24) return Status(0x6700);
    const uint16_t fid = static_cast<uint16_t>(command.p1 << 8 | command.p2);
    // Identifiers must be unique over the whole card, as Select takes the first match in the tree.
    if (FindDf(&mf_, fid) != nullptr) return Status(0x6A89);
    auto df = std::make_unique<DedicatedFile>();
    df->fid = fid;
    df->name.assign(d.begin() + 8, d.end());
    df->parent = current_;
    current_->dfs.push_back(std::move(df));
    // The new folder becomes current, so the files created next land in it. It lives on the heap,
    // so the pointer holds when the list of folders grows.
    current_ = current_->dfs.back().get();
    return Status(0x9000);
  }
  if (d.size() != 7) return Status(0x6700);
  // The low six bits are the kind, the top two the line protection: 0xA8 is kind 0x28 with a MAC.
  const uint8_t kind = d[0] & 0x3F;
  const uint8_t sfi = command.p2 & 0x1F;
  if (current_->efs.count(sfi) != 0) return Status(0x6A89);
  ElementaryFile ef;
  ef.kind = kind;
  ef.protection = d[0] & 0xC0;
  ef.key_byte = d[6];
  // The same two bytes are a size or, for kinds 0x2A and 0x2E, a count and a length: 02 10 is 528
  // bytes or 2 records of 16.
  const std::size_t size = static_cast<std::size_t>(d[1] << 8 | d[2]);
  switch (kind) {
    case 0x28:
      ef.size = size;
      ef.bytes.assign(size, 0x00);
      break;
    case 0x2A:
      ef.record_count = d[1];
      ef.record_length = d[2];
      ef.records.assign(ef.record_count, ByteString(ef.record_length, 0xFF));
      break;
    case 0x2E:
      ef.record_count = d[1];
      ef.record_length = d[2];
      break;
    case 0x2C:
    // Kind 0x2C appends records up to this total; kinds 0x3F and 0x2F can be created, but
    // FileCommand refuses them with 6981.
    case 0x3F: ef.size = size; break;
    case 0x2F: break;
    default: return Status(0x6A80);
  }
  current_->efs[sfi] = std::move(ef);
  return Status(0x9000);
}

// Checks and strips the MAC first, then deciphers, since the MAC covers the enciphered bytes.
// Needs a challenge of at least 4 bytes, which is spent even when the command is refused.
std::optional<ByteString> SimCpuCard::OpenCommand(const CardCommand& command, uint8_t protection,
                                                  const ByteString& key) {
  const ByteString challenge = TakeChallenge();
  if (challenge.size() < 4) return std::nullopt;
  ByteString data = command.data;
  if (protection & kProtectMac) {
    if (data.size() < 4) return std::nullopt;
    const ByteString mac(data.end() - 4, data.end());
    data.resize(data.size() - 4);
    ByteString message = HeaderBytes(command, command.data.size());
    message.insert(message.end(), data.begin(), data.end());
    if (SimMac(key, Iv(challenge), message) != mac) return std::nullopt;
  }
  if (protection & kProtectEnciphered) {
    ByteString plain;
    if (!SimDecipher(key, data, &plain)) return std::nullopt;
    data = plain;
  }
  return data;
}

// Enciphers if the file asks for it, then computes the MAC over the result. The MAC is added even
// where the protection is encipherment alone. The caller passes the challenge in, as TakeChallenge
// has already cleared it.
ByteString SimCpuCard::ProtectAnswer(const ByteString& plain, uint8_t protection, const ByteString& key,
                                     const ByteString& challenge) {
  ByteString body = plain;
  if (protection & kProtectEnciphered) {
    body = SimEncipher(key, plain);
    int32_t ld = 0;
    if (TakeFault(OSTREL_SIM_CPU_FAULT_PROTECTED_LD, &ld)) {
      // Swaps the Ld byte before the MAC is computed, so the MAC still matches and the host meets
      // the wrong length alone.
      ByteString clear = SimEcb(key, body, false);
      clear[0] = static_cast<uint8_t>(ld);
      body = SimEcb(key, clear, true);
    }
  }
  ByteString mac = SimMac(key, Iv(challenge), body);
  if (TakeFault(OSTREL_SIM_CPU_FAULT_RESPONSE_MAC)) mac[0] ^= 0x01;
  body.insert(body.end(), mac.begin(), mac.end());
  return body;
}

// With the secure bit, the form is found by trial under key 0: a matching MAC is stripped, then
// whole blocks are deciphered. A command that offers neither is refused.
CardResponse SimCpuCard::WriteKey(const CardCommand& command) {
  ByteString data = command.data;
  if (command.cla & kSecureBit) {
    const ByteString* main_key = Key(0);
    const ByteString challenge = TakeChallenge();
    if (main_key == nullptr) return Status(0x6A88);
    if (challenge.size() < 4) return Status(0x6984);
    bool had_mac = false;
    if (data.size() >= 4) {
      ByteString message = HeaderBytes(command, data.size());
      message.insert(message.end(), data.begin(), data.end() - 4);
      if (SimMac(*main_key, Iv(challenge), message) == ByteString(data.end() - 4, data.end())) {
        data.resize(data.size() - 4);
        had_mac = true;
      }
    }
    // A key record in the clear is never whole blocks long.
    if (data.size() % 8 == 0 && !data.empty()) {
      // A 13-byte record with its Ld byte takes 14 bytes, padded to 16, and so arrives here; under
      // a MAC alone its 13 bytes skip this step.
      ByteString plain;
      if (!SimDecipher(*main_key, data, &plain)) return Status(0x6988);
      data = plain;
    } else if (!had_mac) {
      return Status(0x6988);
    }
  }
  // The data is either five leading bytes and the key, or the bare key. The five are dropped, and
  // a key already under this number is replaced.
  if (data.size() == 13 || data.size() == 21) {
    keys_[command.p2] = ByteString(data.begin() + 5, data.end());
  } else if (data.size() == 8 || data.size() == 16) {
    keys_[command.p2] = data;
  } else {
    return Status(0x6700);
  }
  return Status(0x9000);
}

// The challenge is taken before the checks, so a refused command needs a fresh one. A wrong
// cryptogram also ends an earlier authentication; the other refusals leave that alone.
CardResponse SimCpuCard::ExternalAuthenticate(const CardCommand& command) {
  const ByteString* key = Key(command.p2);
  ByteString challenge = TakeChallenge();
  if (key == nullptr) return Status(0x6A88);
  if (command.data.size() != 8) return Status(0x6700);
  if (challenge.empty()) return Status(0x6984);
  challenge.resize(8, 0);
  if (SimCipher(*key, challenge, true) != command.data) {
    authenticated_ = -1;
    return Status(0x6300);
  }
  authenticated_ = command.p2;
  return Status(0x9000);
}

CardResponse SimCpuCard::InternalAuthenticate(const CardCommand& command) {
  const ByteString* key = Key(command.p2);
  if (key == nullptr) return Status(0x6A88);
  if (command.data.size() != 8) return Status(0x6700);
  CardResponse response;
  switch (command.p1) {
    case 0: response.data = SimCipher(*key, command.data, true); break;
    case 1: response.data = SimCipher(*key, command.data, false); break;
    case 2:
      // Eight bytes gain a whole padding block, so the MAC runs over two. Its 4 bytes are
      // zero-filled to the 8 of the other modes.
      response.data = SimMac(*key, ByteString(8, 0), command.data);
      response.data.resize(8, 0);
      break;
    default: return Status(0x6A86);
  }
  return response;
}

CardResponse SimCpuCard::FileCommand(const CardCommand& command) {
  const bool binary = command.ins == 0xB0 || command.ins == 0xD6;
  const bool write = command.ins == 0xD6 || command.ins == 0xDC || command.ins == 0xE2;
  uint8_t sfi = 0;
  if (binary) {
    if ((command.p1 & 0x80) == 0) return Status(0x6A86);
    // P1 0x95 names file 21, and P2 is then the offset, so an access can start no later than byte
    // 255.
    sfi = command.p1 & 0x1F;
  } else {
    sfi = command.p2 >> 3;
    // P2 0xAC names file 21 with 4 in the low bits, which makes P1 a record number; append needs
    // no number.
    if (command.ins != 0xE2 && (command.p2 & 0x07) != 4) return Status(0x6A86);
  }
  auto it = current_->efs.find(sfi);
  if (it == current_->efs.end()) return Status(0x6A82);
  ElementaryFile& ef = it->second;
  if (binary ? ef.kind != 0x28 : !IsRecordFile(ef.kind)) return Status(0x6981);

  const bool secure = (command.cla & kSecureBit) != 0;
  // A file without line protection can still be addressed with the secure bit, and is then treated
  // as MAC protected.
  const uint8_t protection = ef.protection == 0 ? kProtectMac : ef.protection;
  const std::optional<int32_t> key_id = ProtectionKeyId(ef.key_byte);
  const ByteString* key = key_id ? Key(*key_id) : nullptr;
  ByteString challenge;
  ByteString data = command.data;
  if (secure) {
    if (key == nullptr) return Status(0x6A88);
    if (write) {
      std::optional<ByteString> opened = OpenCommand(command, protection, *key);
      if (!opened) return Status(0x6988);
      data = *opened;
    } else {
      // A protected read carries only the MAC of its header.
      challenge = TakeChallenge();
      if (challenge.size() < 4 || command.data.size() != 4) return Status(0x6988);
      if (SimMac(*key, Iv(challenge), HeaderBytes(command, 4)) != command.data) return Status(0x6988);
    }
  } else if (write && ef.protection != 0) {
    // A protected file refuses plain writes; a plain read passes and is answered in the clear.
    return Status(0x6982);
  }

  ByteString plain;
  switch (command.ins) {
    case 0xD6:
      if (command.p2 + data.size() > ef.size) return Status(0x6B00);
      std::copy(data.begin(), data.end(), ef.bytes.begin() + command.p2);
      return Status(0x9000);
    case 0xB0: {
      if (command.p2 >= ef.size) return Status(0x6B00);
      const std::size_t rest = ef.size - command.p2;
      const std::size_t room = (protection & kProtectEnciphered) != 0 ? kMaxEncipheredRead : kMaxMacRead;
      // A protected read ignores Le and gives what fits: a 300-byte file under a MAC takes 252
      // bytes, then 48 from offset 252. A plain read with too large an Le is told the rest: 6C10
      // when 16 bytes remain.
      const std::size_t count = secure ? std::min(rest, room)
                                       : static_cast<std::size_t>(command.le.value_or(static_cast<int>(rest)));
      if (count > rest) return Status(static_cast<uint16_t>(0x6C00 | (rest & 0xFF)));
      plain.assign(ef.bytes.begin() + command.p2, ef.bytes.begin() + command.p2 + static_cast<std::ptrdiff_t>(count));
      break;
    }
    case 0xDC: {
      const std::size_t index = command.p1;
      if (index == 0 || index > ef.records.size()) return Status(0x6A83);
      // Kind 0x2C may change a record's length; the others must keep it.
      if (ef.kind != 0x2C && data.size() != ef.record_length) return Status(0x6700);
      ef.records[index - 1] = data;
      return Status(0x9000);
    }
    case 0xE2:
      if (ef.kind == 0x2E) {
        if (data.size() != ef.record_length) return Status(0x6700);
        // The newest record goes to the front as number 1, and beyond the count the oldest falls
        // off the end.
        ef.records.insert(ef.records.begin(), data);
        if (ef.records.size() > ef.record_count) ef.records.pop_back();
      } else if (ef.kind == 0x2C) {
        // Variable records share one size: with 90 bytes used, 20 more do not fit in 100.
        const std::size_t used = std::accumulate(ef.records.begin(), ef.records.end(), std::size_t{0},
                                                 [](std::size_t sum, const ByteString& r) { return sum + r.size(); });
        if (used + data.size() > ef.size) return Status(0x6A84);
        ef.records.push_back(data);
      } else {
        return Status(0x6981);
      }
      return Status(0x9000);
    case 0xB2: {
      const std::size_t index = command.p1;
      if (index == 0 || index > ef.records.size()) return Status(0x6A83);
      plain = ef.records[index - 1];
      break;
    }
  }
  if (!secure) return CardResponse{.data = plain, .sw = 0x9000};
  return CardResponse{.data = ProtectAnswer(plain, protection, *key, challenge), .sw = 0x9000};
}

}  // namespace ostrel_sim
