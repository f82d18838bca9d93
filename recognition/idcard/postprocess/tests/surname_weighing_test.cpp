#include "recognition/idcard/postprocess/surname_weighing.h"

#include <gtest/gtest.h>

#include "recognition/idcard/postprocess/line_characters.h"

namespace mirrit::idcard {
namespace {

// A first cell read as a surname is kept: the card list's one-character
// surnames, the common ones it leaves out, and a character of a
// two-character surname.
TEST(SurnameWeighingTest, WhatAFirstCellIsKeptAs) {
  struct Case {
    const char* read;
    bool one_character, kept;
  } const cases[] = {
      {"欧", true, true},   {"鞠", true, true},   {"牟", true, true},  {"曲", true, true},
      {"丛", true, true},   {"邝", true, true},   {"苟", true, true},  {"麦", true, true},
      {"澹", false, true},  {"西", false, true},  {"啊", false, false}, {"街", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOneCharacterSurname(CharClass(c.read)), c.one_character) << c.read;
    EXPECT_EQ(IsSurnameClass(CharClass(c.read)), c.kept) << c.read;
  }
}

// Two classes spell a two-character surname in its order only, and only as
// one of the list's pairs (not across two of them: 马欧 of 司马欧阳).
TEST(SurnameWeighingTest, TwoCharacterSurnames) {
  struct Case {
    const char *first, *second;
    bool spelled;
  } const cases[] = {
      {"欧", "阳", true},  {"钟", "离", true},  {"南", "宫", true}, {"西", "门", true},
      {"阳", "欧", false}, {"马", "欧", false}, {"钟", "高", false}, {"西", "凯", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpellsCompoundSurname(CharClass(c.first), CharClass(c.second)), c.spelled) << c.first << c.second;
  EXPECT_FALSE(SpellsCompoundSurname(-1, CharClass("阳")));
  EXPECT_FALSE(SpellsCompoundSurname(CharClass("欧"), -1));
}

// A candidate takes a first cell's place when it is a one-character
// surname, or begins a two-character one with the cell after it: 西 among
// the candidates of a 曲 is no surname before 凯, but is before 门.
TEST(SurnameWeighingTest, CandidatesThatMayStandAsTheSurname) {
  struct Case {
    const char *candidate, *next;
    bool may;
  } const cases[] = {
      {"车", "兰", true},   {"从", "娜", true},  {"西", "凯", false}, {"西", "门", true},
      {"面", "凯", false},  {"上", "官", true},  {"上", "言", false}, {"牟", nullptr, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CandidateMayBeSurname(CharClass(c.candidate), c.next != nullptr ? CharClass(c.next) : -1), c.may)
        << c.candidate << (c.next != nullptr ? c.next : "");
}

// Surnames are weighed against each other by their glyph distance, a core
// surname's (one of the hundred most people bear) a fifth less.
TEST(SurnameWeighingTest, ACoreSurnamesDistanceCountsAFifthLess) {
  struct Case {
    const char* surname;
    int distance, order;
  } const cases[] = {
      {"龙", 22743, 18195}, {"王", 1000, 800}, {"程", 5, 4}, {"尼", 21978, 21978}, {"翟", 1000, 1000}, {"牟", 7, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(SurnameOrder(CharClass(c.surname), c.distance), c.order) << c.surname;
}

}  // namespace
}  // namespace mirrit::idcard
