#include <QApplication>

#include "Fonts.h"
#include "fmMain.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    LoadApplicationFonts();
    TForm1 form;
    form.show();
    return app.exec();
}
