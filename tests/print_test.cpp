// Printing the sheet through a real print service: every test that needs one starts its own cupsd
// with a private configuration, socket and spool, whose queues write what they print to files.
#include <cairo.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/worksheet_kinds.h"
#include "extras/print_screen.h"
#include "extras/report_screen.h"
#include "formats/metafile.h"
#include "harness.h"
#include "platform/files.h"
#include "platform/printing.h"
#include "progress/progress_store.h"
#include "services/language_catalogue.h"
#include "services/shared_state.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

std::string RunAndRead(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

std::string Field(const std::string& pdfinfo, const std::string& name) {
    std::istringstream in(pdfinfo);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0) {
            size_t start = line.find_first_not_of(' ', name.size() + 1);
            return start == std::string::npos ? "" : line.substr(start);
        }
    return "";
}

// Page size in points from pdfinfo's "Page size: 841.89 x 595.276 pts (A4)".
std::pair<double, double> PageSize(const std::string& pdfinfo) {
    double w = 0, h = 0;
    std::sscanf(Field(pdfinfo, "Page size").c_str(), "%lf x %lf", &w, &h);
    return {w, h};
}

// A PDF page as pixels, at the given resolution.
struct Raster {
    cairo_surface_t* s = nullptr;
    ~Raster() {
        if (s) cairo_surface_destroy(s);
    }
    int W() const { return cairo_image_surface_get_width(s); }
    int H() const { return cairo_image_surface_get_height(s); }
    uint32_t At(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x] &
               0xFFFFFF;
    }
    bool Ink(int x, int y) const { return At(x, y) != 0xFFFFFF; }
};

std::unique_ptr<Raster> Rasterise(const fs::path& pdf, int dpi, const fs::path& dir) {
    fs::path stem = dir / "page";
    std::string cmd = "pdftoppm -singlefile -png -r " + std::to_string(dpi) + " '" + pdf.string() + "' '" + stem.string() + "'";
    if (std::system(cmd.c_str()) != 0) return nullptr;
    auto r = std::make_unique<Raster>();
    r->s = cairo_image_surface_create_from_png((stem.string() + ".png").c_str());
    if (cairo_surface_status(r->s) != CAIRO_STATUS_SUCCESS) return nullptr;
    return r;
}

// A print service of the test's own. Queues are written into its configuration before it starts.
class PrivateCups {
public:
    struct Queue {
        std::string name;
        bool isDefault = false;
        bool accepting = true;
        std::string orientation;  // the queue's default orientation-requested, if any
        std::string paper = "A4";  // A4 or Letter
        int dpi = 300;
        // What the printer cannot print on, in points: left, bottom, right, top.
        std::array<int, 4> margins{0, 0, 0, 0};
        bool stopped = false;  // paused by whoever looks after it
    };

