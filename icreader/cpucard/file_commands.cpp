// The card operating system's file commands: PIN, challenge, erase, select
// and CREATE FILE of each file type.
#include <vector>

#include "icreader/cpucard/apdu_engine.h"
#include "icreader/include/ostrel.h"

namespace {

using ostrel::ApduHeader;
using ostrel::Bracket;

// With the 8 fixed bytes in front, the longest name gives 24 bytes of CREATE FILE data.
constexpr uint8_t kDfNameMax = 16;

int16_t Refuse(uint8_t* sw) {
  ostrel::SetRefused(sw);
  return 1;
}

int16_t Case3(ApduHeader header, const std::vector<uint8_t>& data, uint8_t* sw) {
  // Selecting here means the exports that go through this helper need no selection of their own.
  ostrel::SelectCpuCard();
  const int result = ostrel::ApduCase3(Bracket::kPlain, header, static_cast<int>(data.size()), data.data(), sw);
  return static_cast<int16_t>(ostrel::CheckSw(result, sw));
}

// Runs a case 4 command with Le 0 and a limit of 256, so `response` has to hold 256 bytes: the
// card decides how many arrive.
int16_t Case4(ApduHeader header, const std::vector<uint8_t>& data, uint8_t* length, uint8_t* response, uint8_t* sw) {
  ostrel::SelectCpuCard();
  std::size_t fetched = 0;
  const int result = ostrel::ApduCase4(Bracket::kPlain, header, static_cast<int>(data.size()), data.data(), 0,
                                       ostrel::ResponseLimit(0), &fetched, response, sw);
  // *length keeps its old value when nothing was to be fetched, and a 256-byte answer is reported
  // as 0. It is set even if GET RESPONSE then fails, so the return value has to be checked first.
  if (fetched != 0 && length != nullptr) *length = ostrel::LengthByte(fetched);
  return static_cast<int16_t>(ostrel::CheckSw(result, sw));
}

// P1 and P2 identify the new file: a DF passes its two-byte file ID, the other types 00 and the
// short ID.
int16_t CreateFile(uint8_t p1, uint8_t p2, const std::vector<uint8_t>& data, uint8_t* sw) {
  return Case3({0x80, 0xE0, p1, p2}, data, sw);
}

// The last byte of an EF's CREATE FILE data: its line-protection key.
uint8_t KeyByte(const OstrelAccessBlock& access, const OstrelKeyBlock& key) {
  // Key number 1 gives 4 + 0x73 = 0x77, and a key flag of 0 gives 0xFF. With protection on, the
  // low two bits are replaced by the key's own: bits of 2 turn 0x77 into 0x76 and 0xFF into 0xFE.
  uint8_t x = access.key_flag == 0 ? 0xFF : static_cast<uint8_t>(4 * key.number + 0x73);
  if (access.protection != 0) x = static_cast<uint8_t>((x & 0xFC) | (key.bits & 0x03));
  return x;
}

// Both ranges fit in one byte, so the callers' casts of count and length lose nothing.
bool RecordShapeValid(int32_t count, int32_t length) {
  return count >= 2 && count <= 254 && length >= 1 && length <= 178;
}

// High and Low split a value for big-endian transfer: 0x3F00 travels as 3F 00.
uint8_t High(uint16_t value) { return static_cast<uint8_t>(value >> 8); }
uint8_t Low(uint16_t value) { return static_cast<uint8_t>(value); }

}  // namespace

int16_t KORVAN_STDCALL Verify_PIN(uint8_t key_id, uint8_t pin_length, const uint8_t* pin, uint8_t* sw) {
  // An empty PIN may come with a null pointer; the command is then sent with Lc 0.
  if (pin_length > ostrel::kMaxCommandData || (pin == nullptr && pin_length > 0)) return Refuse(sw);
  return Case3({0x00, 0x20, 0x00, key_id}, std::vector<uint8_t>(pin, pin + pin_length), sw);
}

int16_t KORVAN_STDCALL Get_Challenge(uint8_t le, uint8_t* response, uint8_t* sw) {
  // The lower bound also rules out 0, which ApduCase2 would take as a request for 256 bytes.
  if (le < 4 || le > 16) return Refuse(sw);
  ostrel::SelectCpuCard();
  const int result = ostrel::ApduCase2(Bracket::kPlain, {0x00, 0x84, 0x00, 0x00}, le, response, sw);
  return static_cast<int16_t>(ostrel::CheckSw(result, sw));
}

int16_t KORVAN_STDCALL Erase_MF(uint8_t* sw) {
  ostrel::SelectCpuCard();
  // Case 1 carries neither data nor Le, so the status word is the only outcome, and anything but
  // 90 00 answers 1.
  const int result = ostrel::ApduCase1(Bracket::kPlain, {0x80, 0x0E, 0x00, 0x00}, sw);
  return static_cast<int16_t>(ostrel::CheckSw(result, sw));
}

