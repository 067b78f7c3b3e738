// The progress store's figures: one answer recorded as the exercise kit records it (its own
// transaction, WAL), and a store that holds 200 000 answers opened as numi opens it at start-up.
// The files go into the folder given (default: the current one), so that the disk measured is
// the one named.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "progress/progress_store.h"

namespace {

using Steady = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

void Remove(const fs::path& file) {
    for (const char* part : {"", "-wal", "-shm"}) fs::remove(file.string() + part);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace numi;
    fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    // A pause between answers as a child makes (the class load tool answers every 20 ms): a store
    // that waited is measured as it is met in play, its caches cooled.
    const int everyMs = argc > 2 ? std::atoi(argv[2]) : 0;
    fs::path file = dir / ("numi-progress-bench-" + std::to_string(getpid()) + ".sqlite");
    Remove(file);
    {
        ProgressStore store(file.string());
        store.BeginRun({"Form_mnozenie1", "bench", 20});
        std::vector<double> times;
        const int count = everyMs > 0 ? 1000 : 3000;
        for (int i = 0; i < count; ++i) {
            if (everyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
            auto t = Steady::now();
            store.RecordAnswer(std::to_string(i % 100) + " · 7", std::to_string(i % 9), i % 4 != 0, 1500);
            times.push_back(Ms(Steady::now() - t));
        }
        std::printf("recording an answer (own transaction, WAL, synchronous=NORMAL), %d answers %d ms apart: p50 %.3f ms, p95 %.3f ms, p99 %.3f ms, max %.3f ms\n",
                    count, everyMs, Percentile(times, 0.5), Percentile(times, 0.95), Percentile(times, 0.99), Percentile(times, 1.0));
    }
    Remove(file);
    {
        // 200 000 answers of four children over 10 000 runs, written in one go.
        ProgressStore store(file.string());
        for (int c = 0; c < 3; ++c) store.AddChild("child " + std::to_string(c), c + 2);
        Database& db = store.Db();
        Transaction t(db);
        Statement run(db, "INSERT INTO runs(child, exercise, options, started, ended, score, mistakes, completed) VALUES(?1, ?2, '', ?3, ?3, 18, 2, 1)");
        Statement answer(db, "INSERT INTO answers(run, question, answer, right, ms, at) VALUES(?1, ?2, '7', ?3, 1200, ?4)");
        const char* exercises[] = {"Form_mnozenie1", "Form_dodawanie_odejmowanie2", "Form_waz", "Form_liczenie_1_10"};
        for (int r = 0; r < 10000; ++r) {
            run.Bind(1, int64_t{1 + r % 4}).Bind(2, std::string(exercises[r % 4])).Bind(3, int64_t{r}).Run();
            int64_t id = db.LastInsertId();
            for (int a = 0; a < 20; ++a)
                answer.Bind(1, id).Bind(2, std::to_string(a) + " + " + std::to_string(r % 10)).Bind(3, int64_t{a % 5 != 0}).Bind(4, int64_t{r}).Run();
        }
        t.Commit();
        db.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::vector<double> opens;
    for (int i = 0; i < 20; ++i) {
        auto t = Steady::now();
        ProgressStore store(file.string());
        store.Children();
        store.MissedQuestions("Form_mnozenie1", 7);
        opens.push_back(Ms(Steady::now() - t));
    }
    std::printf("opening a store of 200 000 answers (schema checked, children and missed questions read), 20 opens: median %.2f ms, max %.2f ms, file %.1f MB\n",
                Percentile(opens, 0.5), Percentile(opens, 1.0), fs::file_size(file) / 1048576.0);
    Remove(file);
    return 0;
}
