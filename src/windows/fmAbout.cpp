/*
 * Builds the About window on InfoWindow's helpers at fixed pixel places and connects each picture,
 * link and the Ok button to a handler. Each link handler hands one address from vantrel::links to
 * openLink; the Ok handler ends the dialog with 1.
 */
#include "windows/fmAbout.h"

#include <QLabel>

#include "widgets/GradientButton.h"
#include "widgets/LinkLabel.h"
#include "windows/Links.h"

namespace {

const QString kCaption = QStringLiteral("About Vantrel");

}  // namespace

// Stays on top of other windows, which the Help window does not ask for; 382 by 253 is the client
// area.
TfmAbout::TfmAbout(QWidget* owner) : InfoWindow(kCaption, QSize(382, 253), Qt::WindowStaysOnTopHint, owner)
{
    using namespace vantrel::links;

    // The pictures have no text, so their accessible names are what screen readers read for them.
    Image2 = addPicture("Image2", QStringLiteral(":/pictures/ProductPicture.jpg"), QRect(8, 8, 150, 150));
    Image2->setAccessibleName(QString::fromLatin1(kPublisherName));
    Label1 = addTitle("Label1", QPoint(164, 8));
    Label3 = addVersion("Label3", QPoint(230, 59));
    Label4 = addLink("Label4", QString::fromLatin1(kPublisherName), 16, QRect(205, 74, 126, 19));
    Label7 = addLink("Label7", QStringLiteral("Support"), 11, QRect(325, 99, 45, 13));
    // The logo is 85 rows high; the control shows its first 82.
    Image1 = addPicture("Image1", QStringLiteral(":/pictures/DeveloperLogo.png"), QRect(8, 163, 200, 82), true);
    Image1->setAccessibleName(QString::fromLatin1(kDeveloperSiteHint));
    Label6 = addLink("Label6", QStringLiteral("Mail"), 9, QRect(214, 217, 21, 11));
    Label6->setToolTip(QString::fromLatin1(kDeveloperMailHint));
    Label5 = addLink("Label5", QStringLiteral("WWW"), 9, QRect(214, 234, 27, 11));
    Label5->setToolTip(QString::fromLatin1(kDeveloperSiteHint));
    JvNavPanelButton4 = addOkButton("JvNavPanelButton4", QPoint(298, 220));

    // Both pictures, the four links and Ok each get one handler; Label1 and Label3 are plain
    // labels and take no clicks.
    connect(Image1, &LinkLabel::clicked, this, &TfmAbout::Image1Click);
    connect(Image2, &LinkLabel::clicked, this, &TfmAbout::Image2Click);
    connect(Label4, &LinkLabel::clicked, this, &TfmAbout::Label4Click);
    connect(Label5, &LinkLabel::clicked, this, &TfmAbout::Label5Click);
    connect(Label6, &LinkLabel::clicked, this, &TfmAbout::Label6Click);
    connect(Label7, &LinkLabel::clicked, this, &TfmAbout::Label7Click);
    connect(JvNavPanelButton4, &GradientButton::clicked, this, &TfmAbout::JvNavPanelButton4Click);
}

// The logo and the WWW link lead to the same developer site.
void TfmAbout::Image1Click()
{
    openLink(vantrel::links::kDeveloperSite);
}
void TfmAbout::Image2Click()
{
    openLink(vantrel::links::kPublisherSite);
}
void TfmAbout::Label4Click()
{
    openLink(vantrel::links::kPublisherSite);
}
void TfmAbout::Label5Click()
{
    openLink(vantrel::links::kDeveloperSite);
}
void TfmAbout::Label6Click()
{
    openLink(vantrel::links::kDeveloperMail);
}
void TfmAbout::Label7Click()
{
    openLink(vantrel::links::kPublisherSalesMail);
}

void TfmAbout::JvNavPanelButton4Click()
{
    // ShowModal returns 1 after this.
    done(1);
}
