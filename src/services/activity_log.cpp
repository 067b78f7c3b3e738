#include "services/activity_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "services/language_catalogue.h"
#include "services/shared_state.h"
#include "toolkit/application.h"

namespace numi {
namespace {

void AppendLine(const std::string& line) {
    // The per-user state folder of an installed numi is made when there is first something to keep.
    std::error_code ec;
    if (!Services().LogDir.empty()) std::filesystem::create_directories(Services().LogDir, ec);
    FILE* f = std::fopen(LogPath().c_str(), "a");
    if (!f) {
        // A log that cannot be written must not stop the exercise, but the parent who turned it
        // on must learn that nothing is being kept: once, on stderr and on the settings page.
        int err = errno;
        ProgramServices& services = Services();
        if (services.LogProblem.empty()) {
            services.LogProblem = Message("error13", {LogPath().string(), std::strerror(err)});
            std::fprintf(stderr, "numi: cannot write the log %s: %s\n", LogPath().c_str(), std::strerror(err));
        }
        return;
    }
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fclose(f);
}

int64_t Now() {
    return Application::Exists() ? Application::Get().GetClock().UnixSeconds() : static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

std::filesystem::path LogPath() {
    return (Services().LogDir.empty() ? std::filesystem::current_path() : Services().LogDir) / "!logi.txt";
}

std::string FormatLogLine(const std::string& text, uint8_t kind, int64_t unixSeconds) {
    const ProgramServices& services = Services();
    switch (kind) {
        case static_cast<uint8_t>(LogKind::Start): {
            std::time_t t = static_cast<std::time_t>(unixSeconds);
            std::tm local{};
            localtime_r(&t, &local);
            char date[64], time[64];
            std::strftime(date, sizeof date, "%x", &local);
            std::strftime(time, sizeof time, "%X", &local);
            return "\n....:[" + std::string(date) + "]:.:[" + time + "]:..:[" + text + "]:....";
        }
        case static_cast<uint8_t>(LogKind::Summary):
            return "....:[" + services.Text("oth", "logi1") + ": " + text + "]:....";
        case static_cast<uint8_t>(LogKind::LeftEarly):
            return "....:[" + services.Text("oth", "logi1") + ": " + text + "]:...:[" + services.Text("oth", "logi2") + "]:....";
        default:
            return text;
    }
}

void LogLine(const std::string& text, uint8_t kind) { AppendLine(FormatLogLine(text, kind, Now())); }

void LogAnswer(const std::string& task, const std::string& answer, bool correct) {
    const ProgramServices& services = Services();
    AppendLine(std::string(correct ? "[+] " : "[-] ") + services.Text("oth", "logi3") + " " + task + " " + services.Text("oth", "logi4") +
               " " + answer);
}

}  // namespace numi
