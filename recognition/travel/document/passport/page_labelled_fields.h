// Field location on a Chinese data page by its labels. Pages order their
// fields in rows of one to three columns, each value under its bilingual
// label (姓/Surname, 出生日期/Date of birth, ...), and where a field sits
// differs from one issue of the page to the next. So the text area's
// printed lines are cut into pieces at wide gaps, every piece is read,
// labels are told from values by their text, and each value goes to the
// slot its label names; a value whose label was not read goes by its own
// text (a date the code lines name, the sex, a personal number).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "recognition/travel/document/travel_doc_slots.h"

namespace mirrit::travel {

// The fields a label names.
enum class PageField {
  kNone,  // a label of a field the slots do not keep (type, nationality, ...)
  kSurname,
  kGivenNames,
  kSex,
  kPersonalNumber,
  kBirthDate,
  kBirthPlace,
  kIssueDate,
  kIssuePlace,
  kExpiryDate,
};

// The field a read piece of text labels, or nullopt-like kNone with
// `is_label` false when the text is no label. GBK text.
struct LabelMatch {
  bool is_label = false;
  PageField field = PageField::kNone;
  // A second field the text names as well as `field` (日期 of "友日期"
  // both the birth's and the issue's), kNone when it names one alone.
  PageField also = PageField::kNone;
};
LabelMatch MatchPageLabel(const std::string& text);

// Of the two fields a label names alike (`also` set), the one a value read
// under it fits by its content: a place for a province's name (or for a
// value holding no digit but Latin letters or hanzi the provinces'
// matching takes for one), a date for a printed date. kNone when it fits both or neither, or the label names
// one field only. GBK text.
PageField FieldByContent(const LabelMatch& label, const std::string& value);

// The text area of a deskewed page: columns left..right, rows first..last
// as stored (row 0 the picture's lowest).
struct PageTextArea {
  int left = 0;
  int right = 0;
  int first = 0;
  int last = 0;
};

// The page's code lines when read before the fields and vouched for by
// all their checks (44 characters each), else null.
struct KnownCodeLines {
  const char* line1 = nullptr;
  const char* line2 = nullptr;
};

// Readings of the pieces of one straightened page, kept while an object of
// this class lives on the thread: the hanzi probe reads the label parts
// the labelled reading reads again, and a second cut at the least
// contrast cuts most pieces alike. A piece's reading depends only on the
// page, its box and the reading flags, so each is read once. Pieces of
// other pages (a page turned round to be looked at) are read as before.
class KeptPieceReadings {
 public:
  KeptPieceReadings(const uint8_t* page, int width, int height);
  ~KeptPieceReadings();
  KeptPieceReadings(const KeptPieceReadings&) = delete;
  KeptPieceReadings& operator=(const KeptPieceReadings&) = delete;
  struct Kept;

 private:
  std::unique_ptr<Kept> kept_;
  KeptPieceReadings* outer_;
};

// Whether the first columns of any piece of the area, cut at either ink
// contrast the reading cuts at, read as holding a hanzi: a data page's
// labels lead with theirs, while a page of another layout prints Latin
// labels and values only. True too when the area cannot be looked at.
bool AreaShowsHanzi(const uint8_t* page, int width, int height, const PageTextArea& area);

// Reads the area's fields into slots 0-12 (code-line slots untouched).
// With known code lines, a value whose label was not read is also told by
// them: a name whose Latin part is the line's surname or given names, a
// date the line gives as the birth or the expiry. A name's hanzi are the
// classifier's candidates that spell its pinyin (the code line's, else its
// own Latin part), a surname's among the surnames. The number of values
// stored.
int ReadLabelledFields(const uint8_t* page, int width, int height, const PageTextArea& area, TravelDocSlots* slots,
                       const KnownCodeLines& known = {});

}  // namespace mirrit::travel
