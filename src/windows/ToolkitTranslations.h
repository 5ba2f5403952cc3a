#pragma once

#include <QLocale>

class QTranslator;

namespace vantrel {

// Puts the toolkit's own texts (the entry field's menu: Undo, Copy,
// Paste...) into the desktop's language, from the toolkit's translations
// where the system has them (Debian: qt6-translations-l10n). The program's
// own texts are not translated. Call once after the application object
// exists; returns the installed translator, owned by the application, or
// nullptr where there is none for that language.
QTranslator* LoadToolkitTranslations(const QLocale& language = QLocale());

}  // namespace vantrel
