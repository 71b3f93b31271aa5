// SPDX-License-Identifier: GPL-3.0-or-later
// The window's load, merge, sort and scrolling on the Japanese tables of bench/make_tables.py (in
// $QUILLANE_BENCH_DATA, default /tmp/qdata), next to the same load and merge done by the core
// alone as quillane-cli does them: the ratio is what the window costs on top.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench_data.h"
#include "merge/apply_merge_list.h"
#include "merge/drop_processing.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/text_comparison.h"
#include "startup/malloc_tuning.h"
#include "table/row_table.h"
#include "table/table_file.h"
#include "ui/main_window.h"

namespace {

using namespace quillane;

using bench::dataFile;
using bench::haveData;
using bench::pairsFile;

// A shown main window whose program folder is a temporary folder and whose open dialog
// answers with `m_answer`. Destroying it writes the exit backup, which is not timed.
class BenchWindow {
public:
    BenchWindow() : m_folder(std::filesystem::temp_directory_path() / "quillane-window-bench")
    {
        std::filesystem::create_directories(m_folder);
        WindowSetup setup;
        setup.files = userFilesIn(m_folder.string() + "/");
        setup.runFileDialog = [this](QFileDialog&) { return std::optional<QString>(m_answer); };
        setup.reportFailure = [](QWidget*, const QString&, const QString& text) {
            qFatal("%s", qPrintable(text));
        };
        m_window = std::make_unique<MainWindow>(std::move(setup));
        m_window->show();
        QCoreApplication::processEvents();
    }

    void load(const std::string& path)
    {
        m_answer = QString::fromStdString(path);
        m_window->findChild<QAction*>(QStringLiteral("ActFileLoadStr"))->trigger();
    }
    MainWindow& window() { return *m_window; }
    QTableView& list() { return *m_window->findChild<QTableView*>(QStringLiteral("LstView")); }

private:
    std::filesystem::path m_folder;
    QString m_answer;
    std::unique_ptr<MainWindow> m_window;
};

// A window with the base table of the benchmark's size loaded; none without data.
std::unique_ptr<BenchWindow> loadedWindow(benchmark::State& state)
{
    if (!haveData(state)) {
        return nullptr;
    }
    auto bench = std::make_unique<BenchWindow>();
    bench->load(dataFile("base", state.range(0)));
    return bench;
}

// The longest time the window handled no events while something ran: a timer that wants to
// fire every 5 ms notes the largest gap between its firings.
class LongestGap {
public:
    LongestGap()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceLast.restart()); });
    }
    void start()
    {
        m_sinceLast.start();
        m_timer.start();
    }
    // The gap up to now counts too: the end of a run is the last moment it could have fired.
    double stopMs()
    {
        m_timer.stop();
        return static_cast<double>(std::max(m_longest, m_sinceLast.elapsed()));
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_longest = 0;
};

void BM_CoreLoad(benchmark::State& state)
{
    if (!haveData(state)) {
        return;
    }
    const CodePage codePage;
    SilentFeedback feedback;
    RowTable table(codePage);  // replaced by each load, as the window's table is
    for (auto _ : state) {
        loadTable(dataFile("base", state.range(0)), table, codePage, feedback);
        benchmark::DoNotOptimize(table.count());
    }
}

void BM_WindowLoad(benchmark::State& state)
{
    if (!haveData(state)) {
        return;
    }
    BenchWindow bench;
    LongestGap gap;
    gap.start();
    for (auto _ : state) {
        bench.load(dataFile("base", state.range(0)));
        benchmark::DoNotOptimize(bench.window().rowTable().count());
    }
    state.counters["longest_gap_ms"] = gap.stopMs();
}

void BM_CoreMerge(benchmark::State& state)
{
    if (!haveData(state)) {
        return;
    }
    const CodePage codePage;
    const TextComparison comparison(codePage);
    SilentFeedback feedback;
    RowTable table(codePage);
    for (auto _ : state) {
        state.PauseTiming();
        loadTable(dataFile("base", state.range(0)), table, codePage, feedback);
        state.ResumeTiming();
        processDrop({dataFile("drop", state.range(0))}, table, comparison, feedback);
    }
}

