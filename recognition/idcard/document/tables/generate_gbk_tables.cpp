// Build step: turns the compact UTF-8 name lists of this folder into GBK
// byte tables compiled into the engine.
//
//   generate_gbk_tables OUT.cpp NAME=LIST.txt ...
//
// A list file holds rows of names separated by blanks; a first token ending
// in ":" labels the row and is dropped; lines starting with "#" and empty
// lines are comments. For each list the output defines, in namespace
// mirrit::idcard::tables, kNAMENames (every name as a GBK literal, rows one
// after the other), kNAMERowStarts (index of each row's first name, then
// the total) and kNAMERowCount.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text/gbk.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

bool ReadRows(const std::string& path, Rows* rows, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> row;
    std::string word;
    bool first = true;
    while (words >> word) {
      const bool label = first && word.back() == ':';
      first = false;
      if (label) continue;
      const auto gbk = korvan::text::Utf8ToGbk(word);
      if (!gbk) {
        *error = path + ":" + std::to_string(number) + ": not convertible to GBK: " + word;
        return false;
      }
      row.push_back(*gbk);
    }
    rows->push_back(row);
  }
  return true;
}

std::string Literal(const std::string& gbk) {
  std::string out = "\"";
  char hex[8];
  for (unsigned char c : gbk) {
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
  }
  return out + "\"";
}

void WriteTable(std::ostream& out, const std::string& name, const Rows& rows) {
  out << "extern const char* const k" << name << "Names[] = {\n";
  std::size_t total = 0;
  for (const auto& row : rows) {
    for (const auto& n : row) out << "    " << Literal(n) << ",\n";
    total += row.size();
  }
  if (total == 0) out << "    nullptr,\n";
  out << "};\nextern const int32_t k" << name << "RowStarts[] = {";
  std::size_t start = 0;
  for (const auto& row : rows) {
    out << start << ", ";
    start += row.size();
  }
  out << start << "};\nextern const int32_t k" << name << "RowCount = " << rows.size() << ";\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: generate_gbk_tables OUT.cpp NAME=LIST.txt ...\n");
    return 2;
  }
  std::ostringstream out;
  out << "// Generated from the name lists beside generate_gbk_tables.cpp; do not edit.\n"
         "#include <cstdint>\n\nnamespace mirrit::idcard::tables {\n\n";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "bad table argument: %s\n", argv[i]);
      return 2;
    }
    Rows rows;
    std::string error;
    if (!ReadRows(arg.substr(eq + 1), &rows, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    WriteTable(out, arg.substr(0, eq), rows);
  }
  out << "}  // namespace mirrit::idcard::tables\n";
  std::ofstream file(argv[1], std::ios::trunc);
  file << out.str();
  return file ? 0 : 1;
}
