// quorlan: opens the report file named by the first argument in the report
// designer and ends when the designer closes. A missing file (or no argument)
// opens an empty report; a file that is not a report ends the program with
// an error message box before any designer window opens.

#include "reportdesigner/designer/launcher.h"

#include <QFile>

#include <memory>

int main(int argc, char** argv) {
  // Only the first argument counts; later ones are ignored.
  const QString path = argc > 1 ? QFile::decodeName(argv[1]) : QString();
  const std::unique_ptr<QApplication> app = quorlan::MakeApplication(argc, argv);
  return quorlan::Launch(path);
}
