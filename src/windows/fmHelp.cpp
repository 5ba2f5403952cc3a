/*
 * Builds the Help window on InfoWindow's helpers. It holds a picture, the title, the version, two
 * links, a wrapped paragraph of instructions and an Ok button that closes the dialog with 1. Each
 * link handler hands one address from vantrel::links to openLink.
 */
#include "windows/fmHelp.h"

#include <QLabel>

#include "core/Ladder.h"
#include "widgets/Fonts.h"
#include "widgets/GradientButton.h"
#include "widgets/LinkLabel.h"
#include "windows/Links.h"

namespace {

const QString kCaption = QStringLiteral("Vantrel Help");
// The text itself names ten periods; the build stops if the ladder's size changes and the text is
// not updated with it.
static_assert(vantrel::kLadderSize == 10, "the instructions speak of 10 periods (see kLadderSize)");
const QString kInstructions = QStringLiteral(
    "Input the data (for example 1.1231) for last 10 time periods (hours, days or weeks) "
    "and press \"Calculate\" to make predictions for next signal. If you get \"No trade\" "
    "do not open new orders and wait for the next signal.");

}  // namespace

// No extra window flags: unlike the About window, this one does not stay on top.
TfmHelp::TfmHelp(QWidget* owner) : InfoWindow(kCaption, QSize(377, 335), {}, owner)
{
    Image2 = addPicture("Image2", QStringLiteral(":/pictures/ProductPicture.jpg"), QRect(8, 8, 150, 150));
    Image2->setAccessibleName(QString::fromLatin1(vantrel::links::kPublisherName));
    Label1 = addTitle("Label1", QPoint(164, 8));
    Label3 = addVersion("Label3", QPoint(232, 59));
    Label4 = addLink("Label4", QString::fromLatin1(vantrel::links::kProductSiteCaption), 16, QRect(215, 81, 134, 19));
    Label7 = addLink("Label7", QStringLiteral("Support"), 11, QRect(325, 106, 45, 13));

    // Made directly rather than through a helper, since it alone wraps: plain text in 19-pixel
    // Tahoma, in a 364 by 140 box.
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setText(kInstructions);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setFont(vantrel::PixelFont(vantrel::kTahoma, 19));
    Label2->setGeometry(8, 164, 364, 140);

    JvNavPanelButton4 = addOkButton("JvNavPanelButton4", QPoint(148, 303));

    connect(Image2, &LinkLabel::clicked, this, &TfmHelp::Image2Click);
    connect(Label4, &LinkLabel::clicked, this, &TfmHelp::Label4Click);
    connect(Label7, &LinkLabel::clicked, this, &TfmHelp::Label7Click);
    connect(JvNavPanelButton4, &GradientButton::clicked, this, &TfmHelp::JvNavPanelButton4Click);
}

void TfmHelp::Image2Click()
{
    openLink(vantrel::links::kPublisherSite);
}
void TfmHelp::Label4Click()
{
    openLink(vantrel::links::kProductSite);
}
void TfmHelp::Label7Click()
{
    // Support here opens the product support address.
    openLink(vantrel::links::kProductSupportMail);
}

void TfmHelp::JvNavPanelButton4Click()
{
    done(1);
}
