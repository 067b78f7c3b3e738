#include "progress/progress_store.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace numi {

namespace {

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Version 1: children, their runs and the answers of each run.
const char* const kVersion1 = R"sql(
CREATE TABLE children(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    picture INTEGER NOT NULL DEFAULT 1,
    removed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE runs(
    id INTEGER PRIMARY KEY,
    child INTEGER NOT NULL REFERENCES children(id),
    exercise TEXT NOT NULL,
    options TEXT NOT NULL,
    started INTEGER NOT NULL,
    ended INTEGER,
    score INTEGER,
    mistakes INTEGER,
    completed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE answers(
    id INTEGER PRIMARY KEY,
    run INTEGER NOT NULL REFERENCES runs(id),
    question TEXT NOT NULL,
    answer TEXT NOT NULL,
    right INTEGER NOT NULL,
    ms INTEGER NOT NULL,
    at INTEGER NOT NULL);
INSERT INTO children(name) VALUES('');
)sql";

// Version 2: the facts each child is learning, so that missed questions can come back, and the
// indexes a child's history is read by.
const char* const kVersion2 = R"sql(
CREATE INDEX answers_by_run ON answers(run);
CREATE INDEX runs_by_child ON runs(child, exercise);
CREATE TABLE facts(
    child INTEGER NOT NULL,
    exercise TEXT NOT NULL,
    question TEXT NOT NULL,
    box INTEGER NOT NULL,
    missed INTEGER NOT NULL,  -- the answer that last missed it: later answers have larger ids
    PRIMARY KEY(child, exercise, question)) WITHOUT ROWID;
CREATE INDEX facts_by_missed ON facts(child, exercise, missed);
)sql";

// Version 3: a run's answers read from the index alone (the parent's report reads a child's whole
// history, every answer of it); it replaces the index by run, whose place it takes.
const char* const kVersion3 = R"sql(
CREATE INDEX answers_of_runs ON answers(run, question, right, ms, at);
DROP INDEX answers_by_run;
)sql";

// Version 4: every run and answer carries an id made on this machine, and each answer a mark of
// whether the class server has it, so that a class's server can take a batch twice and count it
// once; the machine has an id of its own. The ids of older rows are filled in by the migration.
const char* const kVersion4 = R"sql(
ALTER TABLE runs ADD COLUMN uuid TEXT;
ALTER TABLE runs ADD COLUMN end_sent INTEGER NOT NULL DEFAULT 0;
ALTER TABLE answers ADD COLUMN uuid TEXT;
ALTER TABLE answers ADD COLUMN sent INTEGER NOT NULL DEFAULT 0;
CREATE INDEX answers_unsent ON answers(id) WHERE sent = 0;
CREATE INDEX runs_end_unsent ON runs(id) WHERE end_sent = 0 AND ended IS NOT NULL;
CREATE TABLE machine(id TEXT NOT NULL);
)sql";

const char* const kReadFact = "SELECT box FROM facts WHERE child = ?1 AND exercise = ?2 AND question = ?3";
const char* const kPutFact =
    "INSERT INTO facts(child, exercise, question, box, missed) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(child, exercise, question) DO UPDATE SET box = excluded.box, "
    "missed = CASE WHEN excluded.box = 0 THEN excluded.missed ELSE facts.missed END";
const char* const kDropFact = "DELETE FROM facts WHERE child = ?1 AND exercise = ?2 AND question = ?3";

}  // namespace

bool LastAnswer::Counts(int64_t run, const std::string& question, bool right) {
    // The right answer that puts a mistake straight at once shows the correction was heard, not
    // that the fact is known: it moves nothing.
    bool correction = right && run == run_ && !right_ && question == question_;
    run_ = run;
    question_ = question;
    right_ = right;
    return !correction;
}

