/*
 * Runs the tesseract program as a child process and turns its plain text into the slot array that
 * Tally::Add scores. The output is split into lines without blanks, fields are found by the labels
 * printed on the card, and dates and numbers are then cut out by pattern. All matching is done in
 * UTF-8, and the slots become GBK only at the very end. A failed run gives empty text, and from
 * that empty fields, not an error.
 */
#include "tools/idcard_bench/tesseract_reader.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <vector>

#include "common/text/gbk.h"

extern char** environ;

namespace mirrit::idcardbench {
namespace {

// Runs argv[0] (searched on the PATH) with OMP_THREAD_LIMIT=1 and answers
// its standard output; stderr is dropped.
std::string Capture(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The inherited setting is left out below, so the child sees this one alone.
  std::vector<std::string> env_text = {"OMP_THREAD_LIMIT=1"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("OMP_THREAD_LIMIT=", 0) != 0) env_text.emplace_back(*e);
  std::vector<char*> envp;
  // These pointers lead into env_text, so they are taken only once it has stopped growing.
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or the read loop below would never see the end of the
  // output.
  close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buffer[4096];
    // Reading comes before waiting: a child that filled the pipe would block, and waitpid would
    // then never return.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    // Besides reaping the child, this adds its processor time to RUSAGE_CHILDREN, which the
    // benchmark reads around RunTesseract.
    waitpid(pid, &status, 0);
    // Partial output of a failed or killed run is dropped.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text.clear();
  }
  close(out[0]);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Blanks go so that a label read as "姓 名" still matches "姓名"; lines left empty are skipped.
    std::string packed;
    for (char c : line)
      if (c != ' ' && c != '\t' && c != '\r') packed += c;
    if (!packed.empty()) lines.push_back(packed);
  }
  return lines;
}

// The text after `label` on the first line holding it.
std::string After(const std::vector<std::string>& lines, const std::string& label, int* line_index = nullptr) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t at = lines[i].find(label);
    if (at == std::string::npos) continue;
    // Left untouched when no line holds the label, so the caller's starting value marks "not
    // found".
    if (line_index != nullptr) *line_index = static_cast<int>(i);
    return lines[i].substr(at + label.size());
  }
  return {};
}

std::string TwoDigits(const std::string& s) { return s.size() == 1 ? "0" + s : s; }

// The first date written year, month, day with any separators.
std::string DateIn(const std::string& text, std::size_t* end = nullptr) {
  // Matching is by byte and a Chinese character takes three in UTF-8, so each gap admits one such
  // character: "1990年1月2日" gives "1990-01-02". The month and day need a separator between them,
  // the year and month do not.
  static const std::regex date(R"((\d{4})\D{0,3}?(\d{1,2})\D{1,3}?(\d{1,2}))");
  std::smatch m;
  if (!std::regex_search(text, m, date)) return {};
  // Points just past the day's digits, so that a caller can look for what follows the date.
  if (end != nullptr) *end = static_cast<std::size_t>(m.position(0) + m.length(0));
  return m[1].str() + "-" + TwoDigits(m[2].str()) + "-" + TwoDigits(m[3].str());
}

std::string NumberIn(const std::vector<std::string>& lines) {
  // The 18-character form is tried first; otherwise its first 15 digits would match as the short
  // form.
  static const std::regex number(R"(\d{17}[\dXx]|\d{15})");
  for (const std::string& line : lines) {
    std::smatch m;
    if (std::regex_search(line, m, number)) {
      std::string n = m.str();
      if (!n.empty() && n.back() == 'x') n.back() = 'X';
      return n;
    }
  }
  return {};
}

std::string FirstOf(const std::string& text, std::initializer_list<const char*> choices) {
  std::size_t best = std::string::npos;
  std::string found;
  for (const char* c : choices) {
    const std::size_t at = text.find(c);
    // The earliest choice in the text wins, whatever the list order; an absent one gives npos,
    // which is never smaller.
    if (at < best) {
      best = at;
      found = c;
    }
  }
  return found;
}

std::string WithoutZu(std::string nation) {
  const std::string zu = "族";
  // "汉族" becomes "汉", but a lone "族" is kept so that the result is not emptied.
  if (nation.size() > zu.size() && nation.compare(nation.size() - zu.size(), zu.size(), zu) == 0)
    nation.resize(nation.size() - zu.size());
  return nation;
}

}  // namespace

bool TesseractAvailable() {
  // When the program cannot be started, Capture answers empty text and this is false too.
  const std::string langs = Capture({"tesseract", "--list-langs"});
  return langs.find("chi_sim") != std::string::npos;
}

std::string RunTesseract(const std::string& image_path) {
  return Capture({"tesseract", image_path, "stdout", "-l", "chi_sim"});
}

std::array<std::string, 10> FieldsFromText(const std::string& utf8_text, const std::string& face) {
  const std::vector<std::string> lines = Lines(utf8_text);
  std::array<std::string, 10> slots;
  if (face == "kind2-back") {
    slots[9] = After(lines, "签发机关");
    const std::string validity = After(lines, "有效期限");
    std::size_t end = 0;
    // The second date is searched from `end` on, or the first would be found again.
    slots[5] = DateIn(validity, &end);
    if (validity.find("长期") != std::string::npos)
      slots[6] = "长期";
    else if (!slots[5].empty())
      slots[6] = DateIn(validity.substr(end));
  } else {
    slots[1] = After(lines, "姓名");
    const std::string sex_line = After(lines, "性别");
    // Sex and nation may share a line: from "性别男民族汉", the text after the first label is "男民族汉",
    // and the search picks "男".
    slots[2] = FirstOf(sex_line, {"男", "女"});
    slots[4] = WithoutZu(After(lines, "民族"));
    slots[3] = DateIn(After(lines, "出生"));
    int address_line = -1;
    std::string address = After(lines, "住址", &address_line);
    static const std::regex digits(R"(\d{10})");
    // An address may run over several lines, which are joined until one looks like another field.
    // Ten digits in a row also end it, which catches a number line whose label was misread.
    // Without the address label the loop does not run.
    for (std::size_t i = static_cast<std::size_t>(address_line + 1); address_line >= 0 && i < lines.size(); ++i) {
      if (std::regex_search(lines[i], digits) || lines[i].find("有效期限") != std::string::npos ||
          lines[i].find("公民身份") != std::string::npos || lines[i].find("编号") != std::string::npos)
        break;
      address += lines[i];
    }
    slots[7] = address;
    slots[8] = NumberIn(lines);
    if (face == "kind1") {
      const std::string validity = After(lines, "有效期限");
      std::size_t end = 0;
      slots[5] = DateIn(validity, &end);
      if (validity.find("长期") != std::string::npos) {
        slots[6] = "长期";
      } else {
        static const std::regex span(R"((\d{1,2})年)");
        std::smatch m;
        // The search starts after the first date because its year would match as well: in
        // "2004年05月06日10年" it would give "04年" instead of "10年".
        const std::string rest = end <= validity.size() ? validity.substr(end) : std::string();
        if (std::regex_search(rest, m, span)) slots[6] = m[1].str() + "年";
      }
    }
  }
  // Tally::Add converts the truth with the same function, so equal text compares equal as bytes.
  for (std::string& s : slots) s = korvan::text::Utf8ToGbkLossy(s);
  return slots;
}

}  // namespace mirrit::idcardbench
