// The yardstick for the program's start-up and memory: the least a Qt
// Widgets program does to show a window of the main window's size, white.
// With the argument --text it also shows one line of text, and so pays what
// any window with text pays first: the font configuration and one face.

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty window"));
    window.setFixedSize(715, 535);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    if (QApplication::arguments().contains(QStringLiteral("--text")))
        (new QLabel(QStringLiteral("Empty window"), &window))->move(8, 8);
    window.show();
    return application.exec();
}
