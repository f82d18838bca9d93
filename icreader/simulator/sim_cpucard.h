// The simulated CPU card behind the "CPUCARD" card program (see
// ostrel_sim_cpucard.h for what it offers).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "icreader/simulator/sim_crypto.h"
#include "icreader/simulator/sim_reader.h"

namespace ostrel_sim {

struct CardResponse {
  ByteString data;
  uint16_t sw = 0x9000;
};

struct CardCommand {
  uint8_t cla = 0;
  uint8_t ins = 0;
  uint8_t p1 = 0;
  uint8_t p2 = 0;
  ByteString data;        // case 3 and 4
  std::optional<int> le;  // case 2: P3 (0 means 256)
};

struct ElementaryFile {
  uint8_t kind = 0;        // 0x28 binary, 0x2A fixed, 0x2C variable, 0x2E cyclic, 0x2F e-bank, 0x3F keys
  uint8_t protection = 0;  // 0x40 enciphered, 0x80 MAC
  uint8_t key_byte = 0xFF;
  std::size_t size = 0;          // binary and variable: bytes
  std::size_t record_count = 0;  // fixed and cyclic
  std::size_t record_length = 0;
  ByteString bytes;
  std::vector<ByteString> records;
};

struct DedicatedFile {
  uint16_t fid = 0;
  std::string name;
  DedicatedFile* parent = nullptr;
  std::map<uint8_t, ElementaryFile> efs;  // by short file identifier
  std::vector<std::unique_ptr<DedicatedFile>> dfs;
};

struct Purse {
  uint32_t balance = 0;
  uint32_t overdraft_limit = 0;
  uint16_t online_serial = 0;
  uint16_t offline_serial = 0;
};

// A transaction started by INITIALIZE and waiting for CREDIT or DEBIT.
struct PendingTransaction {
  bool load = false;
  uint8_t type = 0;              // application type 1 or 2
  uint8_t transaction_type = 0;  // byte inside the MACs
  ByteString amount, terminal_id, session_key;
  uint16_t serial = 0;
};

class SimCpuCard {
 public:
  SimCpuCard();

  // One request of the card program: `sub` 0x01 reads, 0x02 writes.
  Answer RunProgram(uint8_t sub, const ByteString& data, bool safe_flag);

  void SetKey(int32_t id, const ByteString& key) { keys_[id] = key; }
  void SetPin(int32_t id, const ByteString& pin, int32_t tries) { pins_[id] = {pin, tries}; }
  Purse& PurseOf(int32_t type) { return purses_[type == 1 ? 0 : 1]; }
  const ByteString* Key(int32_t id) const;
  std::optional<ByteString> FileContent(int32_t df, int32_t sfi) const;
  int32_t Counter(int32_t which, int32_t which2);
  void SetFault(int32_t fault, int32_t value) { faults_[fault] = value; }

 private:
  struct Pin {
    ByteString value;
    int32_t tries = 3;
  };

  bool TakeFault(int32_t fault, int32_t* value = nullptr);

  Answer PipeWrite(uint8_t pipe, const ByteString& bytes, bool safe_flag);
  Answer PipeRead(uint8_t pipe, std::size_t length);
  void Reset();
  void Case2(const ByteString& header);
  void Case3(const ByteString& apdu);

  CardResponse Execute(const CardCommand& command);
  CardResponse Verify(const CardCommand& command);
  CardResponse GetChallenge(const CardCommand& command);
  CardResponse Erase();
  CardResponse Select(const CardCommand& command);
  CardResponse CreateFile(const CardCommand& command);
  CardResponse WriteKey(const CardCommand& command);
  CardResponse ExternalAuthenticate(const CardCommand& command);
  CardResponse InternalAuthenticate(const CardCommand& command);
  CardResponse FileCommand(const CardCommand& command);
  CardResponse GetBalance(const CardCommand& command);
  CardResponse Initialize(const CardCommand& command);
  CardResponse Credit(const CardCommand& command);
  CardResponse Debit(const CardCommand& command);
  CardResponse TransactionProof(const CardCommand& command);

  // Secure messaging of a command with CLA + 4: checks the MAC and/or
  // deciphers the data as `protection` says; nullopt when that fails.
  std::optional<ByteString> OpenCommand(const CardCommand& command, uint8_t protection, const ByteString& key);
  ByteString ProtectAnswer(const ByteString& plain, uint8_t protection, const ByteString& key,
                           const ByteString& challenge);
  ByteString TakeChallenge();
  ByteString Random(std::size_t count);
  DedicatedFile* FindDf(DedicatedFile* from, uint16_t fid);
  DedicatedFile* FindDfByName(DedicatedFile* from, const std::string& name);
  const DedicatedFile* FindDfConst(int32_t fid) const;

  DedicatedFile mf_;
  DedicatedFile* current_ = &mf_;
  std::map<int32_t, ByteString> keys_;
  std::map<int32_t, Pin> pins_;
  std::array<Purse, 2> purses_{};
  std::optional<PendingTransaction> pending_;
  // Proofs of finished transactions by (transaction type, serial).
  std::map<std::pair<uint8_t, uint16_t>, ByteString> proofs_;
  ByteString challenge_;
  ByteString answer_;    // what pipe reads return
  ByteString response_;  // waiting for GET RESPONSE
  std::map<int32_t, int32_t> faults_;
  int32_t resets_ = 0;
  int32_t safe_commands_ = 0;
  int32_t authenticated_ = -1;
  std::mt19937 random_{0x5EED};
};

}  // namespace ostrel_sim
