// What a name's first character is weighed against: the one-character
// surnames (the card list and the common ones it leaves out: 曲 牟 丛 苟 邝
// …) and the two-character ones (欧阳 西门 …). A first cell read as a
// character no surname is takes a candidate that is one; a character of a
// two-character surname stands for a surname only beside its other half
// (西 alone is none: 曲 read with 西 among its candidates stays 曲).
#pragma once

namespace mirrit::idcard {

// Whether the class is a one-character surname.
bool IsOneCharacterSurname(int cls);

// Whether classes first and second spell a two-character surname.
bool SpellsCompoundSurname(int first, int second);

// Whether the class is a one-character surname or a character of a
// two-character one: a first cell read as such is kept.
bool IsSurnameClass(int cls);

// Whether a candidate `cls` of a name's first cell, followed by a cell
// read `next` (-1 when none), may take the cell's place: a one-character
// surname, or the first half of a two-character one spelled with `next`.
bool CandidateMayBeSurname(int cls, int next);

// A glyph's distance to surname `cls` as surnames are weighed against each
// other: a core surname's (the hundred most people bear) counts a fifth
// less, as the passport page counts it. A glyph read as no surname and
// lying about as near a rare surname as a core one (龙 read 坨, 尼 at
// 21978 beside 龙 at 22743) is the core one's far more often than not.
int SurnameOrder(int cls, int distance);

}  // namespace mirrit::idcard
