/*
 * Installs the toolkit's own translation, parented to the application so that the application owns
 * it.
 */
#include "windows/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vantrel {

QTranslator* LoadToolkitTranslations(const QLocale& language)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // A missing file or a failed install deletes the translator, so nullptr means nothing was
        // installed.
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace vantrel
