// One readable line per message of the simulated link.
#pragma once

#include <cstdio>

#include "icreader/simulator/ostrel_sim_control.h"

void PrintMessage(std::FILE* out, const OstrelSimMessage& message);
