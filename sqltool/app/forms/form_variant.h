// The two builds of the program differ in a few forms only: the main
// window's default size and font, the connect dialog's texts and buttons,
// and the about box's labels. Each program links one variant.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace lunvar {

struct FormVariant {
  int build = 1;                // 1: lunvar, 2: lunvar2
  QSize main_window_size;       // before it is sized to the work area
  int main_font_pixels = 14;    // font height of the main window
  int dialog_font_pixels = 14;  // font height of the connect dialog
  QString windows_auth_text;    // the connect dialog's radio buttons
  QString sql_auth_text;
  bool plain_dialog_buttons = false;
  bool plain_about_box = false;  // second build's about box
};

const FormVariant& FirstBuildForms();
const FormVariant& SecondBuildForms();
// The variant this program was built with.
const FormVariant& ProgramForms();

// "宋体" at a height in pixels; Qt falls back to an installed CJK font.
QFont SongFont(int pixels);

}  // namespace lunvar
