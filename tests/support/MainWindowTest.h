#pragma once

// The fixture of the tests of the real main window on the offscreen platform,
// driven by simulated keys and clicks: each test gets its own folder for the
// values file, a recorder for error reports and one for opened addresses.

#include <gtest/gtest.h>

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include "Keepers.h"
#include "ValuesFolderTest.h"
#include "core/Ladder.h"
#include "fmMain.h"
#include "platform/AddressOpener.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/GradientButton.h"
#include "widgets/IndicatorShape.h"
#include "widgets/LabelRow.h"
#include "widgets/PriceCell.h"
#include "widgets/SignalCaption.h"

class MainWindowTest : public ValuesFolderTest {
protected:
    MainWindowTest() : ValuesFolderTest(0777) {}

    void SetUp() override
    {
        ValuesFolderTest::SetUp();
        previousOpener_ = vantrel::SetAddressOpener([this](const QUrl& address) { opened_ << address; });
    }
    void TearDown() override
    {
        form_.reset();
        vantrel::SetAddressOpener(previousOpener_);
        ValuesFolderTest::TearDown();
    }

    // Creates and shows the window, as the program does at start.
    TForm1& Start()
    {
        form_ = std::make_unique<TForm1>(testing_support::KeeperFor(executable()));
        form_->show();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return *form_;
    }
    // Closes and destroys the window, which saves the prices.
    void Stop() { form_.reset(); }

    TForm1& form() { return *form_; }

    void Type(const QString& keys) { QTest::keyClicks(form_->JvDotNetEdit1, keys); }
    void PressEnter() { QTest::keyClick(form_->JvDotNetEdit1, Qt::Key_Return); }
    void Enter(const QStringList& prices)
    {
        for (const QString& price : prices) {
            Type(price);
            PressEnter();
        }
    }
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(20, 10)); }
    void Add() { Click(form_->JvNavPanelButton3); }
    void Calculate() { Click(form_->JvNavPanelButton4); }
    void Clear() { Click(form_->JvNavPanelButton5); }

    // Oldest first, as they stand on screen from left to right.
    QStringList CellsLeftToRight() const
    {
        QStringList texts;
        for (int index = vantrel::kLadderSize - 1; index >= 0; --index)
            texts << form_->cell(index)->text();
        return texts;
    }
    QString ShownSignal() const
    {
        if (!form_->Shape1->isHidden() && !form_->Label2->isHidden())
            return QStringLiteral("Buy");
        if (!form_->Shape2->isHidden() && !form_->Label3->isHidden())
            return QStringLiteral("No Trade");
        if (!form_->Shape3->isHidden() && !form_->Label4->isHidden())
            return QStringLiteral("Sell");
        return QString();
    }
    int VisibleSignalControls() const
    {
        int count = 0;
        for (QWidget* w : {static_cast<QWidget*>(form_->Shape1), static_cast<QWidget*>(form_->Label2),
                           static_cast<QWidget*>(form_->Shape2), static_cast<QWidget*>(form_->Label3),
                           static_cast<QWidget*>(form_->Shape3), static_cast<QWidget*>(form_->Label4)})
            count += w->isHidden() ? 0 : 1;
        return count;
    }
    QStringList Shares() const { return {form_->Label5->text(), form_->Label7->text()}; }

    std::unique_ptr<TForm1> form_;
    QList<QUrl> opened_;
    vantrel::AddressOpener previousOpener_;
};
