// The parent's report of a child with 200 000 answers: the store read and the figures made (what
// the screen does when it opens), one frame of it drawn at 1920 x 1080, and its PDF written. Also
// the query plans of the report's reading. With --generate FILE it writes a try-out store instead:
// two children with several weeks of made-up history, to look at the report as a parent would.
#include <cairo.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "extras/report_charts.h"
#include "extras/report_document.h"
#include "history_generator.h"
#include "progress/progress_store.h"
#include "progress/report_data.h"
#include "toolkit/text.h"

namespace {

using Steady = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The CPU this thread has used: on a machine shared with other work, what the wall clock would
// show on an idle one.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall and CPU milliseconds of one step, kept over the repetitions.
struct Timing {
    std::vector<double> wall, cpu;
    template <class F>
    void Measure(F f) {
        auto t = Steady::now();
        double c = CpuMs();
        f();
        wall.push_back(Ms(Steady::now() - t));
        cpu.push_back(CpuMs() - c);
    }
};

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Remove(const fs::path& file) {
    for (const char* part : {"", "-wal", "-shm"}) fs::remove(file.string() + part);
}

const std::set<std::string> kKnown = {"Form_mnozenie_dzielenie", "Form_mnozenie1", "Form_dodawanie_odejmowanie2",
                                      "Form_liczenie_1_10", "Form_wiecej_mniej2"};

void ShowPlan(numi::Database& db, const char* sql) {
    std::string explain = std::string("EXPLAIN QUERY PLAN ") + sql;
    numi::Statement s(db, explain.c_str());
    s.Bind(1, int64_t{1});
    std::printf("EXPLAIN QUERY PLAN %s\n", sql);
    while (s.Step()) std::printf("    %s\n", s.Text(3).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace numi;
    RegisterFontDirectory(fs::path(NUMI_INSTALL_DIR) / "fonts");
    const int64_t now = WallMs();
    if (argc == 3 && std::strcmp(argv[1], "--generate") == 0) {
        fs::path file = argv[2];
        Remove(file);
        ProgressStore store(file.string());
        int64_t ola = store.Children().front().id;
        store.RenameChild(ola, "Ola");
        int64_t tymek = store.AddChild("Tymek", 27);
        int64_t a = bench::GenerateHistory(store, ola, now, 35, 4000, 7);
        int64_t b = bench::GenerateHistory(store, tymek, now, 21, 900, 11);
        store.AddChild("Zoë", 40);
        std::printf("%s: Ola %lld answers over 35 days, Tymek %lld over 21 days, Zoë none\n", file.c_str(), (long long)a, (long long)b);
        return 0;
    }
    fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    fs::path file = dir / ("numi-report-bench-" + std::to_string(getpid()) + ".sqlite");
    Remove(file);
    {
        ProgressStore store(file.string());
        int64_t child = store.Children().front().id;
        store.RenameChild(child, "Ola");
        // Another child's runs in the same file: the reading must not walk them.
        int64_t other = store.AddChild("Tymek", 5);
        auto t = Steady::now();
        int64_t written = bench::GenerateHistory(store, child, now, 60, 200000, 1);
        bench::GenerateHistory(store, other, now, 60, 50000, 2);
        std::printf("generated %lld answers of one child (and 50000 of another) in %.0f ms\n", (long long)written, Ms(Steady::now() - t));
        store.Db().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::printf("the file: %.1f MB\n", fs::file_size(file) / 1048576.0);
    ProgressStore store(file.string());
    Database& db = store.Db();
    ShowPlan(db, kReadChildHistory);
    std::vector<Child> children = store.Children();
    const Child child = children.front();

    Timing reading, building, drawing, pdf;
    ChildReport report;
    fs::path out = dir / ("numi-report-bench-" + std::to_string(getpid()) + ".pdf");
    for (int i = 0; i < 9; ++i) {
        std::vector<ReportRun> history;
        reading.Measure([&] { history = ReadChildHistory(db, child.id); });
        building.Measure([&] { report = BuildChildReport(child, history, {now, kKnown}); });
        // One frame as the screen draws it: the 800 x 600 design scaled to 1920 x 1080, letterboxed.
        drawing.Measure([&] {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
            cairo_t* cr = cairo_create(surface);
            cairo_translate(cr, (1920 - 800 * 1.8) / 2, 0);
            cairo_scale(cr, 1.8, 1.8);
            DrawReport(cr, {52, 4, 744, 522}, report);
            cairo_surface_flush(surface);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        });
        pdf.Measure([&] { WriteReportPdf({report}, now, out); });
        fs::remove(out);
        if (i == 0)
            std::printf("report of %s: %lld runs, %lld answers, %zu practise-next items, %d answer times left out\n", child.name.c_str(),
                        (long long)report.runs, (long long)report.answers, report.practise.size(), report.unbelievableAnswerTimes);
    }
    auto line = [](const char* what, const Timing& t) {
        std::printf("%-58s median %6.1f ms wall, %6.1f ms CPU\n", what, Median(t.wall), Median(t.cpu));
    };
    line("reading the child's runs and answers:", reading);
    line("the figures (days, exercises, trends, grids, practise next):", building);
    line("one frame drawn at 1920 x 1080:", drawing);
    line("its PDF made and written:", pdf);
    std::printf("on screen (read + figures + frame): %.1f ms wall, %.1f ms CPU (budget 300 ms)\n",
                Median(reading.wall) + Median(building.wall) + Median(drawing.wall), Median(reading.cpu) + Median(building.cpu) + Median(drawing.cpu));
    std::printf("the PDF from the store (read + figures + PDF): %.1f ms wall, %.1f ms CPU (budget 1000 ms)\n",
                Median(reading.wall) + Median(building.wall) + Median(pdf.wall), Median(reading.cpu) + Median(building.cpu) + Median(pdf.cpu));
    Remove(file);
    return 0;
}