void BM_WindowMerge(benchmark::State& state)
{
    if (!haveData(state)) {
        return;
    }
    BenchWindow bench;
    LongestGap gap;
    double longestGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.load(dataFile("base", state.range(0)));
        gap.start();
        state.ResumeTiming();
        bench.window().mergeDroppedFiles({dataFile("drop", state.range(0))});
        state.PauseTiming();
        longestGap = std::max(longestGap, gap.stopMs());
        state.ResumeTiming();
    }
    state.counters["longest_gap_ms"] = longestGap;
}

void BM_CoreColumnClick(benchmark::State& state)
{
    if (!haveData(state)) {
        return;
    }
    const CodePage codePage;
    SilentFeedback feedback;
    RowTable table(codePage);
    loadTable(dataFile("base", state.range(0)), table, codePage, feedback);
    std::size_t position = 0;
    for (auto _ : state) {
        table.clickColumn(kColumns[position]);
        position = (position + 1) % kColumns.size();
    }
}

// Selects half of the rows, picked at random: scattered rows, as clicks with the control key
// leave them, not one range.
void selectHalfAtRandom(QTableView& list)
{
    const QAbstractItemModel& model = *list.model();
    const int lastColumn = model.columnCount() - 1;
    std::mt19937 random(2);
    QItemSelection selection;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (random() % 2 == 0) {
            selection.select(model.index(row, 0), model.index(row, lastColumn));
        }
    }
    list.selectionModel()->select(selection, QItemSelectionModel::Select);
}

// A click on a column header: the sort and the refresh of the view with its selection; the
// second argument 1 selects half of the rows at random first.
void BM_WindowHeaderClick(benchmark::State& state)
{
    auto bench = loadedWindow(state);
    if (!bench) {
        return;
    }
    if (state.range(1) == 1) {
        selectHalfAtRandom(bench->list());
    }
    QHeaderView* header = bench->list().horizontalHeader();
    int column = 0;
    for (auto _ : state) {
        emit header->sectionClicked(column);
        column = (column + 1) % static_cast<int>(kColumns.size());
        QCoreApplication::processEvents();
    }
    // The selection was put back after every sort: the rows selected at the end.
    state.counters["selected"] = static_cast<double>(bench->window().rowTable().selectedCount());
}

// One frame of scrolling to a random place in the table, merged with its drop and the pairs,
// and drawing the rows there. The second argument 0 draws the cells with Qt's own delegate,
// without the marks of the characters the merge changed: the frame as it was before them.
void BM_WindowScrollFrame(benchmark::State& state)
{
    auto bench = loadedWindow(state);
    if (!bench) {
        return;
    }
    bench->window().mergeDroppedFiles({dataFile("drop", state.range(0)), pairsFile()});
    if (state.range(1) == 0) {
        bench->list().setItemDelegate(new QStyledItemDelegate(&bench->list()));
    }
    QScrollBar* scrollBar = bench->list().verticalScrollBar();
    std::mt19937 random(1);
    for (auto _ : state) {
        scrollBar->setValue(static_cast<int>(random() % static_cast<unsigned>(scrollBar->maximum() + 1)));
        bench->list().viewport()->repaint();
    }
}

void BM_WindowSelectAll(benchmark::State& state)
{
    auto bench = loadedWindow(state);
    if (!bench) {
        return;
    }
    for (auto _ : state) {
        bench->window().findChild<QAction*>(QStringLiteral("ActPopSelAll"))->trigger();
        bench->window().findChild<QAction*>(QStringLiteral("ActPopUnSel"))->trigger();
    }
}

// Moving the selection from row to row, as a click or an arrow key does: the rows before stop
// being selected, the new one is selected, and the status line is updated.
void BM_WindowSelectRow(benchmark::State& state)
{
    auto bench = loadedWindow(state);
    if (!bench) {
        return;
    }
    QItemSelectionModel& selection = *bench->list().selectionModel();
    const QAbstractItemModel& model = *bench->list().model();
    std::mt19937 random(3);
    for (auto _ : state) {
        const int row = static_cast<int>(random() % static_cast<unsigned>(model.rowCount()));
        selection.setCurrentIndex(model.index(row, 2),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
    }
}

const auto kSizes = {100'000L, 1'000'000L};

}  // namespace

BENCHMARK(BM_CoreLoad)->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowLoad)->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreMerge)->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowMerge)->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreColumnClick)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowHeaderClick)
    ->ArgsProduct({{1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WindowScrollFrame)
    ->ArgsProduct({{1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WindowSelectAll)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowSelectRow)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    quillane::tuneMalloc();  // as the window starts
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
