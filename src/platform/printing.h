#pragma once
#include <string>
#include <vector>

namespace numi {

// The system's print service, as much of it as the program needs: which queues there are, what
// paper a queue prints on, and one job from a ready PDF file. The service is found the way every
// desktop program finds it (CUPS_SERVER, client.conf, the local socket).
// Paused: the queue is stopped (a job would wait in it); Refusing: it is set to reject jobs.
enum class PrintStatus { Ok, NoService, NoQueue, Rejected, Paused, Refusing };

struct PrintQueue {
    std::string name;
    bool isDefault = false;
};

struct PrintQueues {
    PrintStatus status = PrintStatus::Ok;
    std::vector<PrintQueue> queues;  // in the service's order
};
PrintQueues ListPrintQueues();

// The client library keeps the chosen service per thread: a thread that calls the service for
// another takes that one's choice with it.
std::string CurrentPrintServer();
void UsePrintServer(const std::string& server);

// A queue's default paper in millimetres (portrait: width <= height), the margins the printer
// cannot print in (portrait, as the service's media database gives them) and its resolution in
// dots per inch. Queues that say nothing get A4 without margins at 300 dpi. A queue that is set to
// reject jobs is Refusing, one that is stopped Paused, with the service's words about it in detail.
struct PrintMedia {
    PrintStatus status = PrintStatus::Ok;
    double widthMm = 210, heightMm = 297;
    int dpi = 300;
    double leftMm = 0, rightMm = 0, topMm = 0, bottomMm = 0;
    std::string detail = "";
};
PrintMedia QueueMedia(const std::string& queue);

// Submits the file as one job with the given title and number of copies. detail gets the
// service's own words when the job is turned away.
struct PrintResult {
    PrintStatus status = PrintStatus::Ok;
    int job = 0;
    std::string detail;
};
PrintResult SubmitPdf(const std::string& queue, const std::string& pdfPath, const std::string& title, int copies);

}  // namespace numi