    explicit PrivateCups(const std::vector<Queue>& queues) {
        root_ = dir_.path();
        // The service runs its jobs as an unprivileged user when started as root: let it in.
        chmod(root_.c_str(), 0755);
        for (const char* d : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "log", "out"}) {
            fs::create_directories(root_ / d);
            chmod((root_ / d).c_str(), 0777);
        }
        socket_ = (root_ / "cups.sock").string();
        Write("conf/cupsd.conf", "Listen " + socket_ +
                                     "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                     "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        Write("conf/cups-files.conf", "ServerRoot " + (root_ / "conf").string() + "\nRequestRoot " + (root_ / "spool").string() +
                                          "\nTempDir " + (root_ / "spool/tmp").string() + "\nCacheDir " +
                                          (root_ / "cache").string() + "\nStateDir " + (root_ / "state").string() +
                                          "\nErrorLog " + (root_ / "log/error_log").string() + "\nAccessLog " +
                                          (root_ / "log/access_log").string() + "\nPageLog " +
                                          (root_ / "log/page_log").string() + "\nFileDevice Yes\n");
        std::string printers;
        for (const Queue& q : queues) {
            printers += std::string(q.isDefault ? "<DefaultPrinter " : "<Printer ") + q.name + ">\n";
            printers += "DeviceURI file://" + Output(q.name).string() + "\nShared No\n";
            printers += q.stopped ? "State Stopped\nStateMessage Paused for the test\n" : "State Idle\n";
            printers += std::string("Accepting ") + (q.accepting ? "Yes" : "No") + "\n";
            if (!q.orientation.empty()) printers += "Option orientation-requested " + q.orientation + "\n";
            printers += std::string(q.isDefault ? "</DefaultPrinter>\n" : "</Printer>\n");
            Write("conf/ppd/" + q.name + ".ppd", Ppd(q));
        }
        Write("conf/printers.conf", printers);
        Start();
    }
    ~PrivateCups() {
        cupsSetServer(nullptr);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status;
            waitpid(pid_, &status, 0);
        }
    }
    bool Running() const { return running_; }
    std::string Log() const { return ReadFileBytes(root_ / "log/error_log", FileKind::Catalogue).value_or("(no log)"); }
    fs::path Output(const std::string& queue) const { return root_ / "out" / (queue + ".pdf"); }
    const fs::path& Dir() const { return root_; }

    // The numbers of the jobs the service knows of.
    std::vector<int> JobIds() const {
        std::vector<int> out;
        http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        if (!http) return out;
        cups_job_t* jobs = nullptr;
        int n = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < n; ++i) out.push_back(jobs[i].id);
        cupsFreeJobs(n, jobs);
        httpClose(http);
        return out;
    }
    // Every job the service knows of, finished or not.
    std::vector<std::pair<std::string, ipp_jstate_t>> Jobs() const {
        std::vector<std::pair<std::string, ipp_jstate_t>> out;
        http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        if (!http) return out;
        cups_job_t* jobs = nullptr;
        int n = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < n; ++i) out.push_back({jobs[i].title ? jobs[i].title : "", jobs[i].state});
        cupsFreeJobs(n, jobs);
        httpClose(http);
        return out;
    }
    // Waits until every job is done and returns the jobs.
    std::vector<std::pair<std::string, ipp_jstate_t>> FinishedJobs() const {
        for (int i = 0; i < 200; ++i) {
            auto jobs = Jobs();
            bool done = true;
            for (const auto& j : jobs) done &= j.second >= IPP_JSTATE_CANCELED;
            if (done) return jobs;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return Jobs();
    }

private:
    // A PDF printer: the service's own PDF filter lays the job out on the queue's paper (copies,
    // orientation) and the file device receives the PDF.
    static std::string Ppd(const Queue& q) {
        std::string d = std::to_string(q.dpi) + "dpi";
        std::string text =
            "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
            "*LanguageEncoding: ISOLatin1\n*PCFileName: \"SHEET.PPD\"\n*Manufacturer: \"numi tests\"\n"
            "*Product: \"(Sheet)\"\n*ModelName: \"Sheet PDF\"\n*ShortNickName: \"Sheet PDF\"\n*NickName: \"Sheet PDF\"\n"
            "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n"
            "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
            "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n";
        for (const char* option : {"PageSize", "PageRegion"}) {
            text += std::string("*OpenUI *") + option + "/Media Size: PickOne\n*OrderDependency: 10 AnySetup *" + option +
                    "\n*Default" + option + ": " + q.paper + "\n";
            text += std::string("*") + option + " A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n";
            text += std::string("*") + option + " Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n";
            text += std::string("*CloseUI: *") + option + "\n";
        }
        auto area = [&q](int w, int h) {
            const auto& m = q.margins;
            return "\"" + std::to_string(m[0]) + " " + std::to_string(m[1]) + " " + std::to_string(w - m[2]) + " " +
                   std::to_string(h - m[3]) + "\"";
        };
        text += "*DefaultImageableArea: " + q.paper + "\n*ImageableArea A4/A4: " + area(595, 842) + "\n"
                "*ImageableArea Letter/Letter: " + area(612, 792) + "\n*DefaultPaperDimension: " + q.paper +
                "\n*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Letter/Letter: \"612 792\"\n";
        text += "*OpenUI *Resolution/Resolution: PickOne\n*OrderDependency: 20 AnySetup *Resolution\n*DefaultResolution: " + d +
                "\n*Resolution " + d + "/" + d + ": \"<</HWResolution[" + std::to_string(q.dpi) + " " + std::to_string(q.dpi) +
                "]>>setpagedevice\"\n*CloseUI: *Resolution\n";
        return text;
    }

    void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }

    void Start() {
        pid_ = fork();
        if (pid_ == 0) {
            std::string conf = (root_ / "conf/cupsd.conf").string(), files = (root_ / "conf/cups-files.conf").string();
            freopen((root_ / "log/cupsd.out").c_str(), "w", stdout);
            freopen((root_ / "log/cupsd.out").c_str(), "a", stderr);
            execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
            execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100 && pid_ > 0; ++i) {
            int status;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            if (http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr)) {
                httpClose(http);
                running_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // numi finds the service the way any client does.
        if (running_) cupsSetServer(socket_.c_str());
    }

    test::TempDir dir_;
    fs::path root_;
    std::string socket_;
    pid_t pid_ = -1;
    bool running_ = false;
};

