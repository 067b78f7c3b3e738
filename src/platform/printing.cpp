#include "platform/printing.h"

#include <cups/cups.h>

#include "platform/on_demand_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace numi {
namespace {

#define NUMI_CUPS_FUNCTIONS(X)                                                                                                   \
    X(httpConnect2) X(httpClose) X(cupsServer) X(ippPort) X(cupsEncryption) X(cupsGetDests2) X(cupsFreeDests) X(cupsGetDest)    \
    X(cupsLastError) X(cupsSetServer) X(cupsGetOption) X(cupsCopyDestInfo) X(cupsFindDestDefault) X(ippGetString)                \
    X(pwgMediaForPWG) X(pwgMediaForLegacy) X(pwgMediaForPPD) X(cupsGetDestMediaByName) X(cupsGetDestMediaDefault)                \
    X(cupsFindDestSupported) X(ippGetValueTag) X(ippGetResolution) X(cupsFreeDestInfo) X(cupsAddOption) X(cupsPrintFile2)        \
    X(cupsFreeOptions) X(cupsLastErrorString)
struct CupsFunctions {
    NUMI_LIBRARY_FUNCTIONS(NUMI_CUPS_FUNCTIONS)
};

// The print service's client, loaded when printing is first asked for; null when it is not
// installed, and then there is no service to reach, as when nothing answers on its address.
const CupsFunctions* LoadedCups() {
    static OnDemandLibrary library("libcups.so.2");
    static CupsFunctions table;
    return library.Fill(table) ? &table : nullptr;
}

// Once LoadedCups() has said yes.
const CupsFunctions& Cups() { return *LoadedCups(); }

// A connection to the service, or none when nothing answers on its address.
struct Connection {
    http_t* http = nullptr;
    Connection() {
        if (LoadedCups())
            http = Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC, Cups().cupsEncryption(), 1, 5000, nullptr);
    }
    ~Connection() {
        if (http) Cups().httpClose(http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

struct Dests {
    cups_dest_t* list = nullptr;
    int count = 0;
    explicit Dests(http_t* http) { count = Cups().cupsGetDests2(http, &list); }
    ~Dests() { Cups().cupsFreeDests(count, list); }
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;
    cups_dest_t* Find(const std::string& name) const { return Cups().cupsGetDest(name.c_str(), nullptr, count, list); }
};

// The service refuses the connection outright when it is down; a lookup that fails for that
// reason counts as no service rather than no queue.
bool ServiceGone() {
    ipp_status_t e = Cups().cupsLastError();
    return e == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || e == IPP_STATUS_ERROR_INTERNAL;
}

}  // namespace

std::string CurrentPrintServer() {
    if (!LoadedCups()) return "";
    const char* server = Cups().cupsServer();
    if (!server || !*server) return "";
    // The library gives the host and the port apart; a local socket has no port.
    if (server[0] == '/') return server;
    return std::string(server) + ":" + std::to_string(Cups().ippPort());
}

void UsePrintServer(const std::string& server) {
    if (LoadedCups()) Cups().cupsSetServer(server.empty() ? nullptr : server.c_str());
}

PrintQueues ListPrintQueues() {
    PrintQueues result;
    Connection c;
    if (!c.http) {
        result.status = PrintStatus::NoService;
        return result;
    }
    Dests dests(c.http);
    for (int i = 0; i < dests.count; ++i)
        if (!dests.list[i].instance) result.queues.push_back({dests.list[i].name, dests.list[i].is_default != 0});
    if (result.queues.empty()) result.status = dests.count == 0 && ServiceGone() ? PrintStatus::NoService : PrintStatus::NoQueue;
    return result;
}

PrintMedia QueueMedia(const std::string& queue) {
    PrintMedia media;
    Connection c;
    if (!c.http) {
        media.status = PrintStatus::NoService;
        return media;
    }
    Dests dests(c.http);
    cups_dest_t* dest = dests.Find(queue);
    if (!dest) {
        media.status = PrintStatus::NoQueue;
        return media;
    }
    // A queue that would turn the job away, or only hold it, is told before anything is sent. What
    // the parent must change differs: one is set to reject jobs, the other is stopped.
    const char* state = Cups().cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting = Cups().cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refusing = accepting && std::string(accepting) == "false";
    if (refusing || (state && std::atoi(state) == IPP_PSTATE_STOPPED)) {
        media.status = refusing ? PrintStatus::Refusing : PrintStatus::Paused;
        const char* message = Cups().cupsGetOption("printer-state-message", dest->num_options, dest->options);
        media.detail = message ? message : "";
        return media;
    }
    cups_dinfo_t* info = Cups().cupsCopyDestInfo(c.http, dest);
    if (!info) return media;
    // The queue's own default paper (or the user's choice among the queue's options), by its
    // standard name. The library's media lookup prefers a borderless letter page over it.
    const char* name = Cups().cupsGetOption("media", dest->num_options, dest->options);
    if (!name)
        if (ipp_attribute_t* media_default = Cups().cupsFindDestDefault(c.http, dest, info, "media"))
            name = Cups().ippGetString(media_default, 0, nullptr);
    pwg_media_t* paper = name ? Cups().pwgMediaForPWG(name) : nullptr;
    if (!paper && name) paper = Cups().pwgMediaForLegacy(name);
    if (!paper && name) paper = Cups().pwgMediaForPPD(name);
    // The media database knows the paper's margins; the paper's name alone does not.
    cups_size_t size{};
    bool known = paper && Cups().cupsGetDestMediaByName(c.http, dest, info, paper->pwg, CUPS_MEDIA_FLAGS_DEFAULT, &size);
    if (!known) known = Cups().cupsGetDestMediaDefault(c.http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
    if (known && size.width > 0 && size.length > 0 && (!paper || (std::abs(size.width - paper->width) < 100 &&
                                                                  std::abs(size.length - paper->length) < 100))) {
        media.widthMm = std::min(size.width, size.length) / 100.0;
        media.heightMm = std::max(size.width, size.length) / 100.0;
        // Margins beyond a third of the paper are nonsense; they are held to it.
        auto margin = [](int hundredths, double sideMm) { return std::clamp(hundredths / 100.0, 0.0, sideMm / 3); };
        media.leftMm = margin(size.left, media.widthMm);
        media.rightMm = margin(size.right, media.widthMm);
        media.topMm = margin(size.top, media.heightMm);
        media.bottomMm = margin(size.bottom, media.heightMm);
    } else if (paper && paper->width > 0 && paper->length > 0) {
        media.widthMm = std::min(paper->width, paper->length) / 100.0;
        media.heightMm = std::max(paper->width, paper->length) / 100.0;
    }
    ipp_attribute_t* resolution = Cups().cupsFindDestDefault(c.http, dest, info, "printer-resolution");
    if (!resolution) resolution = Cups().cupsFindDestSupported(c.http, dest, info, "printer-resolution");
    if (resolution && Cups().ippGetValueTag(resolution) == IPP_TAG_RESOLUTION) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        int x = Cups().ippGetResolution(resolution, 0, &y, &units);
        if (units == IPP_RES_PER_CM) x = int(x * 2.54 + 0.5);
        if (x >= 72 && x <= 4800) media.dpi = x;
    }
    Cups().cupsFreeDestInfo(info);
    return media;
}

PrintResult SubmitPdf(const std::string& queue, const std::string& pdfPath, const std::string& title, int copies) {
    PrintResult result;
    Connection c;
    if (!c.http) {
        result.status = PrintStatus::NoService;
        return result;
    }
    Dests dests(c.http);
    if (!dests.Find(queue)) {
        result.status = PrintStatus::NoQueue;
        return result;
    }
    cups_option_t* options = nullptr;
    int count = Cups().cupsAddOption("copies", std::to_string(std::max(1, copies)).c_str(), 0, &options);
    // Pages come turned as they are meant to be read (the table sheet landscape, worksheets
    // portrait): a queue set to turn pages must not turn them.
    count = Cups().cupsAddOption("orientation-requested", "3", count, &options);
    result.job = Cups().cupsPrintFile2(c.http, queue.c_str(), pdfPath.c_str(), title.c_str(), count, options);
    Cups().cupsFreeOptions(count, options);
    if (result.job <= 0) {
        result.status = PrintStatus::Rejected;
        result.detail = Cups().cupsLastErrorString() ? Cups().cupsLastErrorString() : "";
    }
    return result;
}

}  // namespace numi
