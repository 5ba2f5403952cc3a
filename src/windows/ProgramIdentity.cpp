#include "windows/ProgramIdentity.h"

#include <QApplication>

#include "windows/ApplicationIcon.h"

namespace vantrel {

void ApplyProgramNames()
{
    // Only the name: a display name would make Qt append it to every caption.
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setApplicationVersion(kFileVersion);
    QApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
}

void ApplyWindowIcon()
{
    QApplication::setWindowIcon(ApplicationIcon(qApp->devicePixelRatio()));
}

}  // namespace vantrel
