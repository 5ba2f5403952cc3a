// The pieces of the program's start-up that are its own, each timed alone:
// the window icon in every size the window system takes, the pictures of
// the information windows, the bundled faces, and the main window built and
// laid out. bench/perf/startup.py times the whole start from outside; this
// tells which piece the time above an empty window goes to.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include "platform/BundledFaces.h"
#include "platform/values/ValuesStore.h"
#include "windows/ApplicationIcon.h"
#include "windows/InfoWindow.h"
#include "windows/fmMain.h"

namespace {

// What the X11 platform does with a window icon: one image per size the
// icon offers, for the window manager.
void BM_ApplicationIconAllSizes(benchmark::State& state)
{
    for (auto _ : state) {
        const QIcon icon = vantrel::ApplicationIcon();
        qint64 pixels = 0;
        for (const QSize& size : icon.availableSizes())
            pixels += icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32).sizeInBytes();
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_ApplicationIconAllSizes)->Unit(benchmark::kMicrosecond);

// The icon as the title bar draws it: one small size only.
void BM_ApplicationIconTitleBar(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::ApplicationIcon().pixmap(QSize(16, 16)).cacheKey());
}
BENCHMARK(BM_ApplicationIconTitleBar)->Unit(benchmark::kMicrosecond);

void BM_LoadPicture(benchmark::State& state, const char* path, bool bottomLeftTransparent)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPicture(QString::fromLatin1(path), bottomLeftTransparent).cacheKey());
}
BENCHMARK_CAPTURE(BM_LoadPicture, product_jpg, ":/pictures/ProductPicture.jpg", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPicture, developer_logo_png, ":/pictures/DeveloperLogo.png", true)
    ->Unit(benchmark::kMicrosecond);

// Registering one bundled face: reading its file and letting fontconfig scan it.
void BM_AddApplicationFont(benchmark::State& state, const char* name)
{
    const QString path = vantrel::BundledFacesFolder(QCoreApplication::applicationDirPath()) + QLatin1Char('/')
                         + QLatin1String(name);
    for (auto _ : state) {
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            state.SkipWithError("the face did not load");
            break;
        }
        state.PauseTiming();
        QFontDatabase::removeApplicationFont(id);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_AddApplicationFont, tahoma_regular, "Tahoma-Regular.ttf")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AddApplicationFont, tahoma_bold, "Tahoma-Bold.ttf")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AddApplicationFont, liberation_sans_bold, "LiberationSans-Bold.ttf")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AddApplicationFont, comic_neue_regular, "ComicNeue-Regular.otf")->Unit(benchmark::kMicrosecond);

// The main window made, polished and painted once into an image, with the
// font engines already warm: the widgets' own share of the start.
void BM_MainWindowBuiltAndPainted(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString executable = folder.filePath(QStringLiteral("vantrel"));
    for (auto _ : state) {
        TForm1 form(vantrel::KeepPrices(vantrel::NativePath(executable), vantrel::UserDataFolderPath()));
        form.ensurePolished();
        QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
        form.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MainWindowBuiltAndPainted)->Unit(benchmark::kMicrosecond);

}  // namespace
