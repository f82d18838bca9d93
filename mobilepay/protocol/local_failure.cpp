/*
 * Turns a failure kind into the code, message and number reported for it, all held in one table so
 * that they stay in step. LocalFailureAnswer joins the looked-up texts with a timestamp, while
 * RefundResult supplies the matching return value. A kind without an entry, such as kNone, gives
 * empty texts and 0.
 */
#include "mobilepay/protocol/local_failure.h"

#include <cstdio>

#include "common/text/gbk.h"
#include "mobilepay/protocol/answer_layout.h"

namespace zenoby {
namespace {

struct FailureEntry {
  LocalFailure failure;
  const char* code;
  const char* message_utf8;
  std::int32_t refund_result;  // 0: the settings loader's result
};

constexpr FailureEntry kFailures[] = {
    {LocalFailure::kConfig, "02", "获取配置信息失败", 0},
    {LocalFailure::kSocketLibrary, "03", "初始化套结字动态库失败", -3},
    {LocalFailure::kSocket, "04", "创建套接字失败", -4},
    {LocalFailure::kConnect, "05", "链接服务器失败", -5},
    {LocalFailure::kSend, "06", "发送数据至服务器失败", -6},
};

const FailureEntry* Find(LocalFailure failure) {
  for (const auto& entry : kFailures) {
    if (entry.failure == failure) return &entry;
  }
  return nullptr;
}

}  // namespace

std::string_view FailureCode(LocalFailure failure) {
  const FailureEntry* entry = Find(failure);
  return entry != nullptr ? entry->code : "";
}

std::string FailureMessage(LocalFailure failure) {
  const FailureEntry* entry = Find(failure);
  return entry != nullptr ? korvan::text::Gbk(entry->message_utf8) : std::string();
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

std::string LocalTimestamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string LocalFailureAnswer(LocalFailure failure, std::time_t when) {
  // Padding comes after the GBK conversion because the width counts bytes: the 8 characters of the
  // kConfig message become 16 bytes plus 24 spaces, and 2 + 40 + 14 makes 56.
  return std::string(FailureCode(failure)) + PadRight(FailureMessage(failure), answer::kMessage.length) +
         LocalTimestamp(when);
}

std::int32_t RefundResult(LocalFailure failure, int config_result) {
  if (failure == LocalFailure::kNone) return 0;
  // Must come before the table lookup, whose 0 for kConfig would read as success.
  if (failure == LocalFailure::kConfig) return config_result;
  const FailureEntry* entry = Find(failure);
  return entry != nullptr ? entry->refund_result : 0;
}

}  // namespace zenoby
