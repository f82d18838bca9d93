// Test support: tables of address cells read against a place list, each
// case with what the reading must come out as.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::testing {

using idcard::PlaceCell;

// Cells of a read address: `read` (UTF-8, digits as one-byte cells), with
// the next candidates of some cells: {cell, "候选"} gives cell `cell` the
// characters of the text as its candidates, best first.
struct Candidates {
  std::size_t cell;
  const char* next;
};

inline std::vector<PlaceCell> Cells(const std::string& read, const std::vector<Candidates>& candidates = {}) {
  const std::string gbk = korvan::text::Gbk(read);
  std::vector<PlaceCell> cells;
  for (std::size_t i = 0; i < gbk.size();) {
    const bool wide = static_cast<unsigned char>(gbk[i]) >= 0x81;
    cells.push_back({wide ? gbk.substr(i, 2) : std::string(2, gbk[i]), {}});
    i += wide ? 2 : 1;
  }
  for (const Candidates& c : candidates) {
    const std::string next = korvan::text::Gbk(c.next);
    for (std::size_t i = 0; i + 1 < next.size(); i += 2) cells.at(c.cell).next.push_back(next.substr(i, 2));
  }
  return cells;
}

inline std::string Text(const std::vector<PlaceCell>& cells) {
  std::string gbk;
  for (const PlaceCell& c : cells) gbk += static_cast<unsigned char>(c.text[0]) >= 0x81 ? c.text : c.text.substr(0, 1);
  return korvan::text::GbkToUtf8Lossy(gbk);
}

struct ReadingCase {
  const char* what;
  const char* read;
  std::vector<Candidates> candidates;
  const char* expected;
  std::size_t places;  // read in the list
};

inline std::vector<PlaceCell> WithGlyphs(std::vector<PlaceCell> cells) {
  for (PlaceCell& c : cells) c.has_glyph = true;
  return cells;
}

// How a table of readings is read: against glyphs or candidates only, and
// whether every case must come out unchanged.
struct ReadingWay {
  const idcard::GlyphLikeness* likeness = nullptr;
  bool glyphs = false;  // the cells carry glyphs for the likeness to weigh
  bool none_changed = false;
};

inline void ExpectReadings(const idcard::PlaceList& list, const std::vector<ReadingCase>& cases,
                           const ReadingWay& way = {}) {
  for (const ReadingCase& c : cases) {
    std::vector<PlaceCell> cells = Cells(c.read, c.candidates);
    if (way.glyphs) cells = WithGlyphs(std::move(cells));
    const idcard::PlaceReading reading = idcard::ReadListedPlaces(list, cells, 0, way.likeness);
    EXPECT_EQ(Text(cells), c.expected) << c.what;
    EXPECT_EQ(reading.places.size(), c.places) << c.what;
    if (way.none_changed) {
      EXPECT_EQ(reading.changed, 0) << c.what;
    }
  }
}

}  // namespace mirrit::testing
