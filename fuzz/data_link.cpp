// The hotel database's data-link file KORVAN.udl in any encoding a Windows
// machine writes (UTF-16LE with byte-order mark, UTF-8, 8-bit text), mapped
// to an ODBC connection string. A file that cannot be used is an error the
// caller handles (DbError); anything else escaping is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/db/data_link.h"
#include "common/db/diagnostics.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = korvan::fuzzing::WriteScratchFile("KORVAN.udl", data, size);
  try {
    korvan::db::ConnectionStringFromDataLink(path);
  } catch (const korvan::db::DbError&) {
  }
  return 0;
}
