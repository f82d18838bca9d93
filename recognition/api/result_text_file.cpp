/*
 * Derives a text file name from an image path and writes the record's non-empty fields to that
 * file, in the order of kTextFileOrder. The text is built and measured before the file is opened,
 * so a text that is too long leaves an existing file untouched.
 */
#include "recognition/api/result_text_file.h"

#include <cstdio>
#include <cstring>

#include "recognition/api/result_record.h"

namespace mirrit {
using shared::kFieldAddress;
using shared::kFieldBirthDate;
using shared::kFieldDocument;
using shared::kFieldExpiryDate;
using shared::kFieldExtra1;
using shared::kFieldExtra2;
using shared::kFieldIssueDate;
using shared::kFieldName;
using shared::kFieldNation;
using shared::kFieldNumber;
using shared::kFieldSex;
using shared::ResultField;

namespace {

constexpr std::size_t kPathRoom = 256;
constexpr std::size_t kTextRoom = 1024;

constexpr ResultField kTextFileOrder[] = {kFieldName,     kFieldSex,       kFieldNation, kFieldBirthDate,
                                          kFieldAddress,  kFieldIssueDate, kFieldNumber, kFieldExpiryDate,
                                          kFieldDocument, kFieldExtra1,    kFieldExtra2};

}  // namespace

std::string ResultTextPath(const char* image_path) {
  const std::size_t length = image_path == nullptr ? 0 : std::strlen(image_path);
  if (length < 4) return {};
  std::string path(image_path, length - 4);
  path += "_result.txt";
  // The limit counts the terminator: 248 characters give 244 + 11 = 255 and pass, 249 give 256 and
  // are refused.
  if (path.size() >= kPathRoom) return {};
  return path;
}

int WriteResultTextFile(const std::string& text_path, const char* record) {
  if (text_path.empty()) return 1;
  std::string text;     // as the 1024-byte text buffer holds it
  std::string on_disk;  // with the text-mode line ends
  for (const ResultField& field : kTextFileOrder) {
    const std::string_view value = ResultFieldText(record, field);
    if (value.empty()) continue;
    text.append(value).append("\r\n");
    on_disk.append(value).append("\r\r\n");
  }
  // Measured with two-byte line ends, so at most 1023 bytes pass; the file itself holds one byte
  // more per written field.
  if (text.size() >= kTextRoom) return 1;
  std::FILE* file = std::fopen(text_path.c_str(), "wb");
  if (file == nullptr) return 1;
  const bool written = std::fwrite(on_disk.data(), 1, on_disk.size(), file) == on_disk.size();
  const bool closed = std::fclose(file) == 0;
  return written && closed ? 0 : 1;
}

}  // namespace mirrit
