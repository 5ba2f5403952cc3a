// The entry field's flat frame in each state, and the filter that sees every
// typed character.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "DrawnControls.h"
#include "widgets/Fonts.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/SpokenNotice.h"

using testing_support::Grab;
using testing_support::Hex;
using testing_support::kFrameBlue;
using testing_support::kGray;
using vantrel::kTahoma;

namespace {

// ---- Entry field frame -------------------------------------------------------

class FramedLineEditTest : public DrawnControlsTest {
protected:
    // Puts a plain line edit far to the right and the framed field at 10,10, 70 by 21. Focus goes
    // to the plain one after the window is shown, so every test starts with the framed field idle
    // and unfocused, and there is somewhere to move focus back to.
    void SetUp() override
    {
        DrawnControlsTest::SetUp();
        other_ = new QLineEdit(host_.get());
        other_->setGeometry(200, 10, 70, 21);
        field_ = new FramedLineEdit(host_.get());
        field_->setGeometry(10, 10, 70, 21);
        Show();
        other_->setFocus();
    }

    // Samples six points on the outermost pixel ring (two corners and four edge midpoints) against
    // outer, and the same six points one pixel in against inner. w and h must match the 70 by 21
    // geometry from SetUp. With w/2 = 35 and h/2 = 10, the right edge is checked at (69,10) for
    // the outer ring and (68,10) for the inner one.
    void ExpectRings(QRgb outer, QRgb inner, const char* state)
    {
        const QImage image = Grab(*field_);
        const int w = 70, h = 21;
        for (QPoint p : {QPoint(0, 0), QPoint(w / 2, 0), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1), QPoint(0, h / 2),
                         QPoint(w - 1, h - 1)})
            EXPECT_EQ(Hex(image.pixel(p)), Hex(outer)) << state << ": outer ring at " << p.x() << ',' << p.y();
        for (QPoint p : {QPoint(1, 1), QPoint(w / 2, 1), QPoint(w - 2, h / 2), QPoint(w / 2, h - 2), QPoint(1, h / 2),
                         QPoint(w - 2, h - 2)})
            EXPECT_EQ(Hex(image.pixel(p)), Hex(inner)) << state << ": inner ring at " << p.x() << ',' << p.y();
    }

    // The field's Base palette colour. When the inner ring equals it, only the single outer line
    // is visible.
    QRgb Background() const { return field_->palette().color(QPalette::Base).rgb(); }

    // Only a place to send focus, so the framed field can lose it.
    QLineEdit* other_ = nullptr;
    FramedLineEdit* field_ = nullptr;
};

TEST_F(FramedLineEditTest, IdleShowsAThinGrayFrame)
{
    ASSERT_FALSE(field_->hasFocus());
    // Idle means a gray outline with nothing drawn one pixel in.
    ExpectRings(kGray, Background(), "idle");
}

TEST_F(FramedLineEditTest, FocusedShowsDarkBlueRings)
{
    field_->setFocus();
    ASSERT_TRUE(field_->hasFocus());
    // Both rings turn blue on focus. Moving focus away must bring back the idle look, so the look
    // follows focus both ways.
    ExpectRings(kFrameBlue, kFrameBlue, "focused");
    other_->setFocus();
    ExpectRings(kGray, Background(), "focus gone");
}

TEST_F(FramedLineEditTest, PointerOverShowsDarkBlueRingsUntilItLeaves)
{
    // The pointer inside, without focus, is enough to turn the frame blue. kFarAway then takes it
    // off the field.
    QTest::mouseMove(field_, QPoint(35, 10));
    ASSERT_FALSE(field_->hasFocus());
    ExpectRings(kFrameBlue, kFrameBlue, "hovered");
    QTest::mouseMove(host_.get(), kFarAway);
    ExpectRings(kGray, Background(), "left again");

    // Leaving a focused field keeps it blue.
    field_->setFocus();
    // The order is focus, hover, leave. The leave must not reset the look while focus is still
    // held.
    QTest::mouseMove(field_, QPoint(35, 10));
    QTest::mouseMove(host_.get(), kFarAway);
    ExpectRings(kFrameBlue, kFrameBlue, "focused, pointer gone");
}

TEST_F(FramedLineEditTest, TextIsTahoma11)
{
    // QFontInfo reports the font actually resolved, not the one asked for, so this checks the face
    // really drawn.
    const QFontInfo info(field_->font());
    EXPECT_EQ(info.family(), kTahoma);
    EXPECT_EQ(info.pixelSize(), 11);
    EXPECT_FALSE(info.bold());
}

