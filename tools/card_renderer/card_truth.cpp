/*
 * Turns a card's truth record into "key=value" text and back, and maps points of the upright card
 * into the rendered image. Writing goes through FormatTruth and reading through ParseTruth, so a
 * key added to one needs its branch in the other. The file functions only wrap these two with
 * stream handling. Point mapping stands apart from the text and needs just the skew, centre, size
 * and half-turn fields of a record.
 */
#include "tools/card_renderer/card_truth.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace mirrit::cardrender {
namespace {

std::string BoxText(const EngineBox& b) {
  return std::to_string(b.left) + "," + std::to_string(b.right) + "," + std::to_string(b.top) + "," +
         std::to_string(b.bottom);
}

bool ParseBox(const std::string& s, EngineBox* b) {
  return std::sscanf(s.c_str(), "%d,%d,%d,%d", &b->left, &b->right, &b->top, &b->bottom) == 4;
}

// Nine significant digits keep small angles precise: 3 degrees in radians is written as
// 0.0523598776.
std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

std::string FormatTruth(const CardTruth& t) {
  std::ostringstream out;
  out << "file=" << t.file << "\n"
      << "kind=" << t.kind << "\n"
      << "side=" << t.side << "\n"
      << "scanner=" << t.scanner << "\n"
      << "variant=" << t.variant << "\n"
      << "width=" << t.width << "\n"
      << "height=" << t.height << "\n"
      << "skew_degrees=" << Number(t.skew_degrees) << "\n"
      << "skew_radians=" << Number(t.skew_radians) << "\n"
      << "centre=" << Number(t.centre_x) << "," << Number(t.centre_y) << "\n"
      << "upside_down=" << (t.upside_down ? 1 : 0) << "\n"
      << "portrait=" << BoxText(t.portrait) << "\n";
  for (const TruthLine& l : t.lines) out << "line=" << l.field << "|" << BoxText(l.box) << "|" << l.text << "\n";
  // Slot 0 is not written, and an empty slot gets no line; it reads back as the empty string a new
  // CardTruth starts with.
  for (int i = 1; i < 10; ++i)
    if (!t.slots[i].empty()) out << "slot" << i << "=" << t.slots[i] << "\n";
  return out.str();
}

std::optional<CardTruth> ParseTruth(const std::string& text) {
  CardTruth t;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Splits at the first '=', so a value may itself contain that sign. Lines without one are
    // skipped, as are unknown keys further down.
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "file")
      t.file = value;
    else if (key == "kind")
      t.kind = std::stoi(value);
    else if (key == "side")
      t.side = value;
    else if (key == "scanner")
      t.scanner = value;
    else if (key == "variant")
      t.variant = value;
    else if (key == "width")
      t.width = std::stoi(value);
    else if (key == "height")
      t.height = std::stoi(value);
    else if (key == "skew_degrees")
      t.skew_degrees = std::stod(value);
    else if (key == "skew_radians")
      t.skew_radians = std::stod(value);
    else if (key == "centre") {
      if (std::sscanf(value.c_str(), "%lf,%lf", &t.centre_x, &t.centre_y) != 2) return std::nullopt;
    } else if (key == "upside_down")
      t.upside_down = value == "1";
    else if (key == "portrait") {
      if (!ParseBox(value, &t.portrait)) return std::nullopt;
    } else if (key == "line") {
      // When the first bar is missing, the second search starts at npos and fails too, instead of
      // wrapping round to position 0.
      const auto a = value.find('|'), b = value.find('|', a == std::string::npos ? a : a + 1);
      if (a == std::string::npos || b == std::string::npos) return std::nullopt;
      TruthLine l;
      l.field = value.substr(0, a);
      if (!ParseBox(value.substr(a + 1, b - a - 1), &l.box)) return std::nullopt;
      // Everything after the second bar is text, so further bars in it survive.
      l.text = value.substr(b + 1);
      t.lines.push_back(l);
    } else if (key.size() == 5 && key.compare(0, 4, "slot") == 0 && key[4] >= '1' && key[4] <= '9') {
      t.slots[key[4] - '0'] = value;
    }
  }
  return t;
}

bool WriteTruthFile(const std::string& path, const CardTruth& truth) {
  std::ofstream out(path, std::ios::binary);
  out << FormatTruth(truth);
  return static_cast<bool>(out);
}

std::optional<CardTruth> ReadTruthFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return ParseTruth(s.str());
}

// Turns the point about the centre, then applies the half turn, the order in which the truth
// describes the scan. Rows count from the bottom, so a positive angle lifts points right of the
// centre: at 0.05 radians, a point 100 columns to the right rises by about 5 rows.
void MapTruthPoint(const CardTruth& t, double x, double y, double* out_x, double* out_y) {
  const double c = std::cos(t.skew_radians), s = std::sin(t.skew_radians);
  const double dx = x - t.centre_x, dy = y - t.centre_y;
  double mx = t.centre_x + c * dx - s * dy;
  double my = t.centre_y + s * dx + c * dy;
  if (t.upside_down) {
    // Mirrors about the last pixel index: in an image 1000 wide, column 0 lands on 999.
    mx = t.width - 1 - mx;
    my = t.height - 1 - my;
  }
  *out_x = mx;
  *out_y = my;
}

}  // namespace mirrit::cardrender
