/*
 * Picks a file's byte form in Detect and then converts whole files both ways in that form. UTF-8
 * and UTF-16 go through Qt's converters and other declared names through an iconv codec, which is
 * set only for kLegacy. Decode strips the byte-order mark and Encode puts it back, so the text
 * between them does not carry that mark. Malformed input gives nullopt, not replacement
 * characters.
 */
#include "reportdesigner/core/text_encoding.h"

#include "reportdesigner/core/iconv_codec.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

namespace quorlan {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

// The XML declaration is short; a longer head is not a declaration we read.
constexpr qsizetype kMaxDeclarationBytes = 512;

// The encoding named by the XML declaration at the start of `bytes`, lower
// case; empty when there is no declaration or it names none.
QByteArray DeclaredEncoding(const QByteArray& bytes) {
  if (!bytes.startsWith("<?xml")) return {};
  // The extra two bytes let a ?> that starts right at offset 512 still be found; an end further on
  // counts as no declaration, which Detect treats as UTF-8.
  const qsizetype end = bytes.left(kMaxDeclarationBytes + 2).indexOf("?>");
  if (end < 0) return {};
  // Latin-1 gives each byte one character, so the match works before the encoding is known; the
  // \\1 requires the closing quote to be the same as the opening one.
  static const QRegularExpression pattern(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([A-Za-z][A-Za-z0-9._-]*)\\1"));
  QRegularExpressionMatch match = pattern.match(QString::fromLatin1(bytes.left(end)));
  if (!match.hasMatch()) return {};
  return match.captured(2).toLatin1().toLower();
}

bool IsUnicodeFamily(const QByteArray& name) {
  return name.startsWith("utf-16") || name.startsWith("utf16") || name.startsWith("utf-32") ||
         name.startsWith("utf32") || name.startsWith("ucs");
}

std::optional<QString> DecodeStrict(QStringConverter::Encoding encoding, const QByteArray& bytes) {
  // ConvertInitialBom keeps a U+FEFF at the start as text instead of dropping it. Decode has
  // already cut the file's own mark, so a second one survives and can be written back.
  QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

std::optional<QByteArray> EncodeStrict(QStringConverter::Encoding encoding, const QString& text) {
  QStringEncoder encoder(encoding, QStringConverter::Flag::ConvertInitialBom);
  QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return std::nullopt;
  return bytes;
}

}  // namespace

TextEncoding::TextEncoding(Kind kind, bool bom, QByteArray legacy_name, std::shared_ptr<const IconvCodec> codec)
    : kind_(kind), bom_(bom), legacy_name_(std::move(legacy_name)), codec_(std::move(codec)) {}

TextEncoding TextEncoding::Utf8() { return TextEncoding(Kind::kUtf8, false, {}, nullptr); }

std::optional<TextEncoding> TextEncoding::Detect(const QByteArray& bytes, QString* error) {
  if (bytes.startsWith(kUtf8Bom)) return TextEncoding(Kind::kUtf8, true, {}, nullptr);
  if (bytes.startsWith(kUtf16LeBom)) return TextEncoding(Kind::kUtf16Le, true, {}, nullptr);
  if (bytes.startsWith(kUtf16BeBom)) return TextEncoding(Kind::kUtf16Be, true, {}, nullptr);

  QByteArray name = DeclaredEncoding(bytes);
  if (name.isEmpty() || name == "utf-8" || name == "utf8") return Utf8();
  // The declaration was just read as single bytes, so without a mark the file cannot be in one of
  // these wider forms.
  if (IsUnicodeFamily(name)) {
    *error = QStringLiteral("文件声明为%1，但没有字节顺序标记").arg(QString::fromLatin1(name));
    return std::nullopt;
  }
  std::optional<IconvCodec> codec = IconvCodec::Open(name);
  if (!codec) {
    *error = QStringLiteral("未知的编码%1").arg(QString::fromLatin1(name));
    return std::nullopt;
  }
  // IconvCodec cannot be copied, so the shared pointer is what lets copies of the encoding use it.
  return TextEncoding(Kind::kLegacy, false, name, std::make_shared<const IconvCodec>(std::move(*codec)));
}

std::optional<QString> TextEncoding::Decode(const QByteArray& bytes) const {
  switch (kind_) {
    case Kind::kUtf8: return DecodeStrict(QStringConverter::Utf8, bom_ ? bytes.mid(kUtf8Bom.size()) : bytes);
    // The UTF-16 kinds are made only when Detect saw a mark, so it is cut without looking at bom_.
    case Kind::kUtf16Le: return DecodeStrict(QStringConverter::Utf16LE, bytes.mid(kUtf16LeBom.size()));
    case Kind::kUtf16Be: return DecodeStrict(QStringConverter::Utf16BE, bytes.mid(kUtf16BeBom.size()));
    case Kind::kLegacy: return codec_->Decode(bytes);
  }
  return std::nullopt;
}

std::optional<QByteArray> TextEncoding::Encode(const QString& text) const {
  std::optional<QByteArray> body;
  QByteArray bom;
  switch (kind_) {
    case Kind::kUtf8:
      body = EncodeStrict(QStringConverter::Utf8, text);
      if (bom_) bom = kUtf8Bom;
      break;
    case Kind::kUtf16Le:
      body = EncodeStrict(QStringConverter::Utf16LE, text);
      bom = kUtf16LeBom;
      break;
    case Kind::kUtf16Be:
      body = EncodeStrict(QStringConverter::Utf16BE, text);
      bom = kUtf16BeBom;
      break;
    case Kind::kLegacy: body = codec_->Encode(text); break;
  }
  if (!body) return std::nullopt;
  return bom + *body;
}

bool TextEncoding::CanEncode(char32_t code_point) const {
  if (kind_ != Kind::kLegacy) return true;
  // Tries the conversion on a one-character string. With windows-1252, U+4E2D gives nullopt and so
  // false, which tells EscapeAttributeValue to write a reference instead.
  return codec_->Encode(QString::fromUcs4(&code_point, 1)).has_value();
}

QString TextEncoding::Name() const {
  switch (kind_) {
    case Kind::kUtf8: return QStringLiteral("UTF-8");
    case Kind::kUtf16Le: return QStringLiteral("UTF-16LE");
    case Kind::kUtf16Be: return QStringLiteral("UTF-16BE");
    case Kind::kLegacy: break;
  }
  return QString::fromLatin1(legacy_name_);
}

}  // namespace quorlan
