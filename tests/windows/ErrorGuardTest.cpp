// The program's general error handler: the box it shows and what it skips.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/Errors.h"
#include "windows/ErrorGuard.h"

namespace {

// The box belongs to the window whose handler failed while that window is on
// screen; a window still being created or already closed cannot hold it.
TEST(ErrorBox, ShowsTheStopIconOneOkButtonAndTheTitleOverTheFailedWindow)
{
    const vantrel::ErrorReporter previous = vantrel::SetErrorReporter({});
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        Qt::TextFormat format = Qt::AutoText;
        QWidget* owner = nullptr;
    };
    QWidget window;
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "window shown" : "window hidden");
        window.setVisible(shown);
        Seen seen;
        int boxes = 0;
        QTimer presser;
        presser.setSingleShot(true);
        QObject::connect(&presser, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (!box || !box->isVisible())
                    continue;
                ++boxes;
                seen = {box->windowTitle(),         box->text(),       box->icon(),
                        int(box->buttons().size()), box->textFormat(), box->parentWidget()};
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        presser.start(0);
        vantrel::RunGuarded(&window,
                            [] { throw vantrel::FloatingPointError(vantrel::FloatingPointError::Kind::Overflow); });
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(seen.title, QStringLiteral("Vantrel"));
        EXPECT_EQ(seen.text, QStringLiteral("Floating point overflow."));
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.owner, shown ? &window : nullptr);
    }
    vantrel::SetErrorReporter(previous);
}

TEST(ErrorGuard, SkipsTheRestOfTheHandlerAndKeepsTheFullStopRule)
{
    QStringList reported;
    const vantrel::ErrorReporter previous = vantrel::SetErrorReporter([&](const QString& t) { reported << t; });
    bool rest = false;
    vantrel::RunGuarded(nullptr, [&] {
        throw vantrel::ConversionError("abc");
        rest = true;
    });
    vantrel::RunGuarded(nullptr, [] { throw std::runtime_error("Stopped!"); });
    vantrel::RunGuarded(nullptr, [] { throw 42; });
    vantrel::SetErrorReporter(previous);
    EXPECT_FALSE(rest);
    EXPECT_EQ(reported, (QStringList{QStringLiteral("'abc' is not a valid floating point value."),
                                     QStringLiteral("Stopped!"), QString()}));
}

// Memory run out is told in plain words, never by the library's type names.
TEST(ErrorGuard, SaysInPlainWordsThatMemoryRanOut)
{
    QStringList reported;
    const vantrel::ErrorReporter previous = vantrel::SetErrorReporter([&](const QString& t) { reported << t; });
    vantrel::RunGuarded(nullptr, [] { throw std::bad_alloc(); });
    vantrel::RunGuarded(nullptr, [] { throw std::bad_array_new_length(); });
    vantrel::SetErrorReporter(previous);
    EXPECT_EQ(reported, (QStringList{QStringLiteral("Vantrel ran out of memory."),
                                     QStringLiteral("Vantrel ran out of memory.")}));
}

// A handler that gives a decision, as the entry field's filter does, fails
// closed: where its body throws, the error is reported and the fallback is
// the decision.
TEST(ErrorGuard, ADecidingHandlerThatFailsGivesItsFallback)
{
    QStringList reported;
    const vantrel::ErrorReporter previous = vantrel::SetErrorReporter([&](const QString& t) { reported << t; });
    const char dropped = 0;
    const char failed = vantrel::RunGuarded(nullptr, dropped, []() -> char { throw std::runtime_error("Stopped!"); });
    const char passed = vantrel::RunGuarded(nullptr, dropped, [] { return '5'; });
    vantrel::SetErrorReporter(previous);
    EXPECT_EQ(failed, dropped);
    EXPECT_EQ(passed, '5');
    EXPECT_EQ(reported, QStringList{QStringLiteral("Stopped!")});
}

}  // namespace
