// The member-card library's data module: its hotel-database connection, the
// service's base address, the workstation's station code, the member mirror
// in xshyzl and its logs in icxfjl and CSEMPO.
//
// Created by OpenDataModule and destroyed by CloseDataModule; used on the
// host's thread only. Texts passed in and out are GBK; the database layer
// speaks UTF-8 and the conversion happens here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/db/connection.h"
#include "membercard/data/scrambler.h"

namespace sobrel {

// A member as the service reports it (GBK texts); the balance is
// residueAmount + freezeAmount in cents.
struct MemberRecord {
  std::string card_number;
  std::string name;
  std::string phone;
  std::string id_number;
  std::int64_t balance_cents = 0;
};

class DataModule {
 public:
  // Connects through KORVAN.udl in the host folder and reads the settings.
  // A failed connection shows the library's message, asks the host to quit
  // and leaves a module without a connection (every later call answers
  // false).
  static std::unique_ptr<DataModule> Create();

  const std::string& base_address() const { return base_address_; }  // GBK
  const std::string& station_code() const { return station_code_; }  // GBK, at most 3 bytes
  bool connected() const { return connection_ != nullptr; }

  // csloqu of this workstation's CSLQSZ row ("" when none); nullopt when the
  // database cannot answer.
  std::optional<std::string> WorkstationStationCode();

  // Inserts or updates the member's mirror row and, when its balance is new
  // or changed, logs the adjustment, all in one transaction: a failed log
  // leaves no change at all. False on any failure; a failed log also shows
  // "记录充值记录错误！".
  bool UpdateMemberMirror(const MemberRecord& member);

 private:
  DataModule() = default;
  void ReadStationCode();
  void WriteRechargeRecord(int type, const std::string& card_number, const std::string& remark,
                           std::int64_t balance_cents, std::int64_t amount_cents);

  std::unique_ptr<korvan::db::Connection> connection_;
  std::string base_address_;
  std::string station_code_;
  ScrambleConstants scramble_ = ScrambleConstants::FromEnvironment();
};

}  // namespace sobrel
