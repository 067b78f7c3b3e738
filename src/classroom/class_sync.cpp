/*
 * Copies answers and ended runs from the local progress database to the class server, from a
 * thread of its own. Loop keeps one AnswerSender and calls SendBatch, which reads the unsent rows,
 * inserts them in one server transaction and marks them sent locally after that has committed. If
 * the marking is lost the rows go again, and the inserts skip what the server already has. The
 * thread and its callers share only the two flags and the status, under one mutex.
 */
#include "classroom/class_sync.h"

#include "classroom/class_joining.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>

#include "classroom/server_schema.h"

namespace numi {

// Cuts between characters, never inside one. For "żaba" and 2 the third starting byte is found at
// offset 3, so "ża" comes back as three bytes; a text that is short enough is returned whole.
std::string ClipUtf8(const std::string& text, size_t chars) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A byte that starts a character (not a continuation byte 10xxxxxx).
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == chars) return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

namespace {

// Trims spaces and tabs and lowers only the letters A to Z, so " Ola " gives "ola", while Ż and ż
// stay different. A name of blanks alone gives an empty string.
std::string Folded(const std::string& name) {
    size_t first = name.find_first_not_of(" \t");
    size_t last = name.find_last_not_of(" \t");
    std::string s = first == std::string::npos ? "" : name.substr(first, last - first + 1);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

// Returns the class's own spelling of the name, so a local "ola" is filed under the list's "Ola".
// The first match wins, and a name that is not listed goes as it is.
std::string ClassChildName(const std::string& local, const std::vector<std::string>& classChildren) {
    std::string folded = Folded(local);
    for (const std::string& name : classChildren)
        if (Folded(name) == folded) return name;
    return local;
}

AnswerSender::AnswerSender(const std::string& progressPath, const std::string& conninfo, size_t batch,
                           std::string joinCode)
    : local_(progressPath, Database::Mode::ReadWrite), conninfo_(conninfo), batch_(batch), joinCode_(std::move(joinCode)) {
    // numi's own writes come first: the sender waits its turn and marks the sent ones after.
    sqlite3_busy_timeout(local_.Handle(), 5000);
    machine_ = local_.QueryText("SELECT id FROM machine");
}

AnswerSender::~AnswerSender() = default;

// Does nothing while the present connection is good. Otherwise the new one is kept in a local
// variable through the checks and the preparing, and reaches server_ only at the end, so a failure
// on the way leaves no half-ready connection behind.
void AnswerSender::Connect() {
    if (server_ && server_->Ok()) return;
    server_.reset();
    auto server = std::make_unique<ServerConnection>(conninfo_);
    CheckServerNotNewer(*server);
    if (ServerSchemaVersion(*server) == 0)
        throw ServerError("", "the class server has no numi schema yet: run numi --class-server-setup on it first");
    ServerRows cls = server->Exec("SELECT numi.current_class()");
    if (cls.IsNull(0, 0)) throw ServerError("", "the login of the connection is not a class's machine role");
    classId_ = cls.Text(0, 0);
    // The code is offered only when one was given and the server says that this machine has not
    // joined yet.
    if (!joinCode_.empty() && server->Exec("SELECT numi.machine_joined($1)", {machine_}).Text(0, 0) != "t" &&
        server->Exec("SELECT numi.join_class($1, $2)", {joinCode_, machine_}).Text(0, 0) != "t")
        throw ServerError("", "the class did not take the join code: ask the teacher for the class's code");
    // The list is read once per connection, so a change the teacher makes is seen after the next
    // reconnection.
    children_.clear();
    ServerRows kids = server->Exec("SELECT name FROM numi.class_children ORDER BY name");
    for (int i = 0; i < kids.Count(); ++i) children_.push_back(kids.Text(i, 0));
    // Prepared statements belong to one connection and are made anew with it. SendBatch passes its
    // values by position, so a changed column order here must be changed there too.
    server->Prepare("run", "INSERT INTO numi.runs(id, class_id, machine, child, exercise, options, started) "
                           "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT DO NOTHING");
    server->Prepare("answer", "INSERT INTO numi.answers(id, class_id, run, question, answer, correct, ms, at) "
                              "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT DO NOTHING");
    server->Prepare("end", "INSERT INTO numi.run_ends(run, class_id, ended, score, mistakes, completed) "
                           "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING");
    server_ = std::move(server);
}

// A refused code gives false, while a failure to connect throws.
bool AnswerSender::Join(const std::string& code) {
    Connect();
    ServerRows joined = server_->Exec("SELECT numi.join_class($1, $2)", {code, machine_});
    return joined.Text(0, 0) == "t";
}

std::vector<std::string> AnswerSender::ClassChildren() {
    Connect();
    return children_;
}

// Asks the local database alone, so it works without a server.
int64_t AnswerSender::Unsent() { return local_.QueryInt("SELECT count(*) FROM answers WHERE sent = 0").value_or(0); }

namespace {

// A deferred read transaction: one moment's rows, without taking the write lock that play needs.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Database& db) : db_(db) { db_.Execute("BEGIN"); }
    ~ReadSnapshot() {
        // An exception that left this destructor would end the program; a transaction that only
        // read has nothing to lose if its COMMIT fails.
        try {
            db_.Execute("COMMIT");
        } catch (const DatabaseError&) {
        }
    }

private:
    Database& db_;
};

struct RunRow {
    std::string uuid, child, exercise, options, started;
};

const char* const kUnsentAnswers =
    "SELECT a.id, a.uuid, a.question, a.answer, a.right, a.ms, a.at, a.run FROM answers a "
    "WHERE a.sent = 0 ORDER BY a.id LIMIT ?1";
const char* const kRunOf =
    "SELECT r.uuid, c.name, r.exercise, r.options, r.started FROM runs r JOIN children c ON c.id = r.child WHERE r.id = ?1";
// A run still in progress has no end to send and is passed over until it has one.
const char* const kEndedRuns =
    "SELECT id, uuid, ended, coalesce(score, 0), coalesce(mistakes, 0), completed FROM runs "
    "WHERE end_sent = 0 AND ended IS NOT NULL ORDER BY id LIMIT ?1";

}  // namespace

// Works in three stages: read locally, send, mark locally. The read transaction is closed before
// the network is touched, so a slow server does not hold the local database. The result counts
// answers only, so 0 can also mean that just ends of runs were sent.
size_t AnswerSender::SendBatch() {
    struct Answer {
        int64_t id;
        std::vector<ServerValue> values;
        int64_t run;
    };
    struct End {
        int64_t id;
        std::vector<ServerValue> values;
    };
    std::vector<Answer> answers;
    std::vector<End> ends;
    // Keyed by the local run id, so a run shared by many answers is sent once per batch.
    std::map<int64_t, RunRow> runs;
    {
        // Declared before the statements, which are therefore destroyed first and are finished
        // when it commits.
        ReadSnapshot read(local_);
        Statement unsent(local_, kUnsentAnswers);
        unsent.Bind(1, static_cast<int64_t>(batch_));
        while (unsent.Step()) {
            answers.push_back({unsent.Int(0),
                               {unsent.Text(1), classId_, std::string(), ClipUtf8(unsent.Text(2), kServerTextChars),
                                ClipUtf8(unsent.Text(3), kServerTextChars), std::string(unsent.Int(4) ? "t" : "f"),
                                std::to_string(unsent.Int(5)), std::to_string(unsent.Int(6))},
                               unsent.Int(7)});
            // Only makes an empty entry for the run; the loop over runs below fills it in.
            runs[unsent.Int(7)];
        }
        Statement ended(local_, kEndedRuns);
        ended.Bind(1, static_cast<int64_t>(batch_));
        while (ended.Step()) {
            ends.push_back({ended.Int(0),
                            {ended.Text(1), classId_, std::to_string(ended.Int(2)), std::to_string(ended.Int(3)),
                             std::to_string(ended.Int(4)), std::string(ended.Int(5) ? "t" : "f")}});
            runs[ended.Int(0)];
        }
        Statement run(local_, kRunOf);
        for (auto& [id, row] : runs) {
            run.Bind(1, id);
            if (run.Step())
                row = {run.Text(0), run.Text(1), ClipUtf8(run.Text(2), kServerNameChars),
                       ClipUtf8(run.Text(3), kServerTextChars), std::to_string(run.Int(4))};
            run.Reset();
        }
    }
    // With nothing to send the server is not contacted at all.
    if (answers.empty() && ends.empty()) return 0;
    try {
        Connect();
        server_->Script("BEGIN");
        // Runs go first, because answers and ends name them by their uuid. A run goes along with
        // each batch that mentions it, whether or not the server has it already.
        for (auto& [id, row] : runs)
            server_->Run("run", {row.uuid, classId_, machine_,
                                 ClipUtf8(ClassChildName(row.child, children_), kServerNameChars), row.exercise,
                                 row.options, row.started});
        for (Answer& a : answers) {
            // These two places were filled before the connection existed, when the class id could
            // still be empty and the run's uuid had not been read.
            a.values[1] = classId_;
            a.values[2] = runs[a.run].uuid;
            server_->Run("answer", a.values);
        }
        for (End& e : ends) {
            e.values[1] = classId_;
            server_->Run("end", e.values);
        }
        server_->Script("COMMIT");
    } catch (const ServerError&) {
        // Whatever the failure, the next try starts from a fresh connection and a fresh look at
        // the schema and the class.
        server_.reset();
        // The marking below is not reached, so the rows stay unsent and are read again next time.
        throw;
    }
    Transaction mark(local_);
    // Marks exactly the ids that were sent; an answer written since the snapshot has to stay
    // unsent.
    Statement sent(local_, "UPDATE answers SET sent = 1 WHERE id = ?1");
    for (const Answer& a : answers) sent.Bind(1, a.id).Run();
    Statement endSent(local_, "UPDATE runs SET end_sent = 1 WHERE id = ?1");
    for (const End& e : ends) endSent.Bind(1, e.id).Run();
    mark.Commit();
    return answers.size();
}

// Doubles the first delay for each failure after the first, up to the maximum, and then spreads it
// between 80 and 120 percent. If the first delay were 1000 and the maximum 60000, a third failure
// would give 4000, spread from 3200 to 4800. The spread comes after the cap, so the result can
// pass the maximum by a fifth.
int RetryDelayMs(const SyncTiming& timing, int failures, double jitter) {
    double ms = timing.firstRetryMs;
    for (int i = 1; i < failures && ms < timing.maxRetryMs; ++i) ms *= 2;
    ms = std::min<double>(ms, timing.maxRetryMs);
    return static_cast<int>(ms * (0.8 + 0.4 * std::clamp(jitter, 0.0, 1.0)));
}

ClassSync::ClassSync(std::string progressPath, std::string conninfo, SyncTiming timing, std::string joinCode)
    : progressPath_(std::move(progressPath)), conninfo_(std::move(conninfo)), joinCode_(std::move(joinCode)), timing_(timing) {
    // Started in the body, when all the members the loop uses have been constructed.
    thread_ = std::thread([this] { Loop(); });
}

ClassSync::~ClassSync() {
    {
        // Setting the flag under the lock keeps the loop from missing it between its test and its
        // sleep. The join then waits for a batch that is under way.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// Cuts short the idle wait but not a wait after a failure, so a child who goes on answering does
// not hurry the retries.
void ClassSync::Wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

SyncStatus ClassSync::Status() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

void ClassSync::Loop() {
    std::mt19937 random{std::random_device{}()};
    std::unique_ptr<AnswerSender> sender;
    int failures = 0;
    std::string lastTold;
    for (;;) {
        int waitMs = timing_.idleMs;
        std::string problem;
        // Stays -1 when the count could not be read, and the status then keeps its former number.
        int64_t unsent = -1;
        try {
            // Made inside the try, so a progress file that cannot be opened is tried again like
            // any other failure.
            if (!sender) sender = std::make_unique<AnswerSender>(progressPath_, conninfo_, 500, joinCode_);
            size_t sent = sender->SendBatch();
            failures = 0;
            unsent = sender->Unsent();
            // A full batch: more are waiting, go on at once.
            if (sent > 0 && unsent > 0) waitMs = 0;
        } catch (const std::exception& e) {
            problem = e.what();
            ++failures;
            waitMs = RetryDelayMs(timing_, failures, std::uniform_real_distribution<double>(0, 1)(random));
            // A newer server will not become older while numi runs: look again only now and then.
            if (dynamic_cast<const NewerServerError*>(&e)) waitMs = timing_.maxRetryMs;
            try {
                if (sender) unsent = sender->Unsent();
            } catch (const std::exception&) {
            }
        }
        // The same problem is told once while it lasts; a success clears lastTold, so it is told
        // again if it returns.
        if (!problem.empty() && problem != lastTold) std::fprintf(stderr, "numi: class server: %s\n", problem.c_str());
        lastTold = problem;
        // Held until the end of the round, though each wait lets go of it while it sleeps. A wake
        // that came during the sending is still set here and ends the idle wait at once.
        std::unique_lock<std::mutex> lock(mutex_);
        status_.failures = failures;
        status_.problem = problem;
        if (unsent >= 0) status_.unsent = unsent;
        if (waitMs > 0)
            wake_.wait_for(lock, std::chrono::milliseconds(waitMs), [this, &failures] { return stop_ || (woken_ && failures == 0); });
        // Woken by an answer: the answers that follow it within a moment go in the same batch, and
        // the store is not shared with the child's next answer while it is being written.
        if (woken_ && !stop_ && timing_.settleMs > 0)
            wake_.wait_for(lock, std::chrono::milliseconds(timing_.settleMs), [this] { return stop_; });
        // Cleared after the settling time, because the next batch covers the wakes that came
        // during it.
        woken_ = false;
        if (stop_) return;
    }
}

}  // namespace numi
