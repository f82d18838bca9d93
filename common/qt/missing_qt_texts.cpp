/*
 * Answers Qt's translation lookups from a fixed table, matched on context and source text
 * together, so the same word in another context is left alone.
 */
#include "common/qt/missing_qt_texts.h"

#include <cstring>

namespace korvan::qt {
namespace {

struct Text {
  const char* context;
  const char* source;
  const char16_t* chinese;
};

// What the file dialogs show in their type column.
constexpr Text kTexts[] = {
    {"QAbstractFileIconProvider", "Folder", u"文件夹"},
    {"QAbstractFileIconProvider", "Drive", u"驱动器"},
    {"QAbstractFileIconProvider", "Shortcut", u"快捷方式"},
    {"QAbstractFileIconProvider", "Unknown", u"未知"},
    {"QAbstractFileIconProvider", "File", u"文件"},
};

}  // namespace

QString MissingQtTexts::translate(const char* context, const char* source_text, const char* /*disambiguation*/,
                                  int /*n*/) const {
  if (context == nullptr || source_text == nullptr) return QString();
  for (const Text& text : kTexts) {
    if (std::strcmp(context, text.context) == 0 && std::strcmp(source_text, text.source) == 0)
      return QString::fromUtf16(text.chinese);
  }
  // A null string means "no text here": Qt then asks the next translator and falls back to the
  // source text in the end.
  return QString();
}

}  // namespace korvan::qt
