// Conversion between Unicode text and a legacy byte encoding named the way an
// XML declaration names it ("gbk", "gb2312", "windows-1252", ...), through
// glibc iconv.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorlan {

// Holds two iconv descriptors (to and from UTF-8) for one encoding; both are
// closed when the codec is destroyed. Not copyable; movable. Not thread-safe:
// each call resets the descriptors, so one codec serves one thread.
class IconvCodec {
 public:
  // Opens the codec for `encoding_name`. Returns nullopt when iconv does not
  // know the name.
  static std::optional<IconvCodec> Open(const QByteArray& encoding_name);

  IconvCodec(IconvCodec&& other) noexcept;
  IconvCodec& operator=(IconvCodec&& other) noexcept;
  IconvCodec(const IconvCodec&) = delete;
  IconvCodec& operator=(const IconvCodec&) = delete;
  ~IconvCodec();

  // Decodes `bytes`; nullopt on an invalid or truncated sequence.
  std::optional<QString> Decode(const QByteArray& bytes) const;

  // Encodes `text`; nullopt when a character has no form in the encoding.
  std::optional<QByteArray> Encode(const QString& text) const;

 private:
  using Descriptor = void*;
  IconvCodec(Descriptor to_utf8, Descriptor from_utf8);
  void Close();

  Descriptor to_utf8_;
  Descriptor from_utf8_;
};

}  // namespace quorlan
