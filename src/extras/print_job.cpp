#include "extras/print_job.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "services/language_catalogue.h"
#include "toolkit/application.h"
#include "toolkit/label.h"

namespace numi {
namespace {

std::string ProblemText(const PrintResult& r, const std::string& queue = "") {
    switch (r.status) {
        case PrintStatus::NoService: return Message("error10");
        case PrintStatus::NoQueue: return Message("error11");
        case PrintStatus::Rejected: return Message("error12", {r.detail});
        case PrintStatus::Paused: return Message("error15", {queue, r.detail});
        case PrintStatus::Refusing: return Message("error16", {queue, r.detail});
        case PrintStatus::Ok: break;
    }
    return {};
}

}  // namespace

PrintJob::Wait PrintJob::AwaitService(const PrintHands& hands, const std::function<void()>& call, std::chrono::milliseconds& budget) {
    // The call runs on a thread of its own, so that a service that never answers cannot freeze
    // the screen. A call given up on is left to finish by itself: everything it touches is its own.
    struct Call {
        std::function<void()> run;
        std::atomic<bool> done{false};
    };
    auto job = std::make_shared<Call>();
    job->run = [call, server = CurrentPrintServer()] {
        UsePrintServer(server);
        call();
    };
    std::thread([job] {
        job->run();
        job->done = true;
    }).detach();
    using Steady = std::chrono::steady_clock;
    const auto start = Steady::now();
    waiting_ = true;
    cancelled_ = false;
    const std::string note = hands.note->Caption();
    hands.note->SetCaption(Message("print6"));
    Application& app = Application::Get();
    app.Repaint();
    Wait outcome = Wait::Done;
    while (!job->done) {
        // Real time, not the program's: the service's silence is measured as a person waits it.
        if (cancelled_ || app.EndRequested()) {
            outcome = Wait::Cancelled;
            break;
        }
        if (Steady::now() - start >= budget) {
            outcome = Wait::TimedOut;
            break;
        }
        app.ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    budget -= std::min(budget, std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start));
    waiting_ = false;
    hands.note->SetCaption(note);
    return outcome;
}

bool PrintJob::Awaited(const PrintHands& hands, Wait wait) {
    if (wait == Wait::TimedOut)
        hands.tellProblem(Message("error14", {std::to_string(std::chrono::duration_cast<std::chrono::seconds>(hands.serviceLimit).count())}));
    return wait == Wait::Done;
}

void PrintJob::Run(const PrintHands& hands, const std::function<bool(const PrintMedia&, const std::string& pdf)>& render) {
    if (waiting_) return;
    // The line tells what this print did: an earlier one's job number must not stand beside a
    // print that was cancelled or failed.
    if (hands.note) hands.note->SetCaption("");
    // One limit for the whole print, counted only while the service is being waited for (not
    // while the parent chooses in the dialog).
    std::chrono::milliseconds budget = hands.serviceLimit;
    auto queues = std::make_shared<PrintQueues>();
    if (!Awaited(hands, AwaitService(hands, [queues] { *queues = ListPrintQueues(); }, budget))) return;
    if (queues->status != PrintStatus::Ok) {
        hands.tellProblem(ProblemText({queues->status, 0, {}}));
        return;
    }
    std::optional<PrintChoice> choice = hands.askPrinter(*queues);
    if (!choice) return;
    auto mediaFound = std::make_shared<PrintMedia>();
    if (!Awaited(hands, AwaitService(hands, [mediaFound, queue = choice->queue] { *mediaFound = QueueMedia(queue); }, budget))) return;
    PrintMedia media = *mediaFound;
    if (media.status != PrintStatus::Ok) {
        hands.tellProblem(ProblemText({media.status, 0, media.detail}, choice->queue));
        return;
    }
    // The page goes to the service as a file; it is gone again once the service has read it.
    std::string pdf = (std::filesystem::temp_directory_path() / "numi-print-XXXXXX").string();
    int fd = mkstemp(pdf.data());
    if (fd < 0) {
        hands.tellProblem(Message("error12", {"no temporary file"}));
        return;
    }
    close(fd);
    auto result = std::make_shared<PrintResult>(PrintResult{PrintStatus::Rejected, 0, "the page could not be drawn"});
    auto removePdf = [pdf] {
        std::error_code ignored;
        std::filesystem::remove(pdf, ignored);
    };
    if (!render(media, pdf)) {
        removePdf();
    } else {
        // The file goes when the service has read it, even after the screen stopped waiting.
        Wait sent = AwaitService(hands,
            [result, removePdf, queue = choice->queue, pdf, copies = choice->copies] {
                *result = SubmitPdf(queue, pdf, "numi", copies);
                removePdf();
            },
            budget);
        if (!Awaited(hands, sent)) return;
    }
    if (result->status != PrintStatus::Ok) {
        hands.tellProblem(ProblemText(*result, choice->queue));
        return;
    }
    // The parent sees the job was taken, and by which queue under which number.
    if (hands.note) hands.note->SetCaption(Message("print7", {choice->queue, std::to_string(result->job)}));
}

}  // namespace numi
