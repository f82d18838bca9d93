/*
 * Runs Tesseract as a child process and brings back the text file it writes. Tesseract and
 * TesseractChineseText only choose options for TesseractText, which waits for the child before
 * reading. That wait also lets ChildSeconds, read before and after a call, give the cost of the
 * run.
 */
#include "tools/travel_benchmark/tesseract_text.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mirrit::travelbench {

bool TesseractInstalled() { return std::system("command -v tesseract >/dev/null 2>&1") == 0; }

// Counts only children already waited for, summing user and system time.
double ChildSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string TesseractText(const std::string& image, const std::string& output_base, std::vector<const char*> options) {
  std::vector<const char*> argv = {"tesseract", image.c_str(), output_base.c_str()};
  argv.insert(argv.end(), options.begin(), options.end());
  // execvp finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    // Set after the fork, so the benchmark's own environment stays as it was.
    setenv("OMP_THREAD_LIMIT", "1", 1);
    execvp("tesseract", const_cast<char* const*>(argv.data()));
    // Reached only when execvp fails; _exit keeps the child from flushing stdio buffers copied
    // from the parent.
    _exit(127);
  }
  if (pid < 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(output_base + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Tesseract(const std::string& image, const std::string& output_base) {
  return TesseractText(
      image, output_base,
      {"-l", "eng", "--psm", "6", "-c", "tessedit_char_whitelist=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<"});
}

std::string TesseractChineseText(const std::string& image, const std::string& output_base) {
  std::string output = TesseractText(image, output_base, {"-l", "chi_sim+eng", "--psm", "3"});
  std::erase(output, ' ');
  return output;
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::erase(line, ' ');
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace mirrit::travelbench
