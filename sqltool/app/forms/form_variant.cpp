/*
 * Holds two fixed sets of form settings, each built on the first call and shared by reference for
 * the rest of the program, and makes the font used by the forms.
 */
#include "sqltool/app/forms/form_variant.h"

namespace lunvar {

const FormVariant& FirstBuildForms() {
  static const FormVariant forms{
      .build = 1,
      .main_window_size = QSize(800, 600),
      .main_font_pixels = 14,
      .dialog_font_pixels = 14,
      .windows_auth_text = QStringLiteral("Windows身份验证"),
      .sql_auth_text = QStringLiteral("SQL Server身份验证"),
      .plain_dialog_buttons = false,
      .plain_about_box = false,
  };
  return forms;
}

// Unlike the first set, its authentication texts carry mnemonics, so Alt+W and Alt+Q choose the
// radio buttons.
const FormVariant& SecondBuildForms() {
  static const FormVariant forms{
      .build = 2,
      .main_window_size = QSize(640, 480),
      .main_font_pixels = 12,
      .dialog_font_pixels = 12,
      .windows_auth_text = QStringLiteral("Windows身份验证(&W)"),
      .sql_auth_text = QStringLiteral("SQL Server身份验证(&Q)"),
      .plain_dialog_buttons = true,
      .plain_about_box = true,
  };
  return forms;
}

QFont SongFont(int pixels) {
  QFont font(QStringLiteral("宋体"));
  // A size in pixels, unlike one in points, does not depend on the screen's logical DPI.
  font.setPixelSize(pixels);
  return font;
}

}  // namespace lunvar
