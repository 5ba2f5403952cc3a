#include "widgets/PriceCell.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

#include "widgets/AccessibleFactory.h"
#include "widgets/Fonts.h"

namespace {

// Screen readers read a cell's text as its name; an empty cell, which shows
// nothing, is named so, rather than left without a name. Its description
// tells its place in the ladder.
class AccessiblePriceCell : public QAccessibleWidget {
public:
    explicit AccessiblePriceCell(PriceCell* cell) : QAccessibleWidget(cell, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto* cell = static_cast<const PriceCell*>(widget());
        if (kind == QAccessible::Name && cell->accessibleName().isEmpty()) {
            const QString shown = cell->text();
            return shown.isEmpty() ? QStringLiteral("empty") : shown;
        }
        if (kind == QAccessible::Description && cell->accessibleDescription().isEmpty())
            return cell->description();
        return QAccessibleWidget::text(kind);
    }
};

// Far more characters than the narrowest glyphs can put into a cell; a
// longer text is drawn from its middle part only.
constexpr qsizetype kLongestDrawnWhole = 1024;

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar::LineSeparator)
           || text.contains(QChar::ParagraphSeparator);
}

// The middle of a long text, centred on the same character as the whole, so
// that a run of equally wide characters shows the same pixels.
QString MiddlePart(const QString& text)
{
    qsizetype length = kLongestDrawnWhole + (text.size() - kLongestDrawnWhole) % 2;
    qsizetype start = (text.size() - length) / 2;
    // Never a half of a surrogate pair at either end.
    if (start > 0 && text.at(start).isLowSurrogate()) {
        --start;
        ++length;
    }
    if (text.at(start + length - 1).isHighSurrogate())
        ++length;
    return text.mid(start, length);
}

// Whether FillEtchedFrame gives the toolkit's pixels: in a cell only a few
// pixels small, the toolkit's lines overlap otherwise.
bool FillsEtchedFrame(const QRect& rect)
{
    return rect.width() >= 5 && rect.height() >= 5;
}

// The etched groove as the toolkit draws it for a sunken box of 1-pixel
// lines, at one device pixel per logical pixel: the outer ring's dark top and
// left and the inner ring's light top and left, then the light bottom and
// right outside. The toolkit strokes its lines pixel by pixel, which costs a
// tenth of the window's first paint; filled as rectangles they cost next to
// nothing. At other densities the toolkit scales and rounds its lines its
// own way, so there it draws them itself.
void FillEtchedFrame(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    const int w = rect.width();
    const int h = rect.height();
    const QColor dark = palette.dark().color();
    const QColor light = palette.light().color();
    const int x = rect.left();
    const int y = rect.top();
    painter.fillRect(QRect(x, y, w - 1, 1), dark);
    painter.fillRect(QRect(x, y + h - 2, w - 1, 1), dark);
    painter.fillRect(QRect(x, y + 1, 1, h - 3), dark);
    painter.fillRect(QRect(x + w - 2, y + 1, 1, h - 3), dark);
    painter.fillRect(QRect(x + 1, y + 1, w - 3, 1), light);
    painter.fillRect(QRect(x + 1, y + 2, 1, h - 4), light);
    painter.fillRect(QRect(x, y + h - 1, w, 1), light);
    painter.fillRect(QRect(x + w - 1, y, 1, h - 1), light);
}

}  // namespace

PriceCell::PriceCell(QWidget* parent) : QLabel(parent)
{
    InstallAccessibleInterface<PriceCell, AccessiblePriceCell>();
    // A cell shows whatever text it holds, markup included, never rich text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Box + Sunken with 1-pixel lines is the etched groove: a sunken outer
    // ring and a raised inner one, in the palette's shadow and light colours.
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setLineWidth(1);
    setMidLineWidth(0);
    // A framed label otherwise indents its text by half an "x" from the
    // aligned edge, here the top; the text belongs right under the frame.
    setIndent(0);
    setFont(vantrel::PixelFont(vantrel::kTahoma, 16, true));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
}

void PriceCell::paintEvent(QPaintEvent* event)
{
    const QString& whole = text();
    const bool drawnWhole = whole.size() <= kLongestDrawnWhole || HasLineBreak(whole);
    const bool filledFrame = devicePixelRatio() == 1.0 && frameStyle() == (QFrame::Box | QFrame::Sunken)
                             && lineWidth() == 1 && midLineWidth() == 0 && FillsEtchedFrame(rect());
    if (drawnWhole && !filledFrame) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (filledFrame)
        FillEtchedFrame(painter, rect(), palette());
    else
        drawFrame(&painter);
    const bool rightToLeft = whole.isRightToLeft();
    const int flags = QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, alignment())
                      | (rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    // A pasted megabyte would be shaped and drawn glyph by glyph on every
    // paint (a tenth of a second and more) for the few dozen characters that
    // the centred text shows; the middle part holds all of them.
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(),
                          drawnWhole ? whole : MiddlePart(whole), foregroundRole());
}
