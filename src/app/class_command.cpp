/*
 * Carries out the class server's jobs: setting up its schema, adding a class with its logins,
 * reporting on a class on screen or as a PDF, and starting the background sending of answers. The
 * commands turn a ServerError into a line on stderr and a failure exit code, while the on-screen
 * report hands its error text back to the caller. Both reports go through one reading step, so
 * they show the same figures for the same moment. The sending takes its server and join code from
 * the current settings and lives in the shared program services.
 */
#include "app/class_command.h"

#include <chrono>
#include <cstdio>

#include "app/exercise_table.h"
#include "app/report_command.h"
#include "classroom/class_history.h"
#include "classroom/class_sync.h"
#include "app/form_registry.h"
#include "extras/report_document.h"
#include "extras/report_screen.h"
#include "classroom/server_schema.h"
#include "progress/progress_opening.h"
#include "services/settings.h"
#include "services/shared_state.h"

namespace numi {

int SetUpClassServerCommand(const CommandLine& commandLine) {
    try {
        ServerConnection server(commandLine.conninfo, 60000);
        // Read before the set-up, which may change it; the messages below need the old number to
        // tell an upgrade from a run that found nothing to do.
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

namespace {

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The class as the teacher's login reads it: the class's page and each child's.
struct ClassReport {
    ClassSummary summary;
    // In the order of the history's children, one report for each.
    std::vector<ChildReport> reports;
};
// The children and their histories are parallel lists: entry i of one belongs to entry i of the
// other. All reports share one scope, so every child is measured against the same moment and
// exercises, and the class summary is made last because it is built from the finished reports.
ClassReport ReadClassReport(const std::string& conninfo, int64_t now) {
    ServerConnection teacher(conninfo);
    ClassHistory history = ReadClassHistory(teacher);
    const ReportScope scope{now, KnownExercises()};
    ClassReport out;
    for (size_t i = 0; i < history.children.size(); ++i)
        out.reports.push_back(BuildChildReport(history.children[i], history.histories[i], scope));
    out.summary = SummarizeClass(history.name, out.reports, history.histories);
    return out;
}

}  // namespace

int AddClassCommand(const CommandLine& commandLine) {
    try {
        ServerConnection server(commandLine.conninfo, 60000);
        CheckServerNotNewer(server);
        // Version 0 means that the set-up has not been run; stopping here keeps the class from
        // being written to a server without the tables.
        if (ServerSchemaVersion(server) == 0) {
            std::fprintf(stderr, "numi: the class server has no numi schema yet: run numi --class-server-setup on it first\n");
            return kExitFailure;
        }
        const std::string code = NewSecret(4) + "-" + NewSecret(4);
        const std::string machinePassword = NewSecret(20), teacherPassword = NewSecret(20);
        // The class and its children go in together or not at all: an exception skips the COMMIT,
        // and PostgreSQL drops an unfinished transaction when the session ends. The logins are
        // printed only after the COMMIT, so none are handed out for a class that was not stored.
        server.Exec("BEGIN");
        ClassRoles roles = AddClass(server, {commandLine.className, code, machinePassword, teacherPassword});
        AddClassChildren(server, roles.id, commandLine.children);
        server.Exec("COMMIT");
        std::printf("The class %s is on the server (class %d).\n\n"
                    "Each machine of the class joins on its class page (settings, Children, Class) with:\n"
                    "  login      %s\n  password   %s\n  join code  %s\n\n"
                    "The teacher's report logs in with:\n  login      %s\n  password   %s\n\n"
                    "numi keeps none of these passwords: hand them out now (a machine keeps its own in ~/.pgpass).\n",
                    commandLine.className.c_str(), roles.id, roles.machineRole.c_str(), machinePassword.c_str(), code.c_str(),
                    roles.teacherRole.c_str(), teacherPassword.c_str());
        if (!commandLine.children.empty()) {
            std::printf("Children on the class's list:");
            for (size_t i = 0; i < commandLine.children.size(); ++i)
                std::printf("%s %s", i ? "," : "", commandLine.children[i].c_str());
            std::printf("\n");
        }
        return 0;
    } catch (const ServerError& e) {
        std::fprintf(stderr, "numi: %s\n", e.what());
        return kExitFailure;
    }
}

// Returns an empty string once the class is on screen, otherwise the words to show the user. It
// catches every standard exception, not only ServerError, since it runs inside the open program
// rather than as a command that can exit.
std::string ShowClassReport(const std::string& conninfo) {
    auto* screen = dynamic_cast<TForm_raport*>(Forms().Form_raport);
    if (!screen) return "no report screen";
    try {
        ClassReport report = ReadClassReport(conninfo, WallMs());
        screen->ShowClass(std::move(report.summary), std::move(report.reports));
        return "";
    } catch (const std::exception& e) {
        // A server's words carry no password (ServerError leaves it out).
        return e.what();
    }
}

int MakeClassReportFile(const CommandLine& commandLine) {
    // A value here means that the run ends now with that exit code; an empty optional means carry
    // on.
    if (std::optional<int> status = SetUpForReport(commandLine, "numi")) return *status;
    try {
        const int64_t now = WallMs();
        auto [summary, reports] = ReadClassReport(commandLine.conninfo, now);
        // An error_code is true when it holds an error, so the branch is the failure.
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

// Each answer wakes the sender, so the idle look is only for a server that came back by itself
// after a failure was already waited out; rare enough to cost nothing on the menu at rest.
constexpr int kIdleLookMs = 15000;
// A child answers every few seconds at the quickest: a second's wait gathers a burst into one
// batch and keeps the sender off the store while the next answer is written.
constexpr int kSettleMs = 1000;

// Safe to repeat after the settings change: the old sender is dropped first, so two never run side
// by side, and each early return below leaves none running.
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
    // The sender gets the file's path rather than the open store, and reads the answers from there
    // on its own.
    services.Uplink = std::make_unique<ClassSync>(file.string(), settings.ClassServer, SyncTiming{kIdleLookMs, 500, 30000, kSettleMs},
                                                  settings.ClassJoinCode);
}

}  // namespace numi
