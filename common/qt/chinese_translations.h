// Qt's own Chinese texts for the programs with windows, so that standard
// buttons and dialogs (OK, Yes/No/Cancel, Save/Discard, the file dialogs)
// speak the same language as the programs' own texts.
#pragma once

namespace korvan::qt {

// Installs Qt's zh_CN translations (Debian: qt6-translations-l10n) into the
// running application, once per application, with the few texts that
// catalogue lacks. Needs a QCoreApplication. False when the catalogue is not
// installed: the standard texts then stay English.
bool InstallChineseTranslations();

}  // namespace korvan::qt
