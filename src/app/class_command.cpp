#include "app/class_command.h"

#include <chrono>
#include <cstdio>

#include "app/exercise_table.h"
#include "app/report_command.h"
#include "classroom/class_history.h"
#include "classroom/class_sync.h"
#include "extras/report_document.h"
#include "classroom/server_schema.h"
#include "progress/progress_opening.h"
#include "services/settings.h"
#include "services/shared_state.h"

namespace numi {

int SetUpClassServerCommand(const CommandLine& commandLine) {
    try {
        ServerConnection server(commandLine.conninfo, 60000);
        int before = ServerSchemaVersion(server);
        SetUpClassServer(server);
        if (before == kServerSchemaVersion)
            std::printf("The class server's schema is up to date (version %d).\n", kServerSchemaVersion);
        else
            std::printf("The class server's schema is now version %d (it was %d).\n", kServerSchemaVersion, before);
        return 0;
    } catch (const ServerError& e) {
        std::fprintf(stderr, "numi: %s\n", e.what());
        return kExitFailure;
    }
}

int MakeClassReportFile(const CommandLine& commandLine) {
    if (std::optional<int> status = SetUpForReport(commandLine, "numi")) return *status;
    try {
        ServerConnection teacher(commandLine.conninfo);
        ClassHistory history = ReadClassHistory(teacher);
        const int64_t now =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        const ReportScope scope{now, KnownExercises()};
        std::vector<ChildReport> reports;
        for (size_t i = 0; i < history.children.size(); ++i)
            reports.push_back(BuildChildReport(history.children[i], history.histories[i], scope));
        ClassSummary summary = SummarizeClass(history.name, reports, history.histories);
        if (std::error_code e = WriteClassReportPdf(summary, reports, now, commandLine.output)) {
            std::fprintf(stderr, "numi: cannot write %s: %s\n", commandLine.output.c_str(), e.message().c_str());
            return kExitFailure;
        }
        return 0;
    } catch (const ServerError& e) {
        std::fprintf(stderr, "numi: %s\n", e.what());
        return kExitFailure;
    }
}

void StartClassSync() {
    ProgramServices& services = Services();
    services.Uplink.reset();
    const Settings& settings = CurrentSettings();
    if (settings.ClassServer.empty()) return;
    if (ConninfoHasPassword(settings.ClassServer)) {
        std::fprintf(stderr, "numi: the class server's settings hold a password; it is not used from there: "
                             "put it in ~/.pgpass (mode 0600) and take it out of the settings\n");
        return;
    }
    std::filesystem::path file = ChosenProgressFile();
    // Answers kept for this session only have no file for the thread to read them from.
    if (file.empty() || !services.ProgressProblem.empty()) return;
    services.Uplink = std::make_unique<ClassSync>(file.string(), settings.ClassServer, SyncTiming{1000, 500, 30000},
                                                  settings.ClassJoinCode);
}

}  // namespace numi
