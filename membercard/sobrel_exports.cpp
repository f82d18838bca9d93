#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/text/gbk.h"
#include "membercard/data/data_module.h"
#include "membercard/hooks/host_hooks.h"
#include "membercard/include/sobrel.h"
#include "membercard/reader/card_serial_reader.h"
#include "membercard/service/member_service.h"
#include "membercard/service/reply_scanner.h"

namespace sobrel {
namespace {

std::unique_ptr<DataModule> g_module;

const char* const kCaption = "KORVAN";

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

void ShowConnectFailure() {
  ShowMessage(kCaption, korvan::text::Gbk("连接会员卡服务器失败，请检查网络是否正常或者服务器是否正常运行！"));
}

bool MoneyOperation(const char* path, const char* card_number, double amount) {
  if (!g_module) return false;
  auto station = g_module->WorkstationStationCode();
  if (!station) return false;
  FormFields fields = {{"cardNo", Text(card_number)}, {"amount", FormatAmount(amount)}, {"code", *station}};
  auto reply = PostForm(ServiceSettings::FromEnvironment(g_module->base_address()), path, fields);
  if (!reply) {
    ShowConnectFailure();
    return false;
  }
  if (ScanReply(*reply, kCodeKey) == "1") return true;
  ShowMessage(kCaption, ScanReply(*reply, kMessageKey));
  return false;
}

// A decimal amount of the reply in cents; nullopt when it is not a number.
std::optional<std::int64_t> Cents(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return std::llround(value * 100.0);
}

bool Query(const char* query) {
  if (!g_module) return false;
  auto reply = PostForm(ServiceSettings::FromEnvironment(g_module->base_address()), "/ebusiness/query.do",
                        {{"queryInfo", Text(query)}, {"queryType", "1"}});
  if (!reply) {
    ShowConnectFailure();
    return false;
  }
  if (ScanReply(*reply, kCodeKey) != "1") {
    ShowMessage(kCaption, ScanReply(*reply, kMessageKey));
    return false;
  }
  auto residue = Cents(ScanReply(*reply, kResidueAmountKey));
  auto frozen = Cents(ScanReply(*reply, kFreezeAmountKey));
  if (!residue || !frozen) return false;
  MemberRecord member{ScanReply(*reply, kCardNoKey), ScanReply(*reply, kNameKey), ScanReply(*reply, kPhoneKey),
                      ScanReply(*reply, kIdCardKey), *residue + *frozen};
  return g_module->UpdateMemberMirror(member);
}

}  // namespace
}  // namespace sobrel

using namespace sobrel;

KORVAN_EXTERN_C KORVAN_EXPORT void KORVAN_STDCALL OpenDataModule(void) {
  try {
    g_module = DataModule::Create();
  } catch (...) {
  }
}

KORVAN_EXTERN_C KORVAN_EXPORT void KORVAN_STDCALL CloseDataModule(void) {
  try {
    g_module.reset();
  } catch (...) {
  }
}

KORVAN_EXTERN_C KORVAN_EXPORT int32_t KORVAN_STDCALL HybhRead(uint32_t* serial) {
  return ReadCardSerial(ReaderDriverPath(), serial);
}

KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL Hybhfjz(const char*) { return 1; }

KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL HybhJedj(const char* card, const char*, double amount) {
  return MoneyOperation("/ebusiness/freeze.do", card, amount) ? 1 : 0;
}
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL HybhJejd(const char* card, const char*, double amount) {
  return MoneyOperation("/ebusiness/unFreeze.do", card, amount) ? 1 : 0;
}
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL HybhXftk(const char* card, const char*, double amount) {
  return MoneyOperation("/ykt/ebusiness/refund.do", card, amount) ? 1 : 0;
}
KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL HybhXfjz(const char* card, const char*, double amount) {
  return MoneyOperation("/ebusiness/consume.do", card, amount) ? 1 : 0;
}

KORVAN_EXTERN_C KORVAN_EXPORT uint8_t KORVAN_STDCALL HybhQuery(const char* query) {
  try {
    return Query(query) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

KORVAN_EXTERN_C KORVAN_EXPORT void KORVAN_STDCALL SobrelSetMessageHook(SobrelMessageHook hook) { SetMessageHook(hook); }
KORVAN_EXTERN_C KORVAN_EXPORT void KORVAN_STDCALL SobrelSetQuitHook(SobrelQuitHook hook) { SetQuitHook(hook); }
