// Maps the host's COM port numbers to device paths.
//
// The setting (KESLO_PORT_PATTERN) is a comma-separated list of items:
//   COMn=/dev/path   port n uses exactly this path (the "COM" is case-blind);
//   pattern          any other port uses the pattern with "{n}" replaced by
//                    the port number and "{n-1}" by the number less one.
// A port named by a COMn= item uses that path; otherwise the last pattern
// item applies; with no pattern item, unnamed ports have no device. Ports
// below 1 never have a device. Example: "COM3=/dev/ttyUSB0,/dev/ttyS{n-1}".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keslo {

std::optional<std::string> PortDevicePath(int32_t port, std::string_view setting);

}  // namespace keslo
