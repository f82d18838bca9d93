// The police XML package: one departed guest as a GBK XML document.
//
// The document is built node by node, so guest texts are always escaped
// character data: no value can add, close or break an element.
#pragma once

#include <optional>
#include <string>

#include "common/db/value.h"

namespace tavik {

// The two values that identify the hotel in every package head.
struct PackageHead {
  std::string hotel_code;      // 10 digits assigned to the hotel
  std::string package_serial;  // 22 digits, the same in every package
};

// One departed guest; texts are UTF-8 as the database layer gives them.
struct DepartedGuest {
  std::string document_number;
  std::string name;
  std::string sex;
  std::string room;
  std::string native_place;
  korvan::db::Timestamp departure;
};

// The whole package file as GBK bytes (XML declaration with encoding "GBK",
// one element per line), or nullopt when the document cannot be serialised.
std::optional<std::string> PackageBytes(const PackageHead& head, const DepartedGuest& guest);

}  // namespace tavik
