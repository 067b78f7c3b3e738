#pragma once
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "classroom/class_joining.h"
#include "classroom/pg_connection.h"
#include "progress/database.h"
#include "services/class_uplink.h"

namespace numi {

// Longest a text may be on the server (its columns check it). Longer ones are clipped in what is
// sent; the local store keeps them whole.
constexpr size_t kServerTextChars = 2000;
constexpr size_t kServerNameChars = 200;
// The first `chars` characters of UTF-8 text, never a character cut in two.
std::string ClipUtf8(const std::string& text, size_t chars);


// The class child a machine's child is, by name: the teacher's spelling of the same name (case
// and surrounding spaces aside), else the machine's own.
std::string ClassChildName(const std::string& local, const std::vector<std::string>& classChildren);

// Sends a progress file's unsent answers (and its runs and their ends) to the class server, one
// batch at a time, with no thread of its own: the thread below, the tests and the load tool drive
// it. A batch is one server transaction; the answers are marked sent locally only after it
// commits, so a crash between the two sends them again, and the server's ON CONFLICT DO NOTHING
// on their UUIDs counts them once.
class AnswerSender {
public:
    // With a join code, the machine joins its class the first time it connects (and is told so
    // when the code is refused).
    AnswerSender(const std::string& progressPath, const std::string& conninfo, size_t batch = 500,
                 std::string joinCode = "");
    ~AnswerSender();

    // Joins the class with the teacher's code (the login says which class). False for a wrong code.
    bool Join(const std::string& code);
    // The class's children by the teacher's list.
    std::vector<std::string> ClassChildren();
    // Sends one batch; how many answers it marked sent (0: nothing waited). Throws ServerError
    // (the connection is then dropped, to be made again) or DatabaseError.
    size_t SendBatch();
    // Answers not on the server yet.
    int64_t Unsent();

private:
    void Connect();
    Database local_;
    std::string conninfo_;
    size_t batch_;
    std::string machine_;
    std::string joinCode_;
    std::unique_ptr<ServerConnection> server_;
    std::string classId_;
    std::vector<std::string> children_;
};

// How the thread waits: after a failure it waits twice as long as after the one before, from
// firstRetryMs to at most maxRetryMs (a little at random around it, so that thirty machines that
// lost the server together do not all come back in the same moment); with nothing to send it
// looks again every idleMs, or settleMs after it is woken.
struct SyncTiming {
    int idleMs = 2000;
    int firstRetryMs = 500;
    int maxRetryMs = 30000;
    // How long after a wake the thread waits before it sends.
    int settleMs = 0;
};
int RetryDelayMs(const SyncTiming& timing, int failures, double jitter);

struct SyncStatus {
    int64_t unsent = -1;      // -1 until the thread has first looked
    int failures = 0;         // in a row, 0 once a batch went
    std::string problem;      // the last failure's words, empty once a batch went
};

// The background thread that sends: started when the settings name a class server, stopped (and
// joined) when it goes. Play never waits for it: answers are in the local store before it sees
// them, and the server's connect and statement time-outs bound each of its calls.
class ClassSync : public ClassUplink {
public:
    ClassSync(std::string progressPath, std::string conninfo, SyncTiming timing = {}, std::string joinCode = "");
    ~ClassSync() override;
    ClassSync(const ClassSync&) = delete;
    ClassSync& operator=(const ClassSync&) = delete;

    // A new answer is waiting: send soon instead of at the next idle look.
    void Wake();
    void AnswerKept() override { Wake(); }
    UplinkState State() const override {
        SyncStatus s = Status();
        return {s.unsent >= 0 || !s.problem.empty(), std::max<int64_t>(s.unsent, 0), s.problem};
    }
    SyncStatus Status() const;
    int64_t Waiting() const override { return std::max<int64_t>(Status().unsent, 0); }

private:
    void Loop();
    std::string progressPath_, conninfo_, joinCode_;
    SyncTiming timing_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool woken_ = false;
    SyncStatus status_;
    std::thread thread_;
};

}  // namespace numi