// Enter is announced once the field has handled it, as a plain line edit
// does, and only an Enter that the filter lets pass and that is no shortcut.
TEST_F(FramedLineEditTest, AnnouncesEnterAfterHandlingItWhereTheFilterLetsItPass)
{
    // The test flips this flag partway through, and the filter then swallows '\r'.
    bool enterPasses = true;
    field_->setCharacterFilter([&](const QString&, QChar typed) -> std::optional<QChar> {
        if (typed == u'\r' && !enterPasses)
            return std::nullopt;
        return typed;
    });
    field_->setFocus();
    // Starting with "12" makes the clear() in the slot visible in the field text.
    field_->setText(QStringLiteral("12"));
    QSignalSpy handled(field_, &QLineEdit::returnPressed);
    QList<int> handledWhenAnnounced;
    // Records how many returnPressed signals had fired when each enterPressed arrives. Counts of 1
    // and then 2 show that both Return and keypad Enter are announced after QLineEdit's own
    // handling.
    QObject::connect(field_, &FramedLineEdit::enterPressed, [&] {
        handledWhenAnnounced << int(handled.count());
        field_->clear();
    });

    QTest::keyClick(field_, Qt::Key_Return);
    QTest::keyClick(field_, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(handledWhenAnnounced, (QList<int>{1, 2}));
    EXPECT_EQ(field_->text(), QString());

    // Neither a Ctrl+Return shortcut nor an Enter the filter drops reaches the slot. The count
    // therefore stays 2, and "12" is never cleared.
    field_->setText(QStringLiteral("12"));
    QTest::keyClick(field_, Qt::Key_Return, Qt::ControlModifier);
    enterPasses = false;
    QTest::keyClick(field_, Qt::Key_Return);
    EXPECT_EQ(handledWhenAnnounced.size(), 2);
    EXPECT_EQ(field_->text(), QStringLiteral("12"));
}

// Every typed character reaches the hook, whatever keys were held with it;
// shortcuts do not.
struct TypedKeyCase {
    // Each case sends one key event carrying text to a field holding "1". seenByHook is every
    // character the filter was shown, joined together, and fieldText is what the field holds
    // afterwards.
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    QString seenByHook;
    QString fieldText;
};

class TypedKeyTest : public FramedLineEditTest, public testing::WithParamInterface<TypedKeyCase> {
protected:
    // Lets digits and Backspace through and records every character it is
    // shown.
    void InstallDigitsOnlyHook()
    {
        // Records each character and the text before it. It rejects everything except digits and
        // Backspace.
        field_->setCharacterFilter([this](const QString& text, QChar typed) -> std::optional<QChar> {
            seen_ += typed;
            textsSeen_ << text;
            if (typed != u'\b' && !typed.isDigit())
                return std::nullopt;
            return typed;
        });
        // "1" gives Backspace something to delete and gives accepted digits something to append
        // to, for example "15".
        field_->setText(QStringLiteral("1"));
        field_->setFocus();
    }

    QString seen_;
    QStringList textsSeen_;
};

TEST_P(TypedKeyTest, PassesTheHook)
{
    const TypedKeyCase& c = GetParam();
    InstallDigitsOnlyHook();
    // The event is built directly rather than with keyClick, so its text can hold several
    // characters, or characters that no key produces (Key_unknown).
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
    QApplication::sendEvent(field_, &press);
    EXPECT_EQ(seen_, c.seenByHook);
    EXPECT_EQ(field_->text(), c.fieldText);
}

// In TwoCharactersAtOnce, "2x3" shows all three characters to the hook. The x is rejected, giving
// "1" + "2" + "3" = "123". The zero-width joiner never reaches the hook yet leaves "1", AltGr is
// modelled as Ctrl+Alt, and Ctrl+A counts as a shortcut.
const TypedKeyCase kTypedKeys[] = {
    {"Digit", Qt::Key_5, Qt::NoModifier, QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("15")},
    {"Letter", Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("1")},
    {"AltLetter", Qt::Key_X, Qt::AltModifier, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("1")},
    {"MetaLetter", Qt::Key_X, Qt::MetaModifier, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("1")},
    {"AltGrDigit", Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("5"), QStringLiteral("5"),
     QStringLiteral("15")},
    {"TwoCharactersAtOnce", Qt::Key_unknown, Qt::NoModifier, QStringLiteral("2x3"), QStringLiteral("2x3"),
     QStringLiteral("123")},
    {"BeyondEightBits", Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u20AC"), QStringLiteral("\u20AC"),
     QStringLiteral("1")},
    {"ZeroWidthJoiner", Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u200D"), QString(), QStringLiteral("1")},
    {"CtrlAShortcut", Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), QString(), QStringLiteral("1")},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), QStringLiteral("\b"), QStringLiteral("")},
};

