// Binary and record files, each read or written in the caller's
// secure-messaging mode.
#include "icreader/cpucard/secure_messaging.h"
#include "icreader/include/ostrel.h"

namespace {

// Low three bits of P2 that go with a record number in P1; the fixed and cyclic record calls use
// it, while the variable ones let the caller choose.
constexpr uint8_t kByRecordNumber = 4;

// Sets the top bit of P1 to say that the low five bits name a file: sfi 5 gives 0x85. Higher bits
// of sfi are masked off, so 0x25 gives 0x85 too.
uint8_t BinaryP1(uint8_t sfi) { return static_cast<uint8_t>(0x80 + (sfi & 0x1F)); }
// Puts the file in the upper five bits and the reference in the lower three: sfi 3 with reference
// 4 gives 3 * 8 + 4 = 0x1C. The reference is not masked and must stay within 0 to 7, or it carries
// into the file bits.
uint8_t RecordP2(uint8_t sfi, uint8_t reference) { return static_cast<uint8_t>((sfi & 0x1F) * 8 + reference); }

// Shared path of the update and append exports. Null data is accepted only with a length that is
// not positive; otherwise the call is refused before SecureWrite touches the card. Negative
// lengths are left for SecureWrite to refuse.
int16_t Write(const ostrel::ApduHeader& header, int32_t length, const uint8_t* data, uint8_t mode, uint8_t key_length,
              const uint8_t* key, uint8_t* sw) {
  if (data == nullptr && length > 0) {
    ostrel::SetRefused(sw);
    return 1;
  }
  return static_cast<int16_t>(ostrel::SecureWrite(mode, header, length, data, key_length, key, sw));
}

// Shared path of the read exports; the result is SecureRead's 0 or 1.
int16_t Read(const ostrel::ApduHeader& header, uint8_t le, uint8_t* length, uint8_t* response, uint8_t mode,
             uint8_t key_length, const uint8_t* key, uint8_t* sw) {
  return static_cast<int16_t>(ostrel::SecureRead(mode, header, le, length, response, key_length, key, sw));
}

}  // namespace

// The offset fills P2 alone, so a write can start no further than byte 255 of the file.
int16_t KORVAN_STDCALL Update_Binary(uint8_t sfi, uint8_t offset, int32_t length, const uint8_t* data, uint8_t mode,
                                     uint8_t key_length, const uint8_t* key, uint8_t* sw) {
  return Write({0x00, 0xD6, BinaryP1(sfi), offset}, length, data, mode, key_length, key, sw);
}

int16_t KORVAN_STDCALL Read_Binary(uint8_t sfi, uint8_t offset, uint8_t le, uint8_t* length, uint8_t* response,
                                   uint8_t mode, uint8_t key_length, const uint8_t* key, uint8_t* sw) {
  return Read({0x00, 0xB0, BinaryP1(sfi), offset}, le, length, response, mode, key_length, key, sw);
}

int16_t KORVAN_STDCALL Update_Fixed_Record(uint8_t sfi, uint8_t record, int32_t length, const uint8_t* data,
                                           uint8_t mode, uint8_t key_length, const uint8_t* key, uint8_t* sw) {
  return Write({0x00, 0xDC, record, RecordP2(sfi, kByRecordNumber)}, length, data, mode, key_length, key, sw);
}

int16_t KORVAN_STDCALL Update_Var_Record(uint8_t sfi, uint8_t record, uint8_t reference, int32_t length,
                                         const uint8_t* data, uint8_t mode, uint8_t key_length, const uint8_t* key,
                                         uint8_t* sw) {
  return Write({0x00, 0xDC, record, RecordP2(sfi, reference)}, length, data, mode, key_length, key, sw);
}

int16_t KORVAN_STDCALL Read_Fixed_Record(uint8_t sfi, uint8_t record, uint8_t le, uint8_t* length, uint8_t* response,
                                         uint8_t mode, uint8_t key_length, const uint8_t* key, uint8_t* sw) {
  return Read({0x00, 0xB2, record, RecordP2(sfi, kByRecordNumber)}, le, length, response, mode, key_length, key, sw);
}

// Cyclic files are read with exactly the command used for fixed records.
int16_t KORVAN_STDCALL Read_Cyc_Record(uint8_t sfi, uint8_t record, uint8_t le, uint8_t* length, uint8_t* response,
                                       uint8_t mode, uint8_t key_length, const uint8_t* key, uint8_t* sw) {
  return Read_Fixed_Record(sfi, record, le, length, response, mode, key_length, key, sw);
}

// Takes reference before record, the reverse of Update_Var_Record. Both are uint8_t, so the
// compiler will not notice arguments in the wrong order.
int16_t KORVAN_STDCALL Read_Var_Record(uint8_t sfi, uint8_t reference, uint8_t record, uint8_t le, uint8_t* length,
                                       uint8_t* response, uint8_t mode, uint8_t key_length, const uint8_t* key,
                                       uint8_t* sw) {
  return Read({0x00, 0xB2, record, RecordP2(sfi, reference)}, le, length, response, mode, key_length, key, sw);
}

// Names no record: P1 and the low bits of P2 are 0. The cast to a byte drops the upper bits of sfi
// just as the mask in RecordP2 does: 0x25 * 8 is 0x128, kept as 0x28, the same as for sfi 5.
int16_t KORVAN_STDCALL Append_Cyc_Record(uint8_t sfi, int32_t length, const uint8_t* data, uint8_t mode,
                                         uint8_t key_length, const uint8_t* key, uint8_t* sw) {
  return Write({0x00, 0xE2, 0x00, static_cast<uint8_t>(sfi * 8)}, length, data, mode, key_length, key, sw);
}
