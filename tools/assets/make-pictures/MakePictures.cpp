// Draws the product picture (150 x 150 JPEG: a price line over a dollar sign
// and a heap of banknotes) and the developer's logo (200 x 85, 24-bit, on a
// white background whose bottom-left pixel is the see-through colour) into
// the folder given as the only argument, each also at twice and three times
// the size for screens of that density (NAME@2x, NAME@3x): the same drawing,
// scaled before it is drawn, never an enlarged copy.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

void drawBanknote(QPainter& p, QPointF centre, qreal angle, QColor paper)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF note(-34, -16, 68, 32);
    QLinearGradient shade(note.topLeft(), note.bottomRight());
    shade.setColorAt(0, paper.lighter(125));
    shade.setColorAt(1, paper);
    p.setPen(QPen(paper.darker(170), 1.2));
    p.setBrush(shade);
    p.drawRoundedRect(note, 2, 2);
    p.setPen(QPen(paper.darker(140), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(note.adjusted(3, 3, -3, -3));
    p.setBrush(paper.lighter(140));
    p.drawEllipse(QPointF(0, 0), 9, 11);
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setBold(true);
    face.setPixelSize(13);
    p.setFont(face);
    p.setPen(paper.darker(190));
    p.drawText(QRectF(-9, -11, 18, 22), Qt::AlignCenter, QStringLiteral("$"));
    p.restore();
}

QImage productPicture(int scale)
{
    QImage image(150 * scale, 150 * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, QColor(250, 252, 255));
    sky.setColorAt(1, QColor(214, 228, 240));
    p.fillRect(image.rect(), sky);

    // A faint chart grid behind everything.
    p.setPen(QPen(QColor(190, 205, 222), 1));
    for (int x = 15; x < 150; x += 20)
        p.drawLine(x, 0, x, 150);
    for (int y = 10; y < 150; y += 20)
        p.drawLine(0, y, 150, y);

    // The dollar sign, gold with a dark rim.
    QFont face(QStringLiteral("DejaVu Serif"));
    face.setBold(true);
    face.setPixelSize(118);
    QPainterPath dollar;
    dollar.addText(0, 0, face, QStringLiteral("$"));
    const QRectF bounds = dollar.boundingRect();
    dollar.translate(75 - bounds.center().x(), 70 - bounds.center().y());
    QLinearGradient gold(0, 15, 0, 125);
    gold.setColorAt(0, QColor(255, 236, 140));
    gold.setColorAt(0.5, QColor(232, 178, 30));
    gold.setColorAt(1, QColor(160, 105, 10));
    p.setPen(QPen(QColor(110, 70, 0), 2));
    p.setBrush(gold);
    p.drawPath(dollar);

    // The heap of banknotes at the bottom, back to front.
    const QColor green(120, 178, 110);
    const QColor pale(150, 196, 128);
    drawBanknote(p, {30, 128}, -18, green);
    drawBanknote(p, {118, 126}, 14, green);
    drawBanknote(p, {75, 122}, -4, pale);
    drawBanknote(p, {48, 140}, 8, pale);
    drawBanknote(p, {104, 141}, -10, green);
    drawBanknote(p, {76, 146}, 2, pale);

    // The price line over it all, ending in an arrow head.
    const QPointF points[] = {{6, 92},  {24, 78},  {38, 86},  {56, 58}, {72, 66},
                              {90, 38}, {106, 46}, {124, 20}, {140, 12}};
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(points, std::size(points));
    p.setPen(QPen(QColor(200, 20, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(points, std::size(points));
    QPainterPath head;
    head.moveTo(146, 9);
    head.lineTo(133, 10);
    head.lineTo(139, 20);
    head.closeSubpath();
    p.setPen(QPen(QColor(200, 20, 30), 1.5));
    p.setBrush(QColor(200, 20, 30));
    p.drawPath(head);
    return image;
}

QImage developerLogo(int scale)
{
    QImage image(200 * scale, 85 * scale, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    // The mark: three rising bars in a rounded square.
    const QColor navy(20, 45, 110);
    const QColor orange(240, 140, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawRoundedRect(QRectF(8, 14, 52, 52), 9, 9);
    p.setBrush(orange);
    p.drawRoundedRect(QRectF(16, 44, 9, 14), 2, 2);
    p.drawRoundedRect(QRectF(29, 34, 9, 24), 2, 2);
    p.drawRoundedRect(QRectF(42, 22, 9, 36), 2, 2);

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setBold(true);
    name.setPixelSize(24);
    p.setFont(name);
    p.setPen(navy);
    p.drawText(QRectF(68, 12, 130, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vantrel"));
    QFont labs(QStringLiteral("DejaVu Sans"));
    labs.setPixelSize(15);
    labs.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(labs);
    p.setPen(orange);
    p.drawText(QRectF(70, 40, 130, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LABS"));
    QFont tagline(QStringLiteral("DejaVu Sans"));
    tagline.setPixelSize(10);
    p.setFont(tagline);
    p.setPen(QColor(110, 110, 110));
    p.drawText(QRectF(8, 68, 190, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("tools for currency traders"));

    // A rule under the lettering in rows the window's control leaves out.
    p.fillRect(QRectF(8, 83, 184, 1), orange);
    p.end();
    return image;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-pictures <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (int scale : {1, 2, 3}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        ok = ok
             && productPicture(scale).save(out.filePath(QStringLiteral("ProductPicture%1.jpg").arg(suffix)), "JPG", 92)
             && developerLogo(scale).save(out.filePath(QStringLiteral("DeveloperLogo%1.png").arg(suffix)), "PNG");
    }
    if (!ok)
        std::fprintf(stderr, "make-pictures: could not write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
