// The simulated CPU card's two purses: balance, load, purchase and cash
// withdrawal with session keys, MACs and TACs, and the transaction proofs.
#include "icreader/simulator/ostrel_sim_cpucard.h"
#include "icreader/simulator/sim_cpucard.h"

namespace ostrel_sim {

namespace {

// Ids above 0xFF cannot be written through WriteKey's one-byte key number and outlive Erase; the
// control table's set_key can supply them.
constexpr int32_t kLoadKey = 0x100;
constexpr int32_t kPurchaseKey = 0x101;
constexpr int32_t kTacKey = 0x102;

CardResponse Status(uint16_t sw) { return CardResponse{.data = {}, .sw = sw}; }

// Big-endian, keeping the low bytes: 0x12345 in 2 bytes is 23 45.
ByteString Big(uint32_t value, std::size_t size) {
  ByteString bytes(size);
  for (std::size_t i = size; i-- > 0;) {
    bytes[i] = static_cast<uint8_t>(value);
    value >>= 8;
  }
  return bytes;
}

uint32_t Number(const ByteString& bytes) {
  uint32_t value = 0;
  for (uint8_t b : bytes) value = value << 8 | b;
  return value;
}

// Does not check bounds; the callers test the data length first.
ByteString Slice(const ByteString& bytes, std::size_t offset, std::size_t count) {
  return ByteString(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

ByteString Join(std::initializer_list<ByteString> parts) {
  ByteString all;
  for (const ByteString& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The session MACs start from zeros, not from a challenge; what varies between transactions is the
// random that goes into their session key.
const ByteString kZeroIv(8, 0);

// The TAC key folded to 8 bytes.
ByteString ReducedTacKey(const ByteString& key) {
  ByteString reduced(8);
  // Needs a 16-byte key, as it XORs the second half onto the first.
  for (std::size_t i = 0; i < 8; ++i) reduced[i] = static_cast<uint8_t>(key[i] ^ key[8 + i]);
  return reduced;
}

// The transaction type byte of a debit: 4 deposit withdrawal, 5 deposit
// purchase, 6 purse purchase (a purse withdrawal is not offered).
int TransactionType(uint8_t type, uint8_t kind) {
  if (type == 1) return kind == 2 ? 4 : 5;
  return kind == 1 ? 6 : -1;
}

}  // namespace

CardResponse SimCpuCard::GetBalance(const CardCommand& command) {
  if (command.cla != 0x80 || command.p1 != 0x00) return Status(0x6A86);
  if (command.p2 != 1 && command.p2 != 2) return Status(0x6A86);
  return CardResponse{.data = Big(PurseOf(command.p2).balance, 4), .sw = 0x9000};
}

// Opens a load (P1 0) or a debit (P1 1 or 2) and leaves it in pending_ for Credit or Debit to
// finish. An earlier pending transaction is dropped before any check, so even a refused command
// cancels it.
CardResponse SimCpuCard::Initialize(const CardCommand& command) {
  pending_.reset();
  const ByteString& d = command.data;
  if (command.cla != 0x80 || d.size() != 11) return Status(0x6700);
  if ((command.p2 != 1 && command.p2 != 2) || command.p1 > 2) return Status(0x6A86);
  Purse& purse = PurseOf(command.p2);
  PendingTransaction transaction;
  transaction.type = command.p2;
  transaction.amount = Slice(d, 1, 4);
  transaction.terminal_id = Slice(d, 5, 6);
  const ByteString random = Random(4);
  if (command.p1 == 0) {
    const ByteString* key = Key(kLoadKey);
    if (key == nullptr) return Status(0x6A88);
    transaction.load = true;
    transaction.transaction_type = command.p2;
    transaction.serial = purse.online_serial;
    // Random 4, serial 2 and 80 00 make one block. The result is an 8-byte key, so the MACs under
    // it run as single DES.
    transaction.session_key = SimCipher(*key, Join({random, Big(purse.online_serial, 2), {0x80, 0x00}}), true);
    ByteString mac1 =
        SimMac(transaction.session_key, kZeroIv,
               Join({Big(purse.balance, 4), transaction.amount, {transaction.type}, transaction.terminal_id}));
    // The flip touches the answer alone; pending_ keeps the right session key, so a Credit can
    // still succeed.
    if (TakeFault(OSTREL_SIM_CPU_FAULT_MAC1)) mac1[0] ^= 0x01;
    pending_ = transaction;
    return CardResponse{.data = Join({Big(purse.balance, 4), Big(purse.online_serial, 2), {0x01, 0x00}, random, mac1}),
                        .sw = 0x9000};
  }
  const int transaction_type = TransactionType(command.p2, command.p1);
  if (transaction_type < 0) return Status(0x6A86);
  if (Key(kPurchaseKey) == nullptr) return Status(0x6A88);
  if (Number(transaction.amount) > purse.balance) return Status(0x9401);
  transaction.transaction_type = static_cast<uint8_t>(transaction_type);
  transaction.serial = purse.offline_serial;
  transaction.session_key = random;  // the session key needs the terminal serial of the DEBIT
  pending_ = transaction;
  return CardResponse{
      .data = Join(
          {Big(purse.balance, 4), Big(purse.offline_serial, 2), Big(purse.overdraft_limit, 3), {0x01, 0x00}, random}),
      .sw = 0x9000};
}

// Finishes a load. The data is date 4, time 3 and the host's MAC 4, and the amount comes from
// Initialize.
CardResponse SimCpuCard::Credit(const CardCommand& command) {
  const ByteString& d = command.data;
  if (command.cla != 0x80 || d.size() != 11) return Status(0x6700);
  if (!pending_ || !pending_->load) return Status(0x6985);
  const PendingTransaction transaction = *pending_;
  // Cleared before the MAC check, so a wrong MAC ends the transaction and the host must initialize
  // again; a wrong length is refused earlier and leaves it pending.
  pending_.reset();
  const ByteString date = Slice(d, 0, 4);
  const ByteString time = Slice(d, 4, 3);
  const ByteString expected =
      SimMac(transaction.session_key, kZeroIv,
             Join({transaction.amount, {transaction.transaction_type}, transaction.terminal_id, date, time}));
  if (expected != Slice(d, 7, 4)) return Status(0x9302);
  Purse& purse = PurseOf(transaction.type);
  // The balance is kept modulo 2^32 like the host's record.
  purse.balance += Number(transaction.amount);
  // The serial moves on only after a good MAC. The TAC and the proof use the copy taken at
  // Initialize, so they carry 5 while the purse already stands at 6.
  ++purse.online_serial;
  const ByteString* tac_key = Key(kTacKey);
  // Covers the balance after the load. Without a TAC key, four zero bytes take its place.
  ByteString tac = tac_key == nullptr ? ByteString(4, 0)
                                      : SimMac(ReducedTacKey(*tac_key), kZeroIv,
                                               Join({Big(purse.balance, 4),
                                                     Big(transaction.serial, 2),
                                                     transaction.amount,
                                                     {transaction.transaction_type},
                                                     transaction.terminal_id,
                                                     date,
                                                     time}));
  // Stored before the fault flips a bit, so a later proof shows the unaltered TAC.
  proofs_[{transaction.transaction_type, transaction.serial}] = Join({Slice(d, 7, 4), tac});
  if (TakeFault(OSTREL_SIM_CPU_FAULT_TAC)) tac[0] ^= 0x01;
  return CardResponse{.data = tac, .sw = 0x9000};
}

// Finishes a purchase or withdrawal. The data is terminal serial 4, date 4, time 3 and the
// terminal's MAC 4.
CardResponse SimCpuCard::Debit(const CardCommand& command) {
  const ByteString& d = command.data;
  if (command.cla != 0x80 || d.size() != 15) return Status(0x6700);
  if (!pending_ || pending_->load) return Status(0x6985);
  const PendingTransaction transaction = *pending_;
  pending_.reset();
  const ByteString terminal_serial = Slice(d, 0, 4);
  const ByteString date = Slice(d, 4, 4);
  const ByteString time = Slice(d, 8, 3);
  // Random 4, card serial 2 and the low 2 bytes of the terminal serial fill one block. The key can
  // be dereferenced because Initialize refuses a debit without it and Erase spares it.
  const ByteString session_key =
      SimCipher(*Key(kPurchaseKey), Join({transaction.session_key, Big(transaction.serial, 2), Slice(d, 2, 2)}), true);
  const ByteString expected =
      SimMac(session_key, kZeroIv,
             Join({transaction.amount, {transaction.transaction_type}, transaction.terminal_id, date, time}));
  if (expected != Slice(d, 11, 4)) return Status(0x9302);
  Purse& purse = PurseOf(transaction.type);
  // Checked again because set_purse can lower the balance after Initialize, and the unsigned
  // subtraction would then wrap.
  if (Number(transaction.amount) > purse.balance) return Status(0x9401);
  purse.balance -= Number(transaction.amount);
  ++purse.offline_serial;
  const ByteString* tac_key = Key(kTacKey);
  ByteString tac = tac_key == nullptr ? ByteString(4, 0)
                                      : SimMac(ReducedTacKey(*tac_key), kZeroIv,
                                               Join({transaction.amount,
                                                     {transaction.transaction_type},
                                                     transaction.terminal_id,
                                                     terminal_serial,
                                                     date,
                                                     time}));
  ByteString mac2 = SimMac(session_key, kZeroIv, transaction.amount);
  // The proof holds the MAC and then the TAC, the reverse of the answer, and is stored before the
  // faults alter either.
  proofs_[{transaction.transaction_type, transaction.serial}] = Join({mac2, tac});
  if (TakeFault(OSTREL_SIM_CPU_FAULT_TAC)) tac[0] ^= 0x01;
  if (TakeFault(OSTREL_SIM_CPU_FAULT_MAC2)) mac2[0] ^= 0x01;
  return CardResponse{.data = Join({tac, mac2}), .sw = 0x9000};
}

// P2 is the transaction type and the data its serial, the pair under which Credit and Debit stored
// the 8 bytes. Reading does not remove the proof, so it can be asked for again.
CardResponse SimCpuCard::TransactionProof(const CardCommand& command) {
  if (command.cla != 0x80 || command.data.size() != 2) return Status(0x6700);
  auto it = proofs_.find({command.p2, static_cast<uint16_t>(command.data[0] << 8 | command.data[1])});
  if (it == proofs_.end()) return Status(0x9403);
  return CardResponse{.data = it->second, .sw = 0x9000};
}

}  // namespace ostrel_sim
