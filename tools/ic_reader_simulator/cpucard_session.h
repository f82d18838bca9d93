// The CPU-card part of the simulator session.
#pragma once

#include <cstdint>

#include "common/module/module.h"

// Puts a fresh simulated CPU card with a purse of 100.00 into `reader`;
// false when the module offers no CPU card.
bool InsertCpuCard(const korvan::module::Module& module, int32_t reader);

// Opens the CPU card, resets it, selects the MF, asks for a challenge and
// reads the purse balance, printing each call.
void RunCpuCardSession();
