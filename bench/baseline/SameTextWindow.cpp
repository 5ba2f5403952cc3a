// The true floor for the program's start-up and memory: a window that draws
// exactly the texts the main window opens with, in the same faces, sizes and
// places, with the program's own font configuration and its bundled faces
// registered by the same function, and nothing else: no controls, no logic,
// no accessibility texts, no other windows. What the program costs beyond
// it is what its own structure costs.

#include <utility>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "core/Ladder.h"
#include "platform/BundledFaces.h"
#include "platform/FontConfiguration.h"
#include "widgets/Fonts.h"
#include "windows/MainWindowTexts.h"

namespace {

using namespace vantrel::main_window;

// How the controls place and colour their texts inside themselves: a
// button's caption 4 pixels in from each edge, in navy (GradientButton); a
// cell's text inside its etched frame of two 1-pixel lines (PriceCell); a
// link bold, underlined and blue (LinkLabel).
constexpr int kButtonCaptionInset = 4;
constexpr int kCellFrameWidth = 2;
const QColor kNavy(0, 0, 128);

class SameTextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);

        painter.setFont(CellFont());
        painter.setPen(Qt::black);
        const QString cellText = QString::fromLatin1(vantrel::kInitialCellText.data(),
                                                     qsizetype(vantrel::kInitialCellText.size()));
        for (int index = 0; index < vantrel::kLadderSize; ++index)
            painter.drawText(CellPlace(index).adjusted(kCellFrameWidth, kCellFrameWidth, -kCellFrameWidth,
                                                       -kCellFrameWidth),
                             Qt::AlignHCenter | Qt::AlignTop, cellText);

        painter.setFont(vantrel::PixelFont(vantrel::kTahoma, 11, true));
        painter.setPen(kNavy);
        for (const PlacedText& button : {kAddButton, kClearButton, kCalculateButton, kHelpButton})
            painter.drawText(button.place.adjusted(kButtonCaptionInset, kButtonCaptionInset, -kButtonCaptionInset,
                                                   -kButtonCaptionInset),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, button.text.toString());

        QFont share = ShareFont();
        painter.setFont(share);
        const QFontMetrics shareMetrics(share);
        int x = kShareLine.left();
        const std::pair<QStringView, QColor> shareTexts[] = {{kShareLead, Qt::black},
                                                             {kInitialBuyShare, kBuyShareColour},
                                                             {kShareSeparator, Qt::black},
                                                             {kInitialSellShare, kSellShareColour}};
        for (const auto& [text, colour] : shareTexts) {
            const int width = shareMetrics.horizontalAdvance(text.toString());
            painter.setPen(colour);
            painter.drawText(QRect(x, kShareLine.top(), width, kShareLine.height()), Qt::AlignLeft | Qt::AlignTop,
                             text.toString());
            x += width;
        }

        QFont link = FooterFont();
        link.setBold(true);
        link.setUnderline(true);
        painter.setFont(link);
        painter.setPen(Qt::blue);
        const QRect linkPlace = kFooterLink.place.translated(kFooterBar.topLeft());
        painter.drawText(QRect(linkPlace.topLeft(), QSize(kClientWidth, linkPlace.height())),
                         Qt::AlignLeft | Qt::AlignTop, kFooterLink.text.toString());
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    vantrel::UseOwnFontConfiguration();
    QApplication application(argc, argv);
    vantrel::RegisterBundledFaces();
    vantrel::SetDefaultWindowFont();
    SameTextWindow window;
    window.setWindowTitle(kCaption.toString());
    window.setFixedSize(kClientWidth, kClientHeight);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();
    return application.exec();
}
