// What a user waits for on the real TForm1 with ordinary prices: one
// Calculate from the button's click to the repainted window, and one full
// paint of the chart. Each comes with a yardstick measured in the same run:
// the bare repaint of the chart with nothing changed, and the paint of an
// empty white widget of the chart's size.

#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "core/ArrowList.h"
#include "platform/values/ValuesStore.h"
#include "widgets/ChartView.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/GradientButton.h"
#include "windows/fmMain.h"

namespace {

const QString kTypedPrices[] = {QStringLiteral("1.2300"), QStringLiteral("1.2315"), QStringLiteral("1.2310"),
                                QStringLiteral("1.2325"), QStringLiteral("1.2320"), QStringLiteral("1.2335"),
                                QStringLiteral("1.2330"), QStringLiteral("1.2345"), QStringLiteral("1.2340"),
                                QStringLiteral("1.2350")};

// Counts the paint events of one widget, to prove that a step repainted it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A shown main window, values file in a folder of its own, with ten prices
// typed and one Calculate done, so that the chart holds ten arrows.
class TypedWindow {
public:
    TypedWindow()
        : form_(std::make_unique<TForm1>(
              vantrel::KeepPrices(vantrel::NativePath(folder_.filePath(QStringLiteral("vantrel"))),
                                  vantrel::UserDataFolderPath())))
    {
        form_->show();
        if (!QTest::qWaitForWindowExposed(form_.get()))
            qFatal("the window never showed");
        for (const QString& price : kTypedPrices) {
            form_->JvDotNetEdit1->setText(price);
            form_->JvNavPanelButton3Click(form_->JvNavPanelButton3);
        }
        ClickCalculate();
    }

    TForm1& form() { return *form_; }

    void ClickCalculate()
    {
        QTest::mouseClick(form_->JvNavPanelButton4, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TForm1> form_;
};

// A real click on Calculate and the repaints it causes: the history inside
// the handler, then the signal, the shares and the prediction arrow.
void BM_CalculateClickToRepaintedChart(benchmark::State& state)
{
    TypedWindow window;
    PaintCounter chartPaints(window.form().Chart1);
    for (auto _ : state)
        window.ClickCalculate();
    if (chartPaints.count < int(state.iterations()))
        state.SkipWithError("the chart did not repaint after each Calculate");
    if (window.form().Series1().size() != 10)
        state.SkipWithError("the chart does not hold ten arrows");
}
BENCHMARK(BM_CalculateClickToRepaintedChart)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Yardstick: the same chart asked to repaint with nothing changed.
void BM_ChartRepaintAlone(benchmark::State& state)
{
    TypedWindow window;
    PaintCounter chartPaints(window.form().Chart1);
    for (auto _ : state) {
        window.form().Chart1->update();
        QCoreApplication::processEvents();
    }
    if (chartPaints.count < int(state.iterations()))
        state.SkipWithError("the chart did not repaint");
}
BENCHMARK(BM_ChartRepaintAlone)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One full paint of the 699 x 409 chart with its ten arrows into an image.
void BM_ChartFullPaint(benchmark::State& state)
{
    TypedWindow window;
    ChartView* chart = window.form().Chart1;
    QImage image(chart->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        chart->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (chart->size() != QSize(699, 409) || window.form().Series1().size() != 10)
        state.SkipWithError("not the 699 x 409 chart with ten arrows");
}
BENCHMARK(BM_ChartFullPaint)->Unit(benchmark::kMicrosecond);

// Yardstick: an empty white widget of the same size through the same path.
void BM_EmptyWidgetFullPaint(benchmark::State& state)
{
    QWidget empty;
    empty.resize(699, 409);
    QPalette palette = empty.palette();
    palette.setColor(QPalette::Window, Qt::white);
    empty.setPalette(palette);
    empty.setAutoFillBackground(true);
    QImage image(empty.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        empty.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_EmptyWidgetFullPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