namespace {

// One answer moves its fact between the boxes.
void MoveFact(Statement& read, Statement& put, Statement& drop, int64_t child, const std::string& exercise,
              const std::string& question, bool right, int64_t at) {
    read.Bind(1, child).Bind(2, exercise).Bind(3, question);
    std::optional<int> box;
    if (read.Step()) box = static_cast<int>(read.Int(0));
    read.Reset();
    std::optional<int> next = NextBox(box, right);
    if (next == box) return;
    if (!next) {
        drop.Bind(1, child).Bind(2, exercise).Bind(3, question).Run();
        return;
    }
    put.Bind(1, child).Bind(2, exercise).Bind(3, question).Bind(4, static_cast<int64_t>(*next)).Bind(5, at).Run();
}

// The answers kept before facts were, in the order they were given, fill the boxes.
void FillFactsFromAnswers(Database& db) {
    Statement read(db, kReadFact), put(db, kPutFact), drop(db, kDropFact);
    Statement answers(db,
                      "SELECT runs.child, runs.exercise, answers.question, answers.right, answers.id, answers.run "
                      "FROM answers JOIN runs ON runs.id = answers.run ORDER BY answers.id");
    LastAnswer last;
    while (answers.Step()) {
        bool right = answers.Int(3) != 0;
        std::string question = answers.Text(2);
        if (last.Counts(answers.Int(5), question, right))
            MoveFact(read, put, drop, answers.Int(0), answers.Text(1), question, right, answers.Int(4));
    }
}

void FillUuids(Database& db, const char* select, const char* update) {
    std::vector<int64_t> ids;
    for (Statement s(db, select); s.Step();) ids.push_back(s.Int(0));
    Statement set(db, update);
    for (int64_t id : ids) set.Bind(1, NewUuid()).Bind(2, id).Run();
}

}  // namespace

std::string NewUuid() {
    // Random (version 4): the kernel's randomness where it can be read, else the library's.
    unsigned char b[16];
    bool read = false;
    if (FILE* f = std::fopen("/dev/urandom", "rb")) {
        read = std::fread(b, 1, sizeof b, f) == sizeof b;
        std::fclose(f);
    }
    if (!read) {
        static thread_local std::mt19937_64 fallback{std::random_device{}()};
        for (unsigned char& c : b) c = static_cast<unsigned char>(fallback());
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    static const char hex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += hex[b[i] >> 4];
        s += hex[b[i] & 15];
    }
    return s;
}

std::optional<int> NextBox(std::optional<int> box, bool right) {
    if (!right) return 0;
    if (!box) return std::nullopt;
    if (*box + 1 >= kLearntBox) return std::nullopt;
    return *box + 1;
}

void CheckNotNewer(Database& db) {
    int version = static_cast<int>(db.QueryInt("PRAGMA user_version").value_or(0));
    if (version > kProgressSchemaVersion)
        throw NewerProgressError("the progress file is from a newer numi (schema " + std::to_string(version) +
                                 ", this one knows " + std::to_string(kProgressSchemaVersion) + ")");
}

void MigrateProgress(Database& db) {
    Transaction t(db);
    // Again inside the transaction: another numi may have changed it since it was first read.
    CheckNotNewer(db);
    int version = static_cast<int>(db.QueryInt("PRAGMA user_version").value_or(0));
    if (version < 1) db.Execute(kVersion1);
    if (version < 2) {
        db.Execute(kVersion2);
        FillFactsFromAnswers(db);
    }
    if (version < 3) db.Execute(kVersion3);
    if (version < 4) {
        db.Execute(kVersion4);
        FillUuids(db, "SELECT id FROM runs WHERE uuid IS NULL", "UPDATE runs SET uuid = ?1 WHERE id = ?2");
        FillUuids(db, "SELECT id FROM answers WHERE uuid IS NULL", "UPDATE answers SET uuid = ?1 WHERE id = ?2");
        Statement(db, "INSERT INTO machine(id) VALUES(?1)").Bind(1, NewUuid()).Run();
    }
    if (version != kProgressSchemaVersion) {
        // A pragma takes no parameters; the number is ours, never outside input.
        std::string set = "PRAGMA user_version = " + std::to_string(kProgressSchemaVersion);
        db.Execute(set.c_str());
    }
    t.Commit();
}

