// The byte form of a report file: its character encoding and whether it
// starts with a byte-order mark. A report is written back in the form it was
// read in, so that every byte the user did not edit stays as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace quorlan {

class IconvCodec;

// Copyable value. Copies of a legacy encoding share one codec, which is not
// thread-safe: use an encoding and its copies from one thread only.
class TextEncoding {
 public:
  // UTF-8 without a byte-order mark: the form of a new report.
  static TextEncoding Utf8();

  // Works out the form of `bytes`: a byte-order mark (UTF-8, UTF-16LE,
  // UTF-16BE) decides first; otherwise the encoding that the XML declaration
  // names; otherwise UTF-8. Returns nullopt and sets *error when the file
  // names an encoding that is unknown or that its bytes cannot be in.
  static std::optional<TextEncoding> Detect(const QByteArray& bytes, QString* error);

  // Decodes the whole file, byte-order mark excluded. Nullopt when the bytes
  // are not valid in this encoding.
  std::optional<QString> Decode(const QByteArray& bytes) const;

  // Encodes `text` into the whole file, byte-order mark included. Nullopt when
  // a character has no form in this encoding.
  std::optional<QByteArray> Encode(const QString& text) const;

  // True when `code_point` has a form in this encoding.
  bool CanEncode(char32_t code_point) const;

  // A name for messages, e.g. "UTF-8" or "gbk".
  QString Name() const;

 private:
  enum class Kind { kUtf8, kUtf16Le, kUtf16Be, kLegacy };
  TextEncoding(Kind kind, bool bom, QByteArray legacy_name, std::shared_ptr<const IconvCodec> codec);

  Kind kind_;
  bool bom_;
  QByteArray legacy_name_;
  std::shared_ptr<const IconvCodec> codec_;
};

}  // namespace quorlan
