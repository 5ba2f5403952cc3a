// The main window's Add, Calculate and key handling with very long texts, on
// the real TForm1 (Qt's offscreen platform unless told otherwise). Each
// figure includes the painting that the step causes, as the user waits for
// it. The goal is under 100 ms for every step.

#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include "platform/BundledFaces.h"
#include "platform/FontConfiguration.h"
#include "platform/values/ValuesStore.h"
#include "widgets/Fonts.h"
#include "widgets/FramedLineEdit.h"
#include "widgets/GradientButton.h"
#include "windows/ErrorGuard.h"
#include "windows/fmMain.h"

namespace {

constexpr int kMegabyte = 1 << 20;
constexpr int kLongCell = 100'000;

enum TextKind { kDigitsOverflowing, kOnePointZeros, kLeadingZeros, kLetters };

const char* const kTextNames[] = {"digits", "1.000...", "000...92", "letters"};

QString LongText(TextKind kind, int length)
{
    switch (kind) {
    case kDigitsOverflowing: return QString(length, QLatin1Char('1'));
    case kOnePointZeros: return QStringLiteral("1.") + QString(length - 2, QLatin1Char('0'));
    case kLeadingZeros: return QString(length - 2, QLatin1Char('0')) + QStringLiteral("92");
    case kLetters: return QString(length, QLatin1Char('x'));
    }
    return {};
}

// A shown main window whose values file lies in a folder of its own and
// whose errors are counted instead of shown in a box.
class Window {
public:
    Window()
    {
        previous_ = vantrel::SetErrorReporter([this](const QString&) { ++errors_; });
        form_ = std::make_unique<TForm1>(
            vantrel::KeepPrices(vantrel::NativePath(folder_.filePath(QStringLiteral("vantrel"))),
                                vantrel::UserDataFolderPath()));
        form_->show();
        if (!QTest::qWaitForWindowExposed(form_.get()))
            qFatal("the window never showed");
    }
    ~Window()
    {
        form_.reset();
        vantrel::SetErrorReporter(previous_);
    }

    TForm1& form() { return *form_; }
    int errors() const { return errors_; }

    // As a paste does: the whole text lands in the field at once.
    void Paste(const QString& text)
    {
        form_->JvDotNetEdit1->setText(text);
        Settle();
    }
    void ClickAdd()
    {
        form_->JvNavPanelButton3Click(form_->JvNavPanelButton3);
        Settle();
    }
    void Add(const QString& text)
    {
        Paste(text);
        ClickAdd();
    }
    void Calculate()
    {
        form_->JvNavPanelButton4Click(form_->JvNavPanelButton4);
        Settle();
    }
    // What the step left to do: its repaints.
    static void Settle() { QCoreApplication::processEvents(); }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TForm1> form_;
    vantrel::ErrorReporter previous_;
    int errors_ = 0;
};

void Finish(benchmark::State& state, const Window& window, TextKind kind)
{
    state.SetLabel(kTextNames[kind]);
    if (window.errors() != 0)
        state.SkipWithError("an error was reported");
}

// A pasted megabyte on top of nine short prices.
void BM_AddPastedMegabyte(benchmark::State& state)
{
    const auto kind = TextKind(state.range(0));
    const QString text = LongText(kind, kMegabyte);
    Window window;
    for (auto _ : state) {
        state.PauseTiming();
        window.form().JvNavPanelButton5Click(window.form().JvNavPanelButton5);
        for (int i = 0; i < 9; ++i)
            window.Add(QStringLiteral("1.2345"));
        window.Paste(text);
        state.ResumeTiming();
        window.ClickAdd();
    }
    Finish(state, window, kind);
}
BENCHMARK(BM_AddPastedMegabyte)->DenseRange(kDigitsOverflowing, kLetters)->Unit(benchmark::kMillisecond)->UseRealTime();

// One more Add while all ten cells hold 100,000 characters.
void BM_AddLongCell(benchmark::State& state)
{
    const auto kind = TextKind(state.range(0));
    const QString text = LongText(kind, kLongCell);
    Window window;
    for (int i = 0; i < vantrel::kLadderSize; ++i)
        window.Add(text);
    for (auto _ : state) {
        state.PauseTiming();
        window.Paste(text);
        state.ResumeTiming();
        window.ClickAdd();
    }
    Finish(state, window, kind);
}
BENCHMARK(BM_AddLongCell)->DenseRange(kDigitsOverflowing, kLetters)->Unit(benchmark::kMillisecond)->UseRealTime();

// Calculate with ten cells of 100,000 characters each.
void BM_CalculateTenLongCells(benchmark::State& state)
{
    const auto kind = TextKind(state.range(0));
    const QString text = LongText(kind, kLongCell);
    Window window;
    for (int i = 0; i < vantrel::kLadderSize; ++i)
        window.Add(text);
    for (auto _ : state)
        window.Calculate();
    Finish(state, window, kind);
}
BENCHMARK(BM_CalculateTenLongCells)
    ->DenseRange(kDigitsOverflowing, kLetters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Calculate with a pasted megabyte in the newest cell.
void BM_CalculateMegabyteCell(benchmark::State& state)
{
    const auto kind = TextKind(state.range(0));
    Window window;
    for (int i = 0; i < 9; ++i)
        window.Add(QStringLiteral("1.2345"));
    window.Add(LongText(kind, kMegabyte));
    for (auto _ : state)
        window.Calculate();
    Finish(state, window, kind);
}
BENCHMARK(BM_CalculateMegabyteCell)
    ->DenseRange(kDigitsOverflowing, kLetters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The paste itself: the field lays out the whole text.
void BM_PasteMegabyte(benchmark::State& state)
{
    const auto kind = TextKind(state.range(0));
    const QString text = LongText(kind, kMegabyte);
    Window window;
    for (auto _ : state) {
        window.Paste(text);
        state.PauseTiming();
        window.Paste(QString());
        state.ResumeTiming();
    }
    Finish(state, window, kind);
}
BENCHMARK(BM_PasteMegabyte)->DenseRange(kDigitsOverflowing, kLetters)->Unit(benchmark::kMillisecond)->UseRealTime();

// One typed digit at the end of a field that holds a pasted megabyte; the
// filter checks the whole text with the digit appended.
void BM_TypeIntoMegabyteField(benchmark::State& state)
{
    const auto kind = TextKind(state.range(0));
    const QString text = LongText(kind, kMegabyte);
    Window window;
    FramedLineEdit* field = window.form().JvDotNetEdit1;
    for (auto _ : state) {
        state.PauseTiming();
        field->setText(text);
        Window::Settle();
        state.ResumeTiming();
        QTest::keyClick(field, Qt::Key_5);
        Window::Settle();
    }
    Finish(state, window, kind);
}
BENCHMARK(BM_TypeIntoMegabyteField)
    ->DenseRange(kDigitsOverflowing, kLetters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    vantrel::UseOwnFontConfiguration();
    QApplication application(argc, argv);
    vantrel::RegisterBundledFaces();
    vantrel::SetDefaultWindowFont();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
