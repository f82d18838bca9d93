/*
 * Turns pipe sub-commands into the card program's generic read and write calls, passing the
 * sub-command as the second address byte and reducing the outcome to true or false.
 */
#include "icreader/cpucard/byte_pipe.h"

#include "icreader/include/ostrel.h"

namespace ostrel {

namespace {

constexpr int32_t kReadFunction = 2;
constexpr int32_t kWriteFunction = 3;

}  // namespace

bool CardVarWrite(PipeCommand command, const uint8_t* bytes, std::size_t length) {
  // The sub-command's enum value goes out unchanged, so those values are part of the protocol.
  const uint8_t address[2] = {1, static_cast<uint8_t>(command)};
  return gen_Write(kWriteFunction, nullptr, address, bytes, static_cast<int32_t>(length)) == 0;
}

bool CardVarRead(PipeCommand command, uint8_t* bytes, std::size_t length) {
  const uint8_t address[2] = {1, static_cast<uint8_t>(command)};
  return gen_Read(kReadFunction, nullptr, address, bytes, static_cast<int32_t>(length)) == 0;
}

}  // namespace ostrel
