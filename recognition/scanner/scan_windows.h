// Document windows that the export layer's scan types select, per scanner
// model and per scan operation.
#pragma once

#include <cstdint>
#include <optional>

#include "recognition/scanner/scan_parameters.h"

namespace mirrit {

enum class ScannerModel { kFs533, kIda3 };
enum class ScanOperation { kScanImageEx, kScanImageExNoBack };

// The parameter block for `scan_type` (only its low 16 bits count), or
// nullopt when the model does not support that type for the operation.
// Left and top 0, resolution 300, driver fields 10, 255, 1; colour mode 1 and
// offsets 0 except for type 3 (mode 64, offsets 100 and 57).
std::optional<ScanParameterBlock> WindowForScanType(ScannerModel model, ScanOperation operation, int32_t scan_type);

}  // namespace mirrit