INSTANTIATE_TEST_SUITE_P(Keys, TypedKeyTest, testing::ValuesIn(kTypedKeys),
                         [](const testing::TestParamInfo<TypedKeyCase>& info) { return std::string(info.param.name); });

TEST_F(TypedKeyTest, WhatAnInputMethodCommitsPassesTheHookCharacterByCharacter)
{
    InstallDigitsOnlyHook();
    // The commit string is e-acute, '5', '-', '2'. e-acute is rejected with text "1" and '5' is
    // accepted with text "1", giving "15". '-' is rejected with text "15" and '2' is accepted with
    // text "15", giving "152".
    QInputMethodEvent compose;
    compose.setCommitString(QStringLiteral("\u00E95-2"));
    QApplication::sendEvent(field_, &compose);
    EXPECT_EQ(seen_, QStringLiteral("\u00E95-2"));
    EXPECT_EQ(field_->text(), QStringLiteral("152"));
    // Each character is shown the text as the ones before it left it.
    EXPECT_EQ(textsSeen_,
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("15"), QStringLiteral("15")}));
}

// A paste, by each of the field's ways, hands the copied text to the paste
// filter once and inserts what the filter gives back.
TEST_F(FramedLineEditTest, EveryWayToPasteGoesThroughThePasteFilter)
{
    QStringList handed;
    // The filter returns "<n>", where n is the pasted length. "1,5\n" is 4 characters, so "7"
    // becomes "7<4>". The newline shows the filter receives the raw clipboard text.
    field_->setPasteFilter([&handed](const QString& pasted) -> std::optional<QString> {
        handed << pasted;
        return QStringLiteral("<%1>").arg(pasted.size());
    });
    field_->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("1,5\n"));
    // Opens the context menu with a keyboard-reason event and takes it as the field's QMenu child.
    // It picks the action whose text is QLineEdit's translated "&Paste" followed by a tab before
    // the shortcut. Flushing deferred deletes after close keeps a stale menu from being found by a
    // later findChild.
    const auto pasteFromTheMenu = [this] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), field_->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field_, &event);
        QMenu* menu = field_->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
            return action->text().startsWith(QLineEdit::tr("&Paste") + u'\t');
        });
        ASSERT_NE(paste, actions.end());
        (*paste)->trigger();
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const struct {
        const char* way;
        std::function<void()> paste;
    } ways[] = {
        {"Ctrl+V", [this] { QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [this] { QTest::keyClick(field_, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the menu", pasteFromTheMenu},
    };
    // Each way starts from "7" with an empty record, so each of the three must hand the text over
    // exactly once.
    for (const auto& way : ways) {
        handed.clear();
        field_->setText(QStringLiteral("7"));
        way.paste();
        EXPECT_EQ(handed, QStringList{QStringLiteral("1,5\n")}) << way.way;
        EXPECT_EQ(field_->text(), QStringLiteral("7<4>")) << way.way;
    }
}

// Screen readers hear what the field tells them as a notification that
// appears each time, so that the same message twice is heard twice.
TEST_F(FramedLineEditTest, TellsScreenReadersByANotificationThatAppearsEachTime)
{
    // Records the accessible Name whenever the watched object is shown with the Notification role.
    // Returning false lets every event carry on to the notice.
    struct ShowWatch : QObject {
        QStringList heard;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(watched);
            if (event->type() == QEvent::Show && accessible->role() == QAccessible::Notification)
                heard << accessible->text(QAccessible::Name);
            return false;
        }
    } watch;
    // The notice is a SpokenNotice child of the field, found without knowing how the field creates
    // it.
    SpokenNotice* notice = field_->findChild<SpokenNotice*>();
    ASSERT_NE(notice, nullptr);
    notice->installEventFilter(&watch);
    // The same message twice must produce two shows. Otherwise the repeat would be silent to
    // screen readers.
    field_->tellScreenReaders(QStringLiteral("Not a price"));
    field_->tellScreenReaders(QStringLiteral("Not a price"));
    field_->tellScreenReaders(QStringLiteral("1.5"));
    EXPECT_EQ(watch.heard,
              (QStringList{QStringLiteral("Not a price"), QStringLiteral("Not a price"), QStringLiteral("1.5")}));
    // The notice stays visible but has an empty size, so it takes no room in the layout.
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->size().isEmpty()) << "it takes no room";
    EXPECT_EQ(field_->text(), QString()) << "the field's own text is not touched";
}

}  // namespace
