#pragma once
#include <memory>
#include <optional>
#include <string>

#include "progress/database.h"
#include "services/progress_keeper.h"

namespace numi {

// The schema version this numi writes. A file of an older version is brought up to it when it
// opens; a newer one (from a later numi) is left alone.
constexpr int kProgressSchemaVersion = 4;

// Which answers move a fact between the Leitner boxes: all but the right answer that follows a
// wrong one to the same question in the same run (the child putting a mistake straight).
class LastAnswer {
public:
    bool Counts(int64_t run, const std::string& question, bool right);

private:
    int64_t run_ = 0;
    std::string question_;
    bool right_ = true;
};

// A file written by a later numi, whose schema this one does not know: left untouched.
class NewerProgressError : public DatabaseError {
public:
    explicit NewerProgressError(const std::string& what) : DatabaseError(SQLITE_CANTOPEN, what) {}
};

// The progress kept in one SQLite file: children, runs, answers and the facts each child is
// learning. WAL, so a reader never waits for a writer and a killed process loses at most the
// answer it was writing; one transaction per answer; a busy timeout, so two copies of numi of one
// user take turns. Every value reaches SQL through bound parameters.
// Who plays, as a progress file lists them.
struct ChildList {
    std::vector<Child> children, removed;
};

class ProgressStore : public ProgressKeeper {
public:
    // Opens (making it when absent) and brings the schema up to date. Throws DatabaseError; a
    // file from a newer numi throws with the code SQLITE_CANTOPEN and "newer" in its words.
    explicit ProgressStore(const std::string& path);
    ~ProgressStore() override;

    std::vector<Child> Children() override;
    std::vector<Child> RemovedChildren() override;
    int64_t CurrentChild() override;
    void ChooseChild(int64_t id) override;
    int64_t AddChild(const std::string& name, int picture) override;
    void RenameChild(int64_t id, const std::string& name) override;
    void SetPicture(int64_t id, int picture) override;
    void RemoveChild(int64_t id) override;
    void ForgetChild(int64_t id) override;

    void BeginRun(const RunBegin& run) override;
    void RecordAnswer(const std::string& question, const std::string& answer, bool right, int64_t msToAnswer) override;
    void EndRun(bool completed, int score, int mistakes) override;
    std::vector<std::string> MissedQuestions(const std::string& exercise, size_t most) override;
    int64_t RunCount(int64_t child) override;

    // In place of the children this store holds (a store of this session alone), those a file
    // lists, with their ids; the first of them plays until another is chosen.
    void TakeChildren(const ChildList& list);

    Database& Db() { return db_; }
    // The run being recorded, 0 when none.
    int64_t RunId() const { return run_; }

private:
    struct Prepared;
    Database db_;
    std::unique_ptr<Prepared> sql_;
    int64_t child_ = 0;
    int64_t run_ = 0;
    std::string runExercise_;
    LastAnswer last_;
};

// The children of a progress file that this numi may not write to (locked, read-only, or from a
// later numi), read without writing a byte of it; nullopt when they cannot be read either.
std::optional<ChildList> ReadChildrenOnly(const std::string& path);

// Brings a database from its user_version to kProgressSchemaVersion, one step per version, each
// in the same transaction as its new version number.
void MigrateProgress(Database& db);
// Throws NewerProgressError for a file of a later schema than this numi knows.
void CheckNotNewer(Database& db);

// The Leitner boxes of the facts a child is learning: a wrong answer puts the fact in box 0; each
// right answer (but a correction, see LastAnswer) moves it up one; from box 2 (answered right
// twice since it was last missed) it is learnt and leaves. Facts never missed are never in a box.
constexpr int kLearntBox = 2;

// A random (version 4) UUID in its usual text form: the id an answer or a run carries to the
// class server, made on the machine so that no server is asked for one.
std::string NewUuid();
std::optional<int> NextBox(std::optional<int> box, bool right);

}  // namespace numi