// The print screen on a headless application, its problems collected instead of shown.
struct PrintScreenFixture {
    test::HeadlessApp h;
    std::unique_ptr<TfrmDrukuj> form;
    std::vector<std::string> problems;
    explicit PrintScreenFixture(std::vector<WorksheetKind> kinds = {}) {
        test::ResetState();
        form = std::make_unique<TfrmDrukuj>(std::move(kinds));
        form->TellProblem = [this](const std::string& text) { problems.push_back(text); };
    }
    // Opens the screen, presses print, lets the dialog do what `inDialog` does, then leaves
    // with Escape. Reports whether the screen was still open after the dialog.
    bool PrintThrough(const std::function<void(TPrintDialog*)>& inDialog) {
        bool dialogShown = false, screenStayed = false;
        int64_t t = h.clock().NowMs();
        h.At(t + 100, [&] { h.ClickOn(form->btnDrukuj); });
        h.At(t + 200, [&] {
            dialogShown = h.app().TopForm() == form->PrintDialog;
            if (dialogShown) inDialog(form->PrintDialog);
        });
        h.At(t + 300, [&] { screenStayed = h.app().TopForm() == form.get(); });
        h.KeyAt(t + 400, SDLK_ESCAPE);
        form->ShowModal();
        EXPECT_FALSE(form->IsShown());
        return dialogShown && screenStayed;
    }
};

