// Connection and merchant settings of the payment client, from `wec.ini`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zenoby {

inline constexpr char kConfigFileName[] = "wec.ini";

// Longest values the settings may hold, in bytes.
inline constexpr std::size_t kServerIpMaxLength = 15;
inline constexpr std::size_t kMerchantCodeMaxLength = 19;
// The merchant name is bounded by the settings file's 79-character lines,
// well inside its 99-byte field.

inline constexpr int kDefaultTimeoutMs = 1000;

// Settings kept between calls. LoadPaymentConfig clears the server address
// and port before every load; the merchant name and code keep the value of an
// earlier load when their key is missing now.
struct PaymentConfig {
  std::string server_ip;  // dotted IPv4 address, validated
  std::uint16_t server_port = 0;
  std::string merchant_name;           // GBK, printed on receipts
  std::string merchant_code;           // GBK, request prefix and receipts
  int timeout_ms = kDefaultTimeoutMs;  // receive timeout of the exchange
};

// Results of LoadPaymentConfig: 0, or the first setting that is missing,
// empty or unusable.
inline constexpr int kConfigOk = 0;
inline constexpr int kConfigNoServerIp = -1;
inline constexpr int kConfigNoServerPort = -2;
inline constexpr int kConfigNoMerchantName = -3;
inline constexpr int kConfigNoMerchantCode = -4;

// Reads the settings file at `path` into *config, key by key in the order
// SERVER_IP, SERVERPORT, MCH_NAME, MCH_CODE, stopping at the first failure.
// SERVER_IP must be a dotted IPv4 address of at most 15 characters,
// SERVERPORT a decimal port from 1 to 65535, MCH_CODE at most 19 bytes.
// TIMEOUT (milliseconds) is optional: missing, empty or not a positive number
// gives 1000.
int LoadPaymentConfig(const std::filesystem::path& path, PaymentConfig* config);

}  // namespace zenoby
