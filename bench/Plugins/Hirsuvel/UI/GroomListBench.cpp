// The groom selection list: a folder of 500 groom files, each with a 64 x 64 thumbnail, listed and every thumbnail
// read, as the dialog's grid does when it is shown; against listing the same folder without reading thumbnails.
#include "Plugins/Hirsuvel/UI/GroomListModel.h"
#include "Tests/Plugins/Hirsuvel/UI/GroomFiles.h"
#include "Tests/Support/ScratchFolder.h"

#include <QApplication>
#include <QColor>

#include <benchmark/benchmark.h>

#include <string>

namespace GroomListBench
{

namespace
{

constexpr int GroomCount = 500;

QApplication& Application()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "HirsuvelUIBench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

/// The folder of grooms, written once per process.
const Zantiv::Testing::ScratchFolder& Grooms()
{
    static const Zantiv::Testing::ScratchFolder folder("hirsuvel-groom-bench");
    static const bool written = []
    {
        for (int i = 0; i < GroomCount; ++i)
        {
            const QByteArray thumbnail = GroomFiles::ThumbnailText(QColor::fromHsv(i % 360, 200, 200));
            GroomFiles::WriteGroom(folder.File("groom" + std::to_string(i) + ".hvmaya"), thumbnail);
        }
        return true;
    }();
    (void)written;
    return folder;
}

void ListWithThumbnails(benchmark::State& state)
{
    Application();
    const QString folder = QString::fromStdString(Grooms().Path().string());
    for (auto _ : state)
    {
        Zantiv::Plugins::Hirsuvel::GroomListModel model;
        model.LoadDirectory(folder, nullptr);
        for (int row = 0; row < model.rowCount(); ++row)
        {
            benchmark::DoNotOptimize(model.data(model.index(row, 0), Qt::DecorationRole));
        }
        if (model.rowCount() != GroomCount)
        {
            state.SkipWithError("the folder did not list every groom");
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * GroomCount);
}

void ListNamesOnly(benchmark::State& state)
{
    Application();
    const QString folder = QString::fromStdString(Grooms().Path().string());
    for (auto _ : state)
    {
        Zantiv::Plugins::Hirsuvel::GroomListModel model;
        model.LoadDirectory(folder, nullptr);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * GroomCount);
}

} // namespace

BENCHMARK(ListWithThumbnails)->Unit(benchmark::kMillisecond);
BENCHMARK(ListNamesOnly)->Unit(benchmark::kMillisecond);

} // namespace GroomListBench
