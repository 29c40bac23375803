// The art viewer over a synthetic Art.mul: the time from opening the viewer
// to its first painted page, the time to scroll to the last page and show
// it, the time the filter field takes to narrow both lists to a range and to
// paint the first page of what it kept, and the process's peak memory, for
// 6,000 and 60,000 entries (each size
// in a process of its own, so that the peaks do not mix). Prints one line of
// figures per size and the ratio of the two.
//   bench_art_viewer            both sizes
//   bench_art_viewer ENTRIES    one size
// Runs without a display (offscreen) unless QT_QPA_PLATFORM says otherwise.
#include "gamefiles/original_art.h"
#include "synthetic_art.h"
#include "ui/views/entry_viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace quarnel;

// Paints the thumbnail list until every cell on screen has its picture;
// returns the milliseconds since timer started.
double UntilPagePainted(ui::CFormViewOriginalArt &view, const QElapsedTimer &timer)
{
    for (;;) {
        view.thumbnailList()->viewport()->repaint();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (view.thumbnailSource().ShownCellsReady()) break;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

int MeasureOne(int entries)
{
    const auto &folder = bench::SyntheticArt(entries);
    bench::ResetPeakRss();
    const double baseline = bench::PeakRssMb();

    // The program is running when a viewer opens: its style and fonts are
    // loaded already.
    {
        COriginalArt none;
        ui::CFormViewOriginalArt warmUp(none, true, true);
        warmUp.show();
        QCoreApplication::processEvents();
    }

    QElapsedTimer timer;
    timer.start();
    COriginalArt art;
    if (!art.LoadIndex(folder.dir / "ArtIdx.mul", folder.dir / "Art.mul")) {
        std::fprintf(stderr, "cannot load the synthetic art\n");
        return 1;
    }
    const double loadMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    ui::CFormViewOriginalArt view(art, true, true);
    const double builtMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    view.resize(1000, 760);
    view.show();
    const double firstPageMs = UntilPagePainted(view, timer);

    timer.restart();
    view.thumbnailList()->scrollToRow(view.thumbnailList()->rows());
    const double lastPageMs = UntilPagePainted(view, timer);

    timer.restart();
    view.filterField()->setText(QStringLiteral("0x100-0x1FF"));
    const double filterMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const double filteredPageMs = UntilPagePainted(view, timer);
    const int kept = view.entryModel().rowCount();

    std::printf("entries=%d index_load_ms=%.1f viewer_built_ms=%.1f first_page_ms=%.1f last_page_ms=%.1f "
                "filter_ms=%.1f (kept %d) filtered_page_ms=%.1f peak_rss_MB=%.1f (at start %.1f) cells_cached=%d\n",
                entries, loadMs, builtMs, firstPageMs, lastPageMs, filterMs, kept, filteredPageMs, bench::PeakRssMb(),
                baseline, view.thumbnailSource().CachedCount());
    std::filesystem::remove_all(folder.dir);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1) return MeasureOne(std::atoi(argv[1]));

    for (const char *entries : {"6000", "60000"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(entries)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) return 1;
    }
    return 0;
}
