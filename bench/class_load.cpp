// Thirty classroom machines against one class server: each a process of the sync code with a
// progress file of its own, recording answers at a child's brisk pace while its thread sends them.
// Prints how long recording an answer took (play must not feel the network), the clients' CPU
// while they waited, and on the server: how many answers arrived (each exactly once), the
// throughput, and the 95th percentile of the delay from an answer to the server.
//
//   numi_class_load [--machines N] [--answers M] [--every MS] [--stop-at S --stop-for S] [--kill-at S]
//
// The server is a private one (initdb in a temporary folder), stopped for a while or killed with
// SIGKILL at the given seconds when asked.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "classroom/class_sync.h"
#include "classroom/server_schema.h"
#include "private_server.h"
#include "progress/progress_store.h"

namespace {

using Steady = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace numi;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One machine: plays `answers` answers, one every `everyMs`, then waits until all are sent.
int Machine(int index, const fs::path& folder, const std::string& conninfo, int answers, int everyMs) {
    fs::path file = folder / ("machine" + std::to_string(index) + ".sqlite");
    std::vector<double> recordMs;
    double waitCpu = 0, waitSeconds = 0;
    {
        ProgressStore store(file.string());
        store.ChooseChild(store.AddChild("child " + std::to_string(index), 1));
        {
            AnswerSender joiner(file.string(), conninfo);
            if (!joiner.Join("load")) {
                std::fprintf(stderr, "machine %d could not join\n", index);
                return 1;
            }
        }
        // As numi runs it: woken by every answer, an idle look only now and then.
        ClassSync sync(file.string(), conninfo, {15000, 500, 30000, 1000});
        store.BeginRun({"Form_dodawanie_odejmowanie2", "load", answers});
        Steady::time_point next = Steady::now();
        for (int i = 0; i < answers; ++i) {
            std::this_thread::sleep_until(next);
            next += std::chrono::milliseconds(everyMs);
            Steady::time_point t = Steady::now();
            store.RecordAnswer(std::to_string(i % 10) + " + " + std::to_string(i % 7) + " =", "x", i % 4 != 0, 1500);
            recordMs.push_back(std::chrono::duration<double, std::milli>(Steady::now() - t).count());
            sync.Wake();
        }
        store.EndRun(true, answers, answers / 4);
        sync.Wake();
        double cpu0 = CpuSeconds();
        Steady::time_point w0 = Steady::now();
        while (sync.Status().unsent > 0 || store.Db().QueryInt("SELECT count(*) FROM answers WHERE sent = 0").value_or(1) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        waitCpu = CpuSeconds() - cpu0;
        waitSeconds = std::chrono::duration<double>(Steady::now() - w0).count();
    }
    std::printf("machine %2d: record p50 %.3f ms p95 %.3f ms max %.3f ms; waited %.1f s for the rest, CPU %.3f s (%.2f%%)\n",
                index, Percentile(recordMs, 0.5), Percentile(recordMs, 0.95), Percentile(recordMs, 1.0), waitSeconds,
                waitCpu, waitSeconds > 0 ? 100 * waitCpu / waitSeconds : 0);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int machines = 30, answers = 2000, everyMs = 5;
    double stopAt = -1, stopFor = 30, killAt = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        double v = std::atof(argv[i + 1]);
        if (a == "--machines") machines = static_cast<int>(v);
        else if (a == "--answers") answers = static_cast<int>(v);
        else if (a == "--every") everyMs = static_cast<int>(v);
        else if (a == "--stop-at") stopAt = v;
        else if (a == "--stop-for") stopFor = v;
        else if (a == "--kill-at") killAt = v;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    std::string why;
    std::unique_ptr<pgtest::PrivateServer> server = pgtest::PrivateServer::Start(&why);
    if (!server) {
        std::fprintf(stderr, "no server: %s\n", why.c_str());
        return 1;
    }
    fs::path folder = server->Folder() + "/machines";
    fs::create_directories(folder);
    std::string conninfo;
    {
        ServerConnection admin(server->AdminConninfo());
        SetUpClassServer(admin);
        ClassRoles roles = AddClass(admin, {"load", "load", "machine-pw", "teacher-pw"});
        conninfo = server->ConninfoFor(roles.machineRole, "machine-pw", (folder / "machine.pgpass").string());
    }
    std::printf("%d machines x %d answers, one every %d ms each%s%s\n", machines, answers, everyMs,
                stopAt >= 0 ? ", server stopped for a while" : "", killAt >= 0 ? ", server killed once" : "");
    std::fflush(stdout);
    Steady::time_point start = Steady::now();
    std::vector<pid_t> children;
    for (int i = 0; i < machines; ++i) {
        pid_t pid = fork();
        if (pid == 0) _exit(Machine(i, folder, conninfo, answers, everyMs));
        children.push_back(pid);
    }
    auto seconds = [&] { return std::chrono::duration<double>(Steady::now() - start).count(); };
    bool stopped = false, restartedAfterStop = false, killed = false;
    size_t done = 0;
    int failures = 0;
    while (done < children.size()) {
        int status = 0;
        pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0) {
            ++done;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
            continue;
        }
        if (stopAt >= 0 && !stopped && seconds() >= stopAt) {
            stopped = server->Stop();
            std::printf("%.1f s: server stopped\n", seconds());
            std::fflush(stdout);
        }
        if (stopped && !restartedAfterStop && seconds() >= stopAt + stopFor) {
            restartedAfterStop = server->Restart();
            std::printf("%.1f s: server started again\n", seconds());
            std::fflush(stdout);
        }
        if (killAt >= 0 && !killed && seconds() >= killAt) {
            server->Kill();
            killed = true;
            std::printf("%.1f s: server killed (SIGKILL); restarting\n", seconds());
            std::fflush(stdout);
            server->Restart();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    double elapsed = seconds();
    ServerConnection admin(server->AdminConninfo());
    ServerRows r = admin.Exec(
        "SELECT count(*), count(DISTINCT id), "
        "percentile_cont(0.95) WITHIN GROUP (ORDER BY extract(epoch FROM received) * 1000 - at), "
        "percentile_cont(0.5) WITHIN GROUP (ORDER BY extract(epoch FROM received) * 1000 - at), "
        "extract(epoch FROM max(received) - min(received)) FROM numi.answers");
    int64_t total = r.Int(0, 0), distinct = r.Int(0, 1);
    double span = std::atof(r.Text(0, 4).c_str());
    std::printf("server: %lld answers (%lld distinct) of %lld expected; %d machines failed\n", static_cast<long long>(total),
                static_cast<long long>(distinct), static_cast<long long>(machines) * answers, failures);
    std::printf("delay answer -> server: p50 %.0f ms, p95 %.0f ms\n", std::atof(r.Text(0, 3).c_str()),
                std::atof(r.Text(0, 2).c_str()));
    std::printf("throughput: %.0f answers/s over the %.1f s the server was receiving; whole run %.1f s\n",
                span > 0 ? total / span : 0, span, elapsed);
    return total == static_cast<int64_t>(machines) * answers && distinct == total && failures == 0 ? 0 : 1;
}