int16_t KORVAN_STDCALL Select_File_FID(uint16_t file_id, uint8_t* length, uint8_t* response, uint8_t* sw) {
  // P1 00 selects by file ID, sent as two data bytes with the high byte first.
  return Case4({0x00, 0xA4, 0x00, 0x00}, {High(file_id), Low(file_id)}, length, response, sw);
}

int16_t KORVAN_STDCALL Select_File_Name(uint8_t name_length, const uint8_t* name, uint8_t* length, uint8_t* response,
                                        uint8_t* sw) {
  if (name_length > ostrel::kMaxCommandData || (name == nullptr && name_length > 0)) return Refuse(sw);
  // P1 04 selects by name, so the data is the name itself and its length becomes Lc.
  return Case4({0x00, 0xA4, 0x04, 0x00}, std::vector<uint8_t>(name, name + name_length), length, response, sw);
}

int16_t KORVAN_STDCALL Create_DF_File(uint16_t file_id, uint16_t size, uint8_t create_rights, uint8_t erase_rights,
                                      uint8_t name_length, const uint8_t* name, uint8_t* sw) {
  if (name_length > kDfNameMax || (name == nullptr && name_length > 0)) return Refuse(sw);
  // These 8 bytes are fixed in number; the name follows them directly, and its length is carried
  // only by Lc.
  std::vector<uint8_t> data{0x38, High(size), Low(size), create_rights, erase_rights, 0xFF, 0xFF, 0xFF};
  data.insert(data.end(), name, name + name_length);
  return CreateFile(High(file_id), Low(file_id), data, sw);
}

int16_t KORVAN_STDCALL Create_Key_File(uint8_t sfi, uint16_t size, uint8_t rights, uint8_t* sw) {
  // Only the low 5 bits form a short file ID. The masked value is used both as P2 and inside the
  // data, so the two agree.
  const uint8_t short_id = sfi & 0x1F;
  return CreateFile(0x00, short_id, {0x3F, High(size), Low(size), short_id, rights, 0xFF, 0xFF}, sw);
}

int16_t KORVAN_STDCALL Create_Binary_File(uint8_t sfi, uint16_t size, OstrelAccessBlock access, OstrelKeyBlock key,
                                          uint8_t* sw) {
  // The protection value is added to the base type 0x28, and the same field decides whether
  // KeyByte inserts the key's bits. A protection of 0 leaves the type at 0x28.
  const auto type = static_cast<uint8_t>(0x28 + access.protection);
  return CreateFile(0x00, sfi & 0x1F,
                    {type, High(size), Low(size), access.read_rights, access.write_rights, 0xFF, KeyByte(access, key)},
                    sw);
}

int16_t KORVAN_STDCALL Create_Fixed_RecordFile(uint8_t sfi, int32_t count, int32_t length, OstrelAccessBlock access,
                                               OstrelKeyBlock key, uint8_t* sw) {
  // Checked before the casts below, which would otherwise cut a count of 258 down to 2.
  if (!RecordShapeValid(count, length)) return Refuse(sw);
  const auto type = static_cast<uint8_t>(0x2A + access.protection);
  return CreateFile(0x00, sfi,
                    {type, static_cast<uint8_t>(count), static_cast<uint8_t>(length), access.read_rights,
                     access.write_rights, 0xFF, KeyByte(access, key)},
                    sw);
}

int16_t KORVAN_STDCALL Create_Var_RecordFile(uint8_t sfi, uint16_t size, OstrelAccessBlock access, OstrelKeyBlock key,
                                             uint8_t* sw) {
  // Records of varying length have no fixed shape to check, so the two bytes after the type carry
  // the total size instead of a count and a length.
  const auto type = static_cast<uint8_t>(0x2C + access.protection);
  return CreateFile(0x00, sfi,
                    {type, High(size), Low(size), access.read_rights, access.write_rights, 0xFF, KeyByte(access, key)},
                    sw);
}

int16_t KORVAN_STDCALL Create_Cyc_RecordFile(uint8_t sfi, int32_t count, int32_t length, OstrelAccessBlock access,
                                             OstrelKeyBlock key, uint8_t* sw) {
  if (!RecordShapeValid(count, length)) return Refuse(sw);
  // Differs from the fixed-record file only in the base type, 0x2E instead of 0x2A; the limits and
  // data layout are the same.
  const auto type = static_cast<uint8_t>(0x2E + access.protection);
  return CreateFile(0x00, sfi,
                    {type, static_cast<uint8_t>(count), static_cast<uint8_t>(length), access.read_rights,
                     access.write_rights, 0xFF, KeyByte(access, key)},
                    sw);
}

int16_t KORVAN_STDCALL Create_eBankBook_File(uint8_t sfi, uint8_t rights1, uint8_t rights2, uint8_t key_byte,
                                             uint8_t* sw) {
  // Type and size bytes are constants here, and the last byte comes straight from the caller
  // instead of being built by KeyByte.
  return CreateFile(0x00, sfi, {0x2F, 0x02, 0x08, rights1, rights2, 0xFF, key_byte}, sw);
}
