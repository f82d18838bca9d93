// Loading the current card type's program into the readers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// The largest program file read.
constexpr std::size_t kMaxProgramFile = 1024 * 1024;

// The program file named by the CARDTYPE entry of exactly `card` in `info`
// (the first such entry with a program file and a number wins). nullopt
// when there is none or its name could leave the card-file folders (holds
// '/' or "..").
std::optional<std::string> ProgramFileFor(std::string_view info, std::string_view card);

// Finds, parses and sends the current card type's program to every reader
// and collects their answers. Answers false on failure: g_Status is left as
// it was when no entry or valid file exists, 0x9F when the download could
// not be sent or a reader did not answer properly, else the reader's status.
bool DownloadCardProgram();

// Loads the program unless g_Init says it is loaded; afterwards g_Init is 1
// even when the download failed (the next command then reports the missing
// program).
void EnsureInitialised();

// Clears g_Init and loads the program again.
int ForceReinit();

}  // namespace ostrel
