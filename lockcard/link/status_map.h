// Turns an encoder status byte into the library result code of the buzzer,
// version and card-serial exchanges. Block reads and writes pass the status
// byte through unchanged instead.
#pragma once

#include <cstdint>

namespace keslo {

int32_t MapDeviceStatus(uint8_t status);

}  // namespace keslo
