// Finds English sentences among the texts a program's sources show: the
// programs with windows speak Chinese, and an English sentence left in a
// string literal is a message a user would read in the wrong language.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::testing {

// The string literals of C++ source `code`, in order, with escapes left as
// written. Adjacent literals (only blanks or comments between them) form one
// text; comments, character literals, #include and #error lines are skipped.
std::vector<std::string> StringLiterals(std::string_view code);

// Whether `text` holds an English sentence: three or more words of Latin
// letters in a row, two of them in lower case. SQL statements (texts that
// start with a statement keyword) do not count.
bool HasEnglishSentence(std::string_view text);

struct EnglishText {
  std::string file;  // relative to the folder searched
  std::string text;
};

// Every English sentence in the .cpp and .h files under `folders` (searched
// recursively, folders named "tests" or "bench" left out), less the texts in
// `allowed` (texts the system keeps as they stand).
std::vector<EnglishText> EnglishSentencesIn(const std::filesystem::path& root,
                                            const std::vector<std::string>& folders,
                                            const std::set<std::string>& allowed);

}  // namespace korvan::testing
