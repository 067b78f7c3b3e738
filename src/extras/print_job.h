#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "extras/print_dialog.h"
#include "platform/printing.h"

namespace numi {

class Label;

// What a screen hands a print: how the dialog is asked and how a problem is told (tests put their
// own hands here), how long the print service may be waited for in all, and the label that says
// the screen is waiting.
struct PrintHands {
    std::function<std::optional<PrintChoice>(const PrintQueues&)> askPrinter;
    std::function<void(const std::string&)> tellProblem;
    std::chrono::milliseconds serviceLimit;
    Label* note;
};

// One print of a PDF through the dialog and the system's print service. Every call to the service
// runs off the screen's thread, so that a service that never answers cannot freeze the screen;
// meanwhile the screen goes on and Escape (StopWaiting) gives up waiting.
class PrintJob {
public:
    // Asks for a queue, has render write the PDF for that queue's paper and sends it.
    void Run(const PrintHands& hands, const std::function<bool(const PrintMedia&, const std::string& pdf)>& render);
    bool Waiting() const { return waiting_; }
    void StopWaiting() { cancelled_ = true; }

private:
    enum class Wait { Done, Cancelled, TimedOut };
    // Runs call off the screen's thread and keeps the screen going until it returns, Escape is
    // pressed or budget is spent; what was waited is taken off budget.
    Wait AwaitService(const PrintHands& hands, const std::function<void()>& call, std::chrono::milliseconds& budget);
    // Tells a time-out; true when the call came back.
    bool Awaited(const PrintHands& hands, Wait wait);
    bool waiting_ = false;
    bool cancelled_ = false;
};

}  // namespace numi