#define NEED_CUPS(cups)                                                                         \
    if (!(cups).Running()) {                                                                    \
        if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";     \
        FAIL() << "the private cupsd did not start:\n" << (cups).Log();                          \
    }

TEST(PrintTest, OnePrintMakesOneLandscapeJobTitledNumiWhateverTheQueueOrientation) {
    PrivateCups cups({{"portrait", true, true, "3", "Letter", 600}, {"landscape", false, true, "4", "A4", 300}});
    NEED_CUPS(cups);
    for (const char* queue : {"portrait", "landscape"}) {
        SCOPED_TRACE(queue);
        PrintScreenFixture f;
        std::vector<std::string> listed;
        bool ok = f.PrintThrough([&](TPrintDialog* d) {
            listed = d->List_drukarki->Items();
            // The default queue is chosen first; a parent picks the one asked for with the keys.
            EXPECT_EQ(*d->List_drukarki->Selected(), "portrait");
            if (std::string(queue) == "landscape") f.h.Press(SDLK_UP);
            EXPECT_EQ(*d->List_drukarki->Selected(), queue);
            f.h.ClickOn(d->Btn_drukuj);
        });
        EXPECT_TRUE(ok);
        PrintMedia media = QueueMedia(queue);
        EXPECT_EQ(media.dpi, std::string(queue) == "portrait" ? 600 : 300);
        EXPECT_NEAR(media.widthMm, std::string(queue) == "portrait" ? 215.9 : 210, 0.5);
        EXPECT_NEAR(media.heightMm, std::string(queue) == "portrait" ? 279.4 : 297, 0.5);
        EXPECT_EQ(listed, (std::vector<std::string>{"landscape", "portrait"}));
        EXPECT_TRUE(f.problems.empty()) << f.problems.front();
        auto jobs = cups.FinishedJobs();
        ASSERT_FALSE(jobs.empty()) << cups.Log();
        EXPECT_EQ(jobs.back().first, "numi");
        EXPECT_EQ(jobs.back().second, IPP_JSTATE_COMPLETED) << cups.Log();
        fs::path out = cups.Output(queue);
        ASSERT_TRUE(fs::exists(out)) << cups.Log();
        std::string info = RunAndRead("pdfinfo '" + out.string() + "'");
        EXPECT_EQ(Field(info, "Pages"), "1") << info;
        EXPECT_EQ(Field(info, "Title"), "numi") << info;
        // The paper the queue holds, whichever way the service's filter describes the page.
        auto [w, h] = PageSize(info);
        std::pair<double, double> paper = std::string(queue) == "portrait" ? std::pair{612.0, 792.0} : std::pair{595.0, 842.0};
        EXPECT_NEAR(std::min(w, h), paper.first, 1) << info;
        EXPECT_NEAR(std::max(w, h), paper.second, 1) << info;
        // Landscape: the sheet's long side lies along the paper's long side and nearly fills it;
        // its boxes are drawn in their colours.
        auto page = Rasterise(out, 30, cups.Dir());
        ASSERT_TRUE(page);
        int left = page->W(), right = -1, top = page->H(), bottom = -1, coloured = 0;
        for (int y = 0; y < page->H(); ++y)
            for (int x = 0; x < page->W(); ++x) {
                uint32_t c = page->At(x, y);
                int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
                if (page->Ink(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                coloured += std::max({r, g, b}) - std::min({r, g, b}) > 80;
            }
        ASSERT_GE(right, left);
        const int inkW = right - left + 1, inkH = bottom - top + 1;
        const bool paperTall = page->H() > page->W();
        EXPECT_EQ(inkH > inkW, paperTall) << inkW << " x " << inkH << " on " << page->W() << " x " << page->H();
        EXPECT_GT(std::max(inkW, inkH), 0.85 * std::max(page->W(), page->H()));
        EXPECT_NEAR(double(std::max(inkW, inkH)) / std::min(inkW, inkH), 4691.0 / 3589, 0.12);
        EXPECT_GT(coloured, page->W() * page->H() / 20);
        fs::remove(out);
    }
    EXPECT_EQ(cups.FinishedJobs().size(), 2u);
}

// The report screen prints the shown child's page through the same dialog and service, laid out
// upright on the queue's own paper.
TEST(PrintTest, TheReportPrintsTheShownChildsPageOnTheQueuesPaper) {
    PrivateCups cups({{"letter", true, true, "", "Letter", 300}});
    NEED_CUPS(cups);
    test::HeadlessApp h;
    test::ResetState();
    auto store = std::make_unique<ProgressStore>(":memory:");
    store->RenameChild(store->CurrentChild(), "Ola");
    store->BeginRun({"Form_mnozenie_dzielenie", "", 1});
    store->RecordAnswer("6 \u00B7 7 =", "42", true, 2000);
    store->EndRun(true, 1, 0);
    Services().Progress = std::move(store);
    TForm_raport form({"Form_mnozenie_dzielenie"});
    std::vector<std::string> problems;
    form.TellProblem = [&problems](const std::string& text) { problems.push_back(text); };
    form.FindFolders = [] { return SaveFolders{}; };
    bool dialogShown = false;
    std::string heading;
    int64_t t = h.clock().NowMs();
    h.At(t + 100, [&] { h.Press(SDLK_p); });
    h.At(t + 200, [&] {
        dialogShown = h.app().TopForm() == form.PrintDialog;
        heading = form.PrintDialog->Label_tytul->Caption();
        if (dialogShown) h.ClickOn(form.PrintDialog->Btn_drukuj);
    });
    h.KeyAt(t + 400, SDLK_ESCAPE);
    form.ShowModal();
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(heading, ReportText("title", {"Ola"}));
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto jobs = cups.FinishedJobs();
    ASSERT_EQ(jobs.size(), 1u) << cups.Log();
    EXPECT_EQ(jobs.back().second, IPP_JSTATE_COMPLETED) << cups.Log();
    fs::path out = cups.Output("letter");
    ASSERT_TRUE(fs::exists(out)) << cups.Log();
    std::string info = RunAndRead("pdfinfo '" + out.string() + "'");
    EXPECT_EQ(Field(info, "Pages"), "1") << info;
    auto [w, hgt] = PageSize(info);
    EXPECT_NEAR(w, 612, 1) << info;
    EXPECT_NEAR(hgt, 792, 1) << info;
    EXPECT_NE(RunAndRead("pdftotext '" + out.string() + "' -").find("Ola"), std::string::npos);
}

TEST(PrintTest, CancelPrintsNothingAndLeavesTheScreenOpen) {
    PrivateCups cups({{"sheet", true, true, ""}});
    NEED_CUPS(cups);
    for (bool byKey : {false, true}) {
        PrintScreenFixture f;
        EXPECT_TRUE(f.PrintThrough([&](TPrintDialog* d) {
            if (byKey) f.h.Press(SDLK_ESCAPE);
            else f.h.ClickOn(d->Btn_anuluj);
        })) << byKey;
        EXPECT_TRUE(f.problems.empty());
    }
    EXPECT_TRUE(cups.Jobs().empty());
    EXPECT_FALSE(fs::exists(cups.Output("sheet")));
}

TEST(PrintTest, CopiesGoToTheJob) {
    PrivateCups cups({{"sheet", true, true, ""}});
    NEED_CUPS(cups);
    PrintScreenFixture f;
    int copies = 0;
    f.PrintThrough([&](TPrintDialog* d) {
        f.h.Press(SDLK_PLUS);
        f.h.ClickOn(d->Suwak_kopie, test::HeadlessApp::Part::Upper);
        f.h.Press(SDLK_MINUS);
        f.h.Press(SDLK_PLUS);
        copies = d->Copies();
        f.h.Press(SDLK_RETURN);
    });
    EXPECT_EQ(copies, 3);
    auto jobs = cups.FinishedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    http_t* http = httpConnect2(cupsServer(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    ASSERT_TRUE(http);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "copies");
    ipp_t* response = cupsDoRequest(http, request, "/");
    ipp_attribute_t* attr = response ? ippFindAttribute(response, "copies", IPP_TAG_INTEGER) : nullptr;
    ASSERT_TRUE(attr);
    EXPECT_EQ(ippGetInteger(attr, 0), 3);
    ippDelete(response);
    httpClose(http);
}

// Each problem is told in words a parent understands, and the screen stays.
TEST(PrintTest, NoServiceNoQueueAndARefusingQueueAreTold) {
    struct Case {
        const char* what;
        std::vector<PrivateCups::Queue> queues;  // none started when empty and noService
        bool noService;
        const char* message;
    } cases[] = {
        {"no service", {}, true, "error10"},
        {"no queue", {}, false, "error11"},
        // A queue that rejects jobs or is paused is told once it is chosen, before the job is
        // sent, each with what the parent must change.
        {"queue takes no jobs", {{"sheet", true, false, ""}}, false, "error16"},
        {"queue stopped", {{"sheet", true, true, "", "A4", 300, {0, 0, 0, 0}, true}}, false, "error15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<PrivateCups> cups;
        test::TempDir nowhere;
        if (c.noService) {
            cupsSetServer((nowhere.path() / "no-such.sock").c_str());
        } else {
            cups = std::make_unique<PrivateCups>(c.queues);
            NEED_CUPS(*cups);
        }
        PrintScreenFixture f;
        bool dialog = false;
        int64_t t = f.h.clock().NowMs();
        f.h.At(t + 100, [&] { f.h.ClickOn(f.form->btnDrukuj); });
        // A paused queue is still offered: it may be the one the parent resumes.
        f.h.At(t + 200, [&] {
            dialog = f.h.app().TopForm() == f.form->PrintDialog;
            if (dialog) f.h.ClickOn(f.form->PrintDialog->Btn_drukuj);
        });
        f.h.KeyAt(t + 400, SDLK_ESCAPE);
        f.form->ShowModal();
        EXPECT_EQ(dialog, !c.queues.empty());
        ASSERT_EQ(f.problems.size(), 1u);
        std::string expected = Message(c.message, {"sheet", ""});
        EXPECT_EQ(f.problems[0].substr(0, 40), expected.substr(0, 40));
        if (cups) {
            EXPECT_TRUE(cups->Jobs().empty()) << "a job was sent to a queue that cannot print it";
            EXPECT_FALSE(fs::exists(cups->Output("sheet")));
        }
        EXPECT_EQ(f.form->Label_zapisano->Caption(), "");
        cupsSetServer(nullptr);
    }
}

// The dialog is headed with what the print button prints now, and the line under the sheet tells
// only what the last print did: a cancelled or failed print leaves no earlier job's number there.
TEST(PrintTest, TheDialogNamesWhatIsPrintedAndTheLineTellsOnlyTheLastPrint) {
    PrivateCups cups({{"sheet", true, true, ""}, {"stopped", false, true, "", "A4", 300, {0, 0, 0, 0}, true}});
    NEED_CUPS(cups);
    PrintScreenFixture f(WorksheetKinds());
    using InDialog = std::function<void(TPrintDialog*)>;
    const InDialog confirm = [&](TPrintDialog* d) { f.h.ClickOn(d->Btn_drukuj); };
    const InDialog cancel = [&](TPrintDialog* d) { f.h.ClickOn(d->Btn_anuluj); };
    const InDialog paused = [&](TPrintDialog* d) {
        f.h.Press(SDLK_DOWN);
        f.h.ClickOn(d->Btn_drukuj);
    };
    // One press of the print button, the dialog answered; its heading and the line after it.
    struct Print {
        std::string heading, line;
    };
    auto print = [&](const InDialog& inDialog) {
        Print p;
        f.h.At(f.h.clock().NowMs() + 100, [&] {
            if (f.h.app().TopForm() != f.form->PrintDialog) return;
            p.heading = f.form->PrintDialog->Label_tytul->Caption();
            inDialog(f.form->PrintDialog);
        });
        f.h.ClickOn(f.form->btnDrukuj);
        p.line = f.form->Label_zapisano->Caption();
        return p;
    };
    std::vector<Print> tables;
    Print worksheet;
    std::string worksheetTitle;
    f.h.At(f.h.clock().NowMs() + 100, [&] {
        for (const InDialog* step : {&confirm, &cancel, &confirm, &paused}) tables.push_back(print(*step));
        f.h.ClickOn(f.form->Btn_karty);
        worksheet = print(cancel);
        worksheetTitle = f.form->Pages()->Texts().title;
        f.form->Close();
    });
    f.form->ShowModal();

    ASSERT_EQ(tables.size(), 4u);
    for (const Print& p : tables) EXPECT_EQ(p.heading, Message("print1"));
    std::vector<int> jobs = cups.JobIds();
    std::sort(jobs.begin(), jobs.end());
    ASSERT_EQ(jobs.size(), 2u) << cups.Log();
    EXPECT_EQ(tables[0].line, Message("print7", {"sheet", std::to_string(jobs[0])}));
    EXPECT_EQ(tables[1].line, "") << "after a cancelled print";
    EXPECT_EQ(tables[2].line, Message("print7", {"sheet", std::to_string(jobs[1])}));
    EXPECT_EQ(tables[3].line, "") << "after a failed print";
    ASSERT_EQ(f.problems.size(), 1u);
    EXPECT_EQ(f.problems[0].substr(0, 30), Message("error15", {"stopped", ""}).substr(0, 30));
    EXPECT_FALSE(worksheetTitle.empty());
    EXPECT_EQ(worksheet.heading, worksheetTitle);
    EXPECT_NE(worksheet.heading.find(Message("ws1")), std::string::npos) << worksheet.heading;
}

// A worksheet made on the screen goes to the printer laid out on the queue's own paper, portrait,
// every page of it; saved, it lands whole in the folder the parent picked, on A4; a folder that
// cannot take it is told and holds nothing.
TEST(PrintTest, WorksheetIsPrintedOnTheQueuesPaperAndSavedInTheChosenFolder) {
    PrivateCups cups({{"letter", true, true, "", "Letter", 300}});
    NEED_CUPS(cups);
    PrintScreenFixture f(WorksheetKinds());
    test::TempDir home;
    fs::create_directory(home.path() / "Dokumenty");
    test::WriteFile(home.path() / "not-a-folder", "");
    fs::path documents = home.path() / "Dokumenty", desktop = home.path() / "not-a-folder";
    f.form->FindFolders = [&] { return SaveFolders{home.path(), documents, desktop}; };
    f.form->NewSeed = [] { return 4711u; };
    std::string savedNote;
    bool desktopOffered = true;
    int pages = 0;
    int64_t t = f.h.clock().NowMs();
    f.h.At(t + 100, [&] {
        f.h.ClickOn(f.form->Btn_karty);
        f.h.ClickOn(f.form->Btn_rodzaj[0]);  // adding, up to the launcher's 10
        for (int i = 0; i < 10; ++i) f.h.ClickOn(f.form->Suwak_zakres, test::HeadlessApp::Part::Upper);
        f.h.ClickOn(f.form->Check_klucz);
        f.h.ClickOn(f.form->Suwak_pytania, test::HeadlessApp::Part::Upper);
        desktopOffered = f.form->Btn_pulpit->Enabled();
        f.h.ClickOn(f.form->Btn_dokumenty);
        savedNote = f.form->Label_zapisano->Caption();
        pages = f.form->Pages()->Count();
        f.h.ClickOn(f.form->Btn_pulpit);  // a file stands where the folder should be
        f.h.ClickOn(f.form->btnDrukuj);
    });
    f.h.At(t + 200, [&] {
        if (f.h.app().TopForm() == f.form->PrintDialog) f.h.ClickOn(f.form->PrintDialog->Btn_drukuj);
    });
    f.h.KeyAt(t + 400, SDLK_ESCAPE);
    f.form->ShowModal();

    EXPECT_EQ(WorksheetCode(f.form->Spec()), "adding-20-25-4711");
    EXPECT_TRUE(f.form->Spec().key);
    EXPECT_EQ(pages, 2);
    const fs::path saved = documents / "numi-adding-20-25-4711-key.pdf";
    EXPECT_NE(savedNote.find(saved.string()), std::string::npos) << savedNote;
    std::string info = RunAndRead("pdfinfo '" + saved.string() + "'");
    EXPECT_EQ(Field(info, "Pages"), "2") << info;
    auto [w, h] = PageSize(info);
    EXPECT_NEAR(w, 595.3, 1);
    EXPECT_NEAR(h, 841.9, 1);
    // The desktop is offered (the desktop folder's place is taken), but saving there is refused
    // with the parent's words, and nothing is left beside the file that stands there.
    EXPECT_TRUE(desktopOffered);
    ASSERT_EQ(f.problems.size(), 1u);
    EXPECT_NE(f.problems[0].find(Message("sheet15")), std::string::npos) << f.problems[0];
    std::vector<std::string> inHome;
    for (const auto& e : fs::directory_iterator(home.path())) inHome.push_back(e.path().filename().string());
    std::sort(inHome.begin(), inHome.end());
    EXPECT_EQ(inHome, (std::vector<std::string>{"Dokumenty", "not-a-folder"}));

    auto jobs = cups.FinishedJobs();
    ASSERT_EQ(jobs.size(), 1u) << cups.Log();
    EXPECT_EQ(jobs[0].second, IPP_JSTATE_COMPLETED) << cups.Log();
    std::string printed = RunAndRead("pdfinfo '" + cups.Output("letter").string() + "'");
    EXPECT_EQ(Field(printed, "Pages"), "2") << printed;
    auto [pw, ph] = PageSize(printed);
    EXPECT_NEAR(pw, 612, 1) << printed;
    EXPECT_NEAR(ph, 792, 1) << printed;
    // Every question and the key on the printed pages.
    std::string text = RunAndRead("pdftotext -layout '" + cups.Output("letter").string() + "' -");
    EXPECT_NE(text.find("25."), std::string::npos) << text;
    EXPECT_NE(text.find("adding-20-25-4711"), std::string::npos) << text;
}

// The sheet fills the landscape page but for 20 device pixels at the left and the top, at the
// queue's resolution, whatever the paper.
TEST(PrintTest, SheetIsStretchedFromTheMarginToTheFarCorner) {
    test::ResetState();
    Metafile sheet = Metafile::Parse(*ReadFileBytes(Services().ResourcePath("tabliczka.numi"), FileKind::Picture));
    const MetafileFrame& frame = sheet.Frame();
    test::TempDir dir;
    struct Case {
        double widthMm, heightMm;
        int dpi;
    } cases[] = {{210, 297, 100}, {215.9, 279.4, 150}, {148, 210, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        fs::path pdf = dir.path() / "sheet.pdf";
        ASSERT_TRUE(RenderSheetPdf(sheet, {PrintStatus::Ok, c.widthMm, c.heightMm, c.dpi}, pdf));
        auto page = Rasterise(pdf, c.dpi, dir.path());
        ASSERT_TRUE(page);
        const double pageW = c.heightMm / 25.4 * c.dpi, pageH = c.widthMm / 25.4 * c.dpi;
        EXPECT_NEAR(page->W(), pageW, 1.5);
        EXPECT_NEAR(page->H(), pageH, 1.5);
        // Where the sheet's frame lands on the page, and so where its leftmost, topmost,
        // rightmost and lowest ink must be.
        auto px = [&](double unit) { return 20 + unit / frame.Width() * (pageW - 20); };
        auto py = [&](double unit) { return 20 + unit / frame.Height() * (pageH - 20); };
        int left = page->W(), right = -1, top = page->H(), bottom = -1;
        for (int y = 0; y < page->H(); ++y)
            for (int x = 0; x < page->W(); ++x)
                if (page->Ink(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                                     bottom = std::max(bottom, y);
        // The outer table boxes lie 53 units in from every side of the frame (their lines are
        // 18 units wide, half of it outside).
        EXPECT_NEAR(left, px(53 - 9), 2);
        EXPECT_NEAR(top, py(53 - 9), 2);
        EXPECT_NEAR(right, px(frame.Width() - 53 + 9), 2);
        EXPECT_NEAR(bottom, py(frame.Height() - 53 + 9), 2);
    }
}

// On a printer that cannot print to the edge the sheet stays inside what it prints, whichever
// way the service turns the page onto the paper; the parent sees the job's number on the screen.
TEST(PrintTest, SheetKeepsInsideThePrintableAreaAndTheJobIsConfirmed) {
    // Half an inch at the top and the bottom, a quarter at the sides (A4 upright, in points).
    PrivateCups cups({{"margins", true, true, "", "A4", 300, {18, 36, 18, 36}}});
    NEED_CUPS(cups);
    PrintMedia media = QueueMedia("margins");
    EXPECT_NEAR(media.leftMm, 6.35, 0.2);
    EXPECT_NEAR(media.rightMm, 6.35, 0.2);
    EXPECT_NEAR(media.topMm, 12.7, 0.2);
    EXPECT_NEAR(media.bottomMm, 12.7, 0.2);
    PrintScreenFixture f;
    EXPECT_TRUE(f.PrintThrough([&](TPrintDialog* d) { f.h.ClickOn(d->Btn_drukuj); }));
    const std::string confirmation = f.form->Label_zapisano->Caption();
    EXPECT_TRUE(f.form->Label_zapisano->Visible());
    EXPECT_TRUE(f.problems.empty()) << f.problems.front();
    auto jobs = cups.FinishedJobs();
    ASSERT_EQ(jobs.size(), 1u) << cups.Log();
    ASSERT_EQ(cups.JobIds().size(), 1u);
    EXPECT_EQ(confirmation, Message("print7", {"margins", std::to_string(cups.JobIds()[0])}));

    auto page = Rasterise(cups.Output("margins"), 50, cups.Dir());
    ASSERT_TRUE(page);
    int left = page->W(), right = -1, top = page->H(), bottom = -1;
    for (int y = 0; y < page->H(); ++y)
        for (int x = 0; x < page->W(); ++x)
            if (page->Ink(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_GE(right, left);
    // Upright or across, no ink within the printer's margins: half an inch at the paper's short
    // edges (25 pixels at 50 dpi), a quarter of an inch at its long ones.
    const bool tall = page->H() > page->W();
    const double shortEdges = 0.5 * 50, longEdges = 0.25 * 50;
    const double leftRight = tall ? longEdges : shortEdges, topBottom = tall ? shortEdges : longEdges;
    EXPECT_GE(left, leftRight - 1);
    EXPECT_LE(right, page->W() - leftRight + 1);
    EXPECT_GE(top, topBottom - 1);
    EXPECT_LE(bottom, page->H() - topBottom + 1);
}

// The sheet's place on the landscape page: from the 20-pixel margin to the far corner on paper
// printed to the edge, inside the wider margin each side could meet otherwise.
TEST(PrintTest, SheetRectangleKeepsToThePrintableArea) {
    const struct {
        const char* what;
        PrintMedia media;
        Rect want;
    } cases[] = {
        {"A4 to the edge at 300 dpi", {PrintStatus::Ok, 210, 297, 300}, {20, 20, 3487, 2460}},
        {"A4 with margins at 300 dpi", {PrintStatus::Ok, 210, 297, 300, 6.35, 6.35, 12.7, 12.7}, {150, 75, 3207, 2330}},
        {"margins under 20 pixels keep the 20", {PrintStatus::Ok, 210, 297, 100, 1, 1, 1, 1}, {20, 20, 1145, 802}},
        {"uneven margins: each side keeps the wider", {PrintStatus::Ok, 215.9, 279.4, 100, 3, 10, 5, 20}, {79, 40, 942, 770}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rect r = SheetRectangle(c.media);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.w, c.want.w);
        EXPECT_EQ(r.h, c.want.h);
    }
}

// How much ink a label puts down at the given scale (the darkness of its light text summed).
double InkOf(Label* label, double scale) {
    const int w = int(label->Width() * scale), h = int(label->Height() * scale);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    label->Paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    double ink = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink += (reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x] >> 8 &
                    0xFF) / 255.0;
    cairo_surface_destroy(s);
    return ink;
}

// The dialog's bold heading is drawn bold: its letters fill the bold face's wider spacing
// instead of standing thin and apart in it.
TEST(PrintTest, DialogHeadingIsDrawnBold) {
    test::HeadlessApp h;
    test::ResetState();
    TPrintDialog dialog;
    dialog.Prepare({PrintStatus::Ok, {{"sheet", true}}}, Message("print1"));
    dialog.FormShow();
    Label* heading = dialog.Label_tytul;
    ASSERT_TRUE(heading->GetFont().bold);
    Label* regular = dialog.Add<Label>("regular", Rect{0, 0, heading->Width(), heading->Height()});
    Font font = heading->GetFont();
    font.bold = false;
    regular->SetFont(font);
    regular->SetAlignment(Align::Center);
    regular->SetTransparent(true);
    regular->SetCaption(heading->Caption());
    for (double scale : {1.0, 1.8}) {
        SCOPED_TRACE(scale);
        EXPECT_GT(InkOf(heading, scale), 1.3 * InkOf(regular, scale));
    }
}

// The number of copies sits in the middle of its box, at the design size and on a full HD screen.
TEST(PrintTest, CopiesNumberSitsInTheMiddleOfItsBox) {
    test::HeadlessApp h;
    test::ResetState();
    TPrintDialog dialog;
    dialog.Prepare({PrintStatus::Ok, {{"sheet", true}}}, Message("print1"));
    Label* box = dialog.Label_liczba_kopii;
    for (double scale : {1.0, 1.8}) {
        SCOPED_TRACE(scale);
        const int w = int(box->Width() * scale), hgt = int(box->Height() * scale);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, hgt);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, scale, scale);
        box->Paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        int top = hgt, bottom = -1, left = w, right = -1;
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x)
                if ((reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x] &
                     0xFFFFFF) != 0xFFFFFF)
                    top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
        cairo_surface_destroy(s);
        ASSERT_GE(bottom, top) << "no number drawn";
        EXPECT_NEAR((top + bottom) / 2.0, (hgt - 1) / 2.0, 1.5 * scale);
        EXPECT_NEAR((left + right) / 2.0, (w - 1) / 2.0, 1.5 * scale);
    }
}

}  // namespace
}  // namespace numi
