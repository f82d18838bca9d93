/*
 * Looks up an encoder status in a fixed table and returns the matching library code, or a fallback
 * when the status is not listed.
 */
#include "lockcard/link/status_map.h"

namespace keslo {
namespace {

struct StatusCode {
  uint8_t status;
  int32_t code;
};

// Several statuses may share a code, such as 132 and 157 for 240. Some codes equal link codes: 146
// gives 253, the same value as a missing reply.
constexpr StatusCode kStatusCodes[] = {
    {0, 0},     {10, 211},  {128, 235}, {161, 235}, {129, 236}, {160, 236}, {130, 230}, {253, 230}, {131, 233},
    {132, 240}, {157, 240}, {133, 215}, {134, 216}, {138, 242}, {155, 242}, {156, 242}, {144, 2},   {145, 254},
    {146, 253}, {147, 252}, {148, 251}, {149, 250}, {150, 249}, {151, 248}, {152, 247}, {153, 246}, {163, 246},
    {154, 244}, {158, 238}, {159, 237}, {162, 234}, {164, 222}, {165, 212}, {166, 219}, {167, 208}, {168, 207},
    {249, 239}, {250, 243}, {251, 209}, {252, 210}, {254, 232},
};

constexpr int32_t kUnknownStatusCode = 6;

}  // namespace

int32_t MapDeviceStatus(uint8_t status) {
  for (const StatusCode& entry : kStatusCodes) {
    if (entry.status == status) return entry.code;
  }
  return kUnknownStatusCode;
}

}  // namespace keslo
