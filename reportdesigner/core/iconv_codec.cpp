/*
 * Converts bytes through a pair of iconv descriptors, with UTF-8 as the middle form between a
 * QString and the named encoding. Decode and Encode each hand one descriptor to Convert, which
 * resets it first, so a call does not depend on how the last one ended. A moved-from codec holds
 * kInvalid in both fields, which Close skips.
 */
#include "reportdesigner/core/iconv_codec.h"

#include <iconv.h>

#include <cerrno>
#include <utility>

namespace quorlan {
namespace {

const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

// Runs one whole conversion through `cd`; false on any invalid input or any
// character the target encoding lacks.
bool Convert(iconv_t cd, const QByteArray& in, QByteArray* out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  out->clear();
  char* src = const_cast<char*>(in.constData());
  size_t src_left = static_cast<size_t>(in.size());
  char chunk[4096];
  while (src_left > 0) {
    char* dst = chunk;
    size_t dst_left = sizeof chunk;
    // E2BIG only means that the chunk is full: src has advanced, so the next round goes on from
    // there. 10000 ASCII bytes take rounds of 4096, 4096 and 1808. An invalid or cut-off sequence
    // fails the whole conversion.
    size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    out->append(chunk, static_cast<qsizetype>(sizeof chunk - dst_left));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) return false;
  }
  char* dst = chunk;
  size_t dst_left = sizeof chunk;
  // A null input makes iconv write what a stateful encoding needs to return to its initial state;
  // without it the output could end in a shifted state.
  if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1)) return false;
  out->append(chunk, static_cast<qsizetype>(sizeof chunk - dst_left));
  return true;
}

}  // namespace

std::optional<IconvCodec> IconvCodec::Open(const QByteArray& encoding_name) {
  if (encoding_name.isEmpty()) return std::nullopt;
  iconv_t to = iconv_open("UTF-8", encoding_name.constData());
  if (to == kInvalid) return std::nullopt;
  iconv_t from = iconv_open(encoding_name.constData(), "UTF-8");
  if (from == kInvalid) {
    // No codec owns the first descriptor yet, so it is closed by hand.
    iconv_close(to);
    return std::nullopt;
  }
  return IconvCodec(to, from);
}

IconvCodec::IconvCodec(Descriptor to_utf8, Descriptor from_utf8) : to_utf8_(to_utf8), from_utf8_(from_utf8) {}

IconvCodec::IconvCodec(IconvCodec&& other) noexcept
    : to_utf8_(std::exchange(other.to_utf8_, kInvalid)), from_utf8_(std::exchange(other.from_utf8_, kInvalid)) {}

IconvCodec& IconvCodec::operator=(IconvCodec&& other) noexcept {
  if (this != &other) {
    Close();
    to_utf8_ = std::exchange(other.to_utf8_, kInvalid);
    from_utf8_ = std::exchange(other.from_utf8_, kInvalid);
  }
  return *this;
}

IconvCodec::~IconvCodec() { Close(); }

void IconvCodec::Close() {
  if (to_utf8_ != kInvalid) iconv_close(static_cast<iconv_t>(to_utf8_));
  if (from_utf8_ != kInvalid) iconv_close(static_cast<iconv_t>(from_utf8_));
  to_utf8_ = from_utf8_ = kInvalid;
}

std::optional<QString> IconvCodec::Decode(const QByteArray& bytes) const {
  QByteArray utf8;
  if (!Convert(static_cast<iconv_t>(to_utf8_), bytes, &utf8)) return std::nullopt;
  return QString::fromUtf8(utf8);
}

std::optional<QByteArray> IconvCodec::Encode(const QString& text) const {
  QByteArray out;
  if (!Convert(static_cast<iconv_t>(from_utf8_), text.toUtf8(), &out)) return std::nullopt;
  return out;
}

}  // namespace quorlan
