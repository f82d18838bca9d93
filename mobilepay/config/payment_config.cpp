#include "mobilepay/config/payment_config.h"

#include <arpa/inet.h>

#include <charconv>
#include <climits>

#include "mobilepay/config/ini_value.h"

namespace zenoby {
namespace {

bool ParseIpv4(const std::string& text) {
  if (text.empty() || text.size() > kServerIpMaxLength) return false;
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// A decimal number made of digits only, within [low, high].
bool ParseDecimal(const std::string& text, long low, long high, long* out) {
  if (text.empty() || text.size() > 10) return false;
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (text.front() < '0' || text.front() > '9') return false;  // no sign
  if (value < low || value > high) return false;
  *out = value;
  return true;
}

}  // namespace

int LoadPaymentConfig(const std::filesystem::path& path, PaymentConfig* config) {
  config->server_ip.clear();
  config->server_port = 0;

  std::string ip;
  ReadIniValue(path, "SERVER_IP", &ip);
  if (!ParseIpv4(ip)) return kConfigNoServerIp;
  config->server_ip = ip;

  std::string port_text;
  long port = 0;
  ReadIniValue(path, "SERVERPORT", &port_text);
  if (!ParseDecimal(port_text, 1, 65535, &port)) return kConfigNoServerPort;
  config->server_port = static_cast<std::uint16_t>(port);

  std::string name = config->merchant_name;
  ReadIniValue(path, "MCH_NAME", &name);
  config->merchant_name = name;
  if (name.empty()) return kConfigNoMerchantName;

  std::string code = config->merchant_code;
  ReadIniValue(path, "MCH_CODE", &code);
  // An over-long code is refused rather than cut: a cut code would name
  // another merchant.
  if (code.size() > kMerchantCodeMaxLength) return kConfigNoMerchantCode;
  config->merchant_code = code;
  if (code.empty()) return kConfigNoMerchantCode;

  std::string timeout_text;
  long timeout = 0;
  ReadIniValue(path, "TIMEOUT", &timeout_text);
  config->timeout_ms = ParseDecimal(timeout_text, 1, INT_MAX, &timeout) ? static_cast<int>(timeout) : kDefaultTimeoutMs;
  return kConfigOk;
}

}  // namespace zenoby
