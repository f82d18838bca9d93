/*
 * Builds one guest's package as a libxml2 tree and serialises it to GBK. PackageBytes hangs a head
 * and a single record under the root, passes the hotel and guest texts through ValidUtf8, and lets
 * AddField create each labelled element. The tree and the output buffer each belong to a smart
 * pointer, so an early return frees whatever exists by then.
 */
#include "guestbridge/core/police_package.h"

#include <libxml/tree.h>

#include <memory>

#include "guestbridge/core/date_time.h"

namespace tavik {
namespace {

struct DocDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

struct XmlBufferDeleter {
  void operator()(xmlChar* p) const { xmlFree(p); }
};

const xmlChar* X(const char* utf8) { return reinterpret_cast<const xmlChar*>(utf8); }

// One labelled field: <element Name="label">text</element>. The text is set
// as character data, which the serialiser escapes.
struct Field {
  const char* element;
  const char* label;  // UTF-8; saved in GBK
};

// xmlNewTextChild escapes '&' and '<' in the text, where xmlNewChild would read entity references.
// The node is linked to its parent at once, so a failed attribute needs no clean-up here.
bool AddField(xmlNode* parent, const Field& field, const std::string& text) {
  xmlNode* node = xmlNewTextChild(parent, nullptr, X(field.element), X(text.c_str()));
  if (node == nullptr) return false;
  return xmlNewProp(node, X("Name"), X(field.label)) != nullptr;
}

bool IsXmlControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// libxml2 needs valid UTF-8 in its tree, and XML 1.0 has no way to carry most
// control characters; a damaged database text keeps everything else, with
// those bytes replaced by '?'.
std::string ValidUtf8(const std::string& text) {
  bool valid = xmlCheckUTF8(X(text.c_str())) && text.find('\0') == std::string::npos;
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    bool replace = IsXmlControl(c) || (!valid && c >= 0x80);
    out.push_back(replace ? '?' : static_cast<char>(c));
  }
  return out;
}

}  // namespace

std::optional<std::string> PackageBytes(const PackageHead& head, const DepartedGuest& guest) {
  DocPtr doc(xmlNewDoc(X("1.0")));
  if (!doc) return std::nullopt;
  xmlNode* package = xmlNewNode(nullptr, X("Package"));
  if (package == nullptr) return std::nullopt;
  // From here the document owns the root and frees it along with everything added below.
  xmlDocSetRootElement(doc.get(), package);

  xmlNode* package_head = xmlNewChild(package, nullptr, X("PackageHead"), nullptr);
  if (package_head == nullptr) return std::nullopt;
  const std::pair<Field, std::string> head_fields[] = {
      {{"lgyLGDM", "旅馆代码"}, ValidUtf8(head.hotel_code)},
      {{"lgyZKLSH", "流水号"}, ValidUtf8(head.package_serial)},
      {{"lgyLKSX", "旅客属性"}, "NB"},
      {{"lgyYWLX", "业务类型"}, "L"},
      {{"lgyJLS", "记录数"}, "1"},
  };
  for (const auto& [field, text] : head_fields) {
    if (!AddField(package_head, field, text)) return std::nullopt;
  }

  xmlNode* data = xmlNewChild(package, nullptr, X("Data"), nullptr);
  xmlNode* record = data == nullptr ? nullptr : xmlNewChild(data, nullptr, X("Record"), nullptr);
  if (record == nullptr) return std::nullopt;
  const std::pair<Field, std::string> record_fields[] = {
      {{"lgyZJLX", "证件类型"}, "11"},
      {{"lgySFZH", "身份证号"}, ValidUtf8(guest.document_number)},
      {{"lgyXM", "姓名"}, ValidUtf8(guest.name)},
      {{"lgyXB", "性别"}, ValidUtf8(guest.sex)},
      {{"lgyFH", "房号"}, ValidUtf8(guest.room)},
      {{"lgyJG", "籍贯"}, ValidUtf8(guest.native_place)},
      {{"lgyLDSJ", "离店时间"}, FormatMinutes(guest.departure)},
  };
  for (const auto& [field, text] : record_fields) {
    if (!AddField(record, field, text)) return std::nullopt;
  }

  xmlChar* memory = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc.get(), &memory, &size, "GBK", 1);
  std::unique_ptr<xmlChar, XmlBufferDeleter> owned(memory);
  // A null buffer means failure; the size is checked before the cast, which would turn a negative
  // one into a huge length.
  if (memory == nullptr || size <= 0) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(memory), static_cast<std::size_t>(size));
}

}  // namespace tavik