struct ProgressStore::Prepared {
    explicit Prepared(Database& db)
        : beginRun(db, "INSERT INTO runs(child, exercise, options, started, uuid) VALUES(?1, ?2, ?3, ?4, ?5)"),
          answer(db, "INSERT INTO answers(run, question, answer, right, ms, at, uuid) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
          endRun(db, "UPDATE runs SET ended = ?2, score = ?3, mistakes = ?4, completed = ?5 WHERE id = ?1"),
          readFact(db, kReadFact),
          putFact(db, kPutFact),
          dropFact(db, kDropFact),
          missed(db, "SELECT question FROM facts WHERE child = ?1 AND exercise = ?2 ORDER BY missed DESC, question LIMIT ?3") {}
    Statement beginRun, answer, endRun, readFact, putFact, dropFact, missed;
};

ProgressStore::ProgressStore(const std::string& path) : db_(path) {
    // A file we may only read would take the answers and lose them at the first write.
    if (sqlite3_db_readonly(db_.Handle(), "main") == 1) throw DatabaseError(SQLITE_READONLY, path + ": cannot be written");
    sqlite3_busy_timeout(db_.Handle(), 3000);
    // Reading the schema finds a file that is not a database at all, or one whose first pages are
    // broken, before anything is written into it.
    db_.QueryInt("SELECT count(*) FROM sqlite_master");
    // A later numi's file is not touched at all, not even by the switch to WAL.
    CheckNotNewer(db_);
    if (path != ":memory:") {
        std::string mode = db_.QueryText("PRAGMA journal_mode = WAL");
        (void)mode;
        // In WAL mode a commit survives the process being killed without waiting for the disk;
        // only a power cut can lose the last answers, never the file's soundness.
        db_.Execute("PRAGMA synchronous = NORMAL");
    }
    db_.Execute("PRAGMA foreign_keys = ON");
    MigrateProgress(db_);
    sql_ = std::make_unique<Prepared>(db_);
    std::vector<Child> children = Children();
    if (children.empty()) child_ = AddChild("", 1);
    else child_ = children.front().id;
}

ProgressStore::~ProgressStore() {
    // A run still open when numi ends was left.
    try {
        if (run_) EndRun(false, 0, 0);
    } catch (const DatabaseError&) {
    }
}

namespace {

std::vector<Child> ReadChildren(Database& db, bool removed) {
    Statement s(db, "SELECT id, name, picture FROM children WHERE removed = ?1 ORDER BY id");
    s.Bind(1, static_cast<int64_t>(removed));
    std::vector<Child> children;
    while (s.Step()) children.push_back({s.Int(0), s.Text(1), static_cast<int>(s.Int(2))});
    return children;
}

// A file opened only to be read waits this long for a writer that holds it.
constexpr int kReadOnlyWaitMs = 1000;

// The file alone can be trusted to be the whole database only when no write-ahead log or
// rollback journal lies beside it: then nothing was left unwritten into it.
bool NothingBeside(const std::string& path) {
    for (const char* part : {"-wal", "-journal"})
        if (FILE* f = std::fopen((path + part).c_str(), "rb")) {
            std::fclose(f);
            return false;
        }
    return true;
}

ChildList ReadChildList(Database& db) {
    sqlite3_busy_timeout(db.Handle(), kReadOnlyWaitMs);
    ChildList list;
    for (Statement s(db, "SELECT id, name, picture, removed FROM children ORDER BY id"); s.Step();)
        (s.Int(3) ? list.removed : list.children).push_back({s.Int(0), s.Text(1), static_cast<int>(s.Int(2))});
    return list;
}

}  // namespace

std::optional<ChildList> ReadChildrenOnly(const std::string& path) {
    try {
        Database db(path, Database::Mode::ReadOnly);
        return ReadChildList(db);
    } catch (const DatabaseError&) {
    }
    // SQLite's readers of a file in write-ahead mode share a file beside it, which a folder that
    // cannot be written does not let them make.
    if (!NothingBeside(path)) return std::nullopt;
    try {
        Database db(path, Database::Mode::Immutable);
        return ReadChildList(db);
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

void ProgressStore::TakeChildren(const ChildList& list) {
    Transaction t(db_);
    db_.Execute("DELETE FROM children");
    Statement put(db_, "INSERT INTO children(id, name, picture, removed) VALUES(?1, ?2, ?3, ?4)");
    for (bool removed : {false, true})
        for (const Child& c : removed ? list.removed : list.children)
            put.Bind(1, c.id).Bind(2, c.name).Bind(3, static_cast<int64_t>(c.picture)).Bind(4, static_cast<int64_t>(removed)).Run();
    t.Commit();
    std::vector<Child> children = Children();
    child_ = children.empty() ? AddChild("", 1) : children.front().id;
}

std::vector<Child> ProgressStore::Children() { return ReadChildren(db_, false); }

std::vector<Child> ProgressStore::RemovedChildren() { return ReadChildren(db_, true); }

int64_t ProgressStore::CurrentChild() { return child_; }

void ProgressStore::ChooseChild(int64_t id) { child_ = id; }

int64_t ProgressStore::AddChild(const std::string& name, int picture) {
    Statement s(db_, "INSERT INTO children(name, picture) VALUES(?1, ?2)");
    s.Bind(1, name).Bind(2, static_cast<int64_t>(picture)).Run();
    return db_.LastInsertId();
}

void ProgressStore::RenameChild(int64_t id, const std::string& name) {
    Statement(db_, "UPDATE children SET name = ?2 WHERE id = ?1").Bind(1, id).Bind(2, name).Run();
}

void ProgressStore::SetPicture(int64_t id, int picture) {
    Statement(db_, "UPDATE children SET picture = ?2 WHERE id = ?1").Bind(1, id).Bind(2, static_cast<int64_t>(picture)).Run();
}

void ProgressStore::RemoveChild(int64_t id) {
    Statement(db_, "UPDATE children SET removed = 1 WHERE id = ?1").Bind(1, id).Run();
    if (child_ == id) {
        std::vector<Child> left = Children();
        child_ = left.empty() ? AddChild("", 1) : left.front().id;
    }
}

void ProgressStore::ForgetChild(int64_t id) {
    if (run_ && child_ == id) EndRun(false, 0, 0);
    Transaction t(db_);
    Statement(db_, "DELETE FROM answers WHERE run IN (SELECT id FROM runs WHERE child = ?1)").Bind(1, id).Run();
    Statement(db_, "DELETE FROM runs WHERE child = ?1").Bind(1, id).Run();
    Statement(db_, "DELETE FROM facts WHERE child = ?1").Bind(1, id).Run();
    Statement(db_, "DELETE FROM children WHERE id = ?1 AND removed = 1").Bind(1, id).Run();
    t.Commit();
}

void ProgressStore::BeginRun(const RunBegin& run) {
    if (run_) EndRun(false, 0, 0);
    sql_->beginRun.Bind(1, child_).Bind(2, run.exercise).Bind(3, run.options).Bind(4, WallMs()).Bind(5, NewUuid()).Run();
    run_ = db_.LastInsertId();
    runExercise_ = run.exercise;
}

void ProgressStore::RecordAnswer(const std::string& question, const std::string& answer, bool right, int64_t msToAnswer) {
    if (!run_) return;
    int64_t now = WallMs();
    Transaction t(db_);
    sql_->answer.Bind(1, run_).Bind(2, question).Bind(3, answer).Bind(4, static_cast<int64_t>(right)).Bind(5, msToAnswer).Bind(6, now)
        .Bind(7, NewUuid()).Run();
    if (!question.empty() && last_.Counts(run_, question, right))
        MoveFact(sql_->readFact, sql_->putFact, sql_->dropFact, child_, runExercise_, question, right, db_.LastInsertId());
    t.Commit();
}

void ProgressStore::EndRun(bool completed, int score, int mistakes) {
    if (!run_) return;
    int64_t run = run_;
    run_ = 0;
    sql_->endRun.Bind(1, run).Bind(2, WallMs()).Bind(3, static_cast<int64_t>(score)).Bind(4, static_cast<int64_t>(mistakes))
        .Bind(5, static_cast<int64_t>(completed)).Run();
}

std::vector<std::string> ProgressStore::MissedQuestions(const std::string& exercise, size_t most) {
    Statement& s = sql_->missed;
    s.Bind(1, child_).Bind(2, exercise).Bind(3, static_cast<int64_t>(most));
    std::vector<std::string> questions;
    while (s.Step()) questions.push_back(s.Text(0));
    s.Reset();
    return questions;
}

int64_t ProgressStore::RunCount(int64_t child) {
    Statement s(db_, "SELECT count(*) FROM runs WHERE child = ?1");
    s.Bind(1, child);
    return s.Step() ? s.Int(0) : 0;
}

}  // namespace numi
