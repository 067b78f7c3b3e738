// The progress store: its schema from an empty file and from its first version, the Leitner boxes
// that bring missed questions back, files that cannot be used, a writer killed at any moment and
// two writers at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "app/form_registry.h"
#include "app/start_screen.h"
#include "exercises/exercise_form.h"
#include "harness.h"
#include "menu/children_page.h"
#include "menu/main_menu.h"
#include "progress/child_names.h"
#include "progress/progress_opening.h"
#include "progress/progress_store.h"
#include "progress/report_data.h"
#include "services/shared_state.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

int64_t Count(Database& db, const char* sql) { return db.QueryInt(sql).value_or(-1); }

std::string IntegrityOf(const fs::path& file) {
    Database db(file.string(), Database::Mode::ReadWrite);
    return db.QueryText("PRAGMA integrity_check");
}

// The first version's schema as the first numi with a progress store wrote it, with a child who
// missed 3+4 (and later got it right only once) and missed 2+2, put it straight at once (which
// does not count) and then got it right twice in later runs.
const char* const kVersion1File = R"sql(
CREATE TABLE children(id INTEGER PRIMARY KEY, name TEXT NOT NULL, picture INTEGER NOT NULL DEFAULT 1,
    removed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE runs(id INTEGER PRIMARY KEY, child INTEGER NOT NULL REFERENCES children(id), exercise TEXT NOT NULL,
    options TEXT NOT NULL, started INTEGER NOT NULL, ended INTEGER, score INTEGER, mistakes INTEGER,
    completed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE answers(id INTEGER PRIMARY KEY, run INTEGER NOT NULL REFERENCES runs(id), question TEXT NOT NULL,
    answer TEXT NOT NULL, right INTEGER NOT NULL, ms INTEGER NOT NULL, at INTEGER NOT NULL);
INSERT INTO children(id, name) VALUES(1, ''), (2, 'Zoë');
INSERT INTO runs VALUES(1, 2, 'Form_dodawanie_odejmowanie2', '', 100, 200, 9, 2, 1);
INSERT INTO runs VALUES(2, 2, 'Form_dodawanie_odejmowanie2', '', 300, 400, 10, 0, 1);
INSERT INTO runs VALUES(3, 2, 'Form_dodawanie_odejmowanie2', '', 500, 600, 10, 0, 1);
INSERT INTO answers(run, question, answer, right, ms, at) VALUES
    (1, '3 + 4 =', '8', 0, 900, 110), (1, '2 + 2 =', '5', 0, 800, 120), (1, '2 + 2 =', '4', 1, 700, 130),
    (2, '2 + 2 =', '4', 1, 600, 310), (2, '3 + 4 =', '7', 1, 500, 320), (2, '5 + 1 =', '6', 1, 400, 330),
    (3, '2 + 2 =', '4', 1, 600, 510);
PRAGMA user_version = 1;
)sql";

TEST(ProgressStoreTest, SchemaFromAnEmptyFileAndFromVersionOne) {
    test::TempDir dir;
    {
        fs::path file = dir.path() / "new.sqlite";
        ProgressStore store(file.string());
        EXPECT_EQ(Count(store.Db(), "PRAGMA user_version"), kProgressSchemaVersion);
        EXPECT_EQ(store.Db().QueryText("PRAGMA journal_mode"), "wal");
        ASSERT_EQ(store.Children().size(), 1u);
        EXPECT_EQ(store.Children()[0].name, "");  // the default child, named by the language
        EXPECT_EQ(Count(store.Db(), "SELECT count(*) FROM sqlite_master WHERE name = 'facts'"), 1);
    }
    {
        fs::path file = dir.path() / "old.sqlite";
        {
            Database old(file.string());
            old.Execute(kVersion1File);
        }
        ProgressStore store(file.string());
        EXPECT_EQ(Count(store.Db(), "PRAGMA user_version"), kProgressSchemaVersion);
        EXPECT_EQ(Count(store.Db(), "SELECT count(*) FROM answers"), 7);
        ASSERT_EQ(store.Children().size(), 2u);
        EXPECT_EQ(store.Children()[1].name, "Zoë");
        store.ChooseChild(2);
        // 3+4 was right once since it was missed; 2+2 twice (besides its correction): learnt.
        EXPECT_EQ(store.MissedQuestions("Form_dodawanie_odejmowanie2", 10), std::vector<std::string>{"3 + 4 ="});
        store.ChooseChild(1);
        EXPECT_TRUE(store.MissedQuestions("Form_dodawanie_odejmowanie2", 10).empty());
    }
    // Opened again it is left as it is.
    ProgressStore again((dir.path() / "old.sqlite").string());
    EXPECT_EQ(Count(again.Db(), "SELECT count(*) FROM facts"), 1);
}

// A file of the second version gets the answers' covering index in place of the index by run and
// keeps every answer; the report then reads a child's history through indexes alone.
TEST(ProgressStoreTest, VersionTwoGetsTheIndexTheReportReadsBy) {
    test::TempDir dir;
    fs::path file = dir.path() / "v2.sqlite";
    {
        Database old(file.string());
        old.Execute(kVersion1File);
        old.Execute(R"sql(
CREATE INDEX answers_by_run ON answers(run);
CREATE INDEX runs_by_child ON runs(child, exercise);
CREATE TABLE facts(child INTEGER NOT NULL, exercise TEXT NOT NULL, question TEXT NOT NULL, box INTEGER NOT NULL,
    missed INTEGER NOT NULL, PRIMARY KEY(child, exercise, question)) WITHOUT ROWID;
CREATE INDEX facts_by_missed ON facts(child, exercise, missed);
PRAGMA user_version = 2;
)sql");
    }
    ProgressStore store(file.string());
    Database& db = store.Db();
    EXPECT_EQ(Count(db, "PRAGMA user_version"), kProgressSchemaVersion);
    EXPECT_EQ(Count(db, "SELECT count(*) FROM answers"), 7);
    EXPECT_EQ(Count(db, "SELECT count(*) FROM sqlite_master WHERE name = 'answers_of_runs'"), 1);
    EXPECT_EQ(Count(db, "SELECT count(*) FROM sqlite_master WHERE name = 'answers_by_run'"), 0);
    std::string plan;
    Statement explain(db, (std::string("EXPLAIN QUERY PLAN ") + kReadChildHistory).c_str());
    explain.Bind(1, int64_t{2});
    while (explain.Step()) plan += explain.Text(3) + "\n";
    EXPECT_NE(plan.find("SEARCH r USING INDEX runs_by_child"), std::string::npos) << plan;
    EXPECT_NE(plan.find("SEARCH a USING COVERING INDEX answers_of_runs"), std::string::npos) << plan;
    std::vector<ReportRun> history = ReadChildHistory(db, 2);
    ASSERT_EQ(history.size(), 3u);
    ASSERT_EQ(history[0].answers.size(), 3u);
    EXPECT_EQ(history[0].answers[0].question, "3 + 4 =");
    EXPECT_EQ(history[0].answers[2].question, "2 + 2 =");
    EXPECT_TRUE(history[0].answers[2].right);
}

// A file of the third version: each run and answer gets an id of its own in the UUID form, every
// answer is waiting for a class server, the machine gets its id once, and new rows get ids too.
TEST(ProgressStoreTest, VersionThreeGetsIdsAndSentMarks) {
    test::TempDir dir;
    fs::path file = dir.path() / "v3.sqlite";
    {
        Database old(file.string());
        old.Execute(kVersion1File);
        old.Execute(R"sql(
CREATE INDEX runs_by_child ON runs(child, exercise);
CREATE TABLE facts(child INTEGER NOT NULL, exercise TEXT NOT NULL, question TEXT NOT NULL, box INTEGER NOT NULL,
    missed INTEGER NOT NULL, PRIMARY KEY(child, exercise, question)) WITHOUT ROWID;
CREATE INDEX facts_by_missed ON facts(child, exercise, missed);
CREATE INDEX answers_of_runs ON answers(run, question, right, ms, at);
PRAGMA user_version = 3;
)sql");
    }
    std::string machine;
    {
        ProgressStore store(file.string());
        Database& db = store.Db();
        EXPECT_EQ(Count(db, "PRAGMA user_version"), kProgressSchemaVersion);
        EXPECT_EQ(Count(db, "SELECT count(DISTINCT uuid) FROM answers"), 7);
        EXPECT_EQ(Count(db, "SELECT count(DISTINCT uuid) FROM runs"), 3);
        EXPECT_EQ(Count(db, "SELECT count(*) FROM answers WHERE sent = 0"), 7);
        EXPECT_EQ(Count(db, "SELECT count(*) FROM answers WHERE uuid NOT GLOB "
                            "'[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]-*-4*-*-*' "
                            "OR length(uuid) <> 36"),
                  0);
        machine = db.QueryText("SELECT id FROM machine");
        EXPECT_EQ(machine.size(), 36u);
        store.ChooseChild(2);
        store.BeginRun({"Form_dodawanie_odejmowanie2", "", 1});
        store.RecordAnswer("1 + 1 =", "2", true, 500);
        EXPECT_EQ(Count(db, "SELECT count(DISTINCT uuid) FROM answers"), 8);
        EXPECT_EQ(Count(db, "SELECT count(*) FROM runs WHERE uuid IS NULL"), 0);
    }
    ProgressStore again(file.string());
    EXPECT_EQ(again.Db().QueryText("SELECT id FROM machine"), machine);
    EXPECT_EQ(Count(again.Db(), "SELECT count(*) FROM machine"), 1);
}

TEST(ProgressStoreTest, LeitnerBoxes) {
    const struct {
        std::optional<int> box;
        bool right;
        std::optional<int> next;
    } cases[] = {
        {std::nullopt, true, std::nullopt},  // never missed: never in a box
        {std::nullopt, false, 0},
        {0, false, 0},
        {0, true, 1},
        {1, false, 0},                       // missed again: back to the start
        {1, true, std::nullopt},             // right twice since the last miss: learnt
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextBox(c.box, c.right), c.next) << (c.box ? *c.box : -1) << (c.right ? " right" : " wrong");
}

// The missed questions of a child and an exercise come back most recent first, leave after two
// right answers, and are the child's own.
TEST(ProgressStoreTest, MissedQuestionsAreEachChildsOwn) {
    ProgressStore store(":memory:");
    int64_t ala = store.CurrentChild();
    int64_t olek = store.AddChild("Olek", 7);
    store.BeginRun({"Form_mnozenie1", "", 10});
    for (const char* q : {"2 · 3", "4 · 5", "6 · 7"}) store.RecordAnswer(q, "1", false, 1000);
    store.RecordAnswer("4 · 5", "20", true, 900);
    store.RecordAnswer("4 · 5", "20", true, 800);
    store.RecordAnswer("2 · 3", "6", true, 700);
    // 6 · 7 missed again and put straight at once: the correction does not count.
    store.RecordAnswer("6 · 7", "40", false, 700);
    store.RecordAnswer("6 · 7", "42", true, 700);
    store.EndRun(true, 4, 4);
    EXPECT_EQ(store.MissedQuestions("Form_mnozenie1", 10), (std::vector<std::string>{"6 · 7", "2 · 3"}));
    EXPECT_EQ(store.MissedQuestions("Form_mnozenie1", 1), (std::vector<std::string>{"6 · 7"}));
    EXPECT_TRUE(store.MissedQuestions("Form_dodawanie_odejmowanie2", 10).empty());
    store.ChooseChild(olek);
    EXPECT_TRUE(store.MissedQuestions("Form_mnozenie1", 10).empty());
    store.ChooseChild(ala);
    EXPECT_EQ(Count(store.Db(), "SELECT count(*) FROM runs WHERE completed = 1 AND score = 4 AND mistakes = 4"), 1);
}

TEST(ProgressStoreTest, RemovedChildKeepsHistoryUntilForgotten) {
    ProgressStore store(":memory:");
    int64_t first = store.CurrentChild();
    int64_t ola = store.AddChild("Ola", 3);
    store.ChooseChild(ola);
    store.BeginRun({"Form_waz", "", 2});
    store.RecordAnswer("5", "6", false, 100);
    store.EndRun(false, 0, 1);
    store.RemoveChild(ola);
    EXPECT_EQ(store.CurrentChild(), first);
    ASSERT_EQ(store.RemovedChildren().size(), 1u);
    EXPECT_EQ(store.RunCount(ola), 1);
    EXPECT_EQ(Count(store.Db(), "SELECT count(*) FROM answers"), 1);
    store.ForgetChild(ola);
    EXPECT_TRUE(store.RemovedChildren().empty());
    EXPECT_EQ(store.RunCount(ola), 0);
    EXPECT_EQ(Count(store.Db(), "SELECT count(*) FROM answers"), 0);
    EXPECT_EQ(Count(store.Db(), "SELECT count(*) FROM facts"), 0);
}

// Names in any script; what cannot be a name is refused with its reason, spaces around are left
// out.
TEST(ChildNamesTest, NamesAreCheckedAndTrimmed) {
    const struct {
        std::string typed;
        NameProblem problem;
        std::string name;
        bool trimmed;
    } cases[] = {
        {"Ala", NameProblem::None, "Ala", false},
        {"  Zoë Łucja \t", NameProblem::None, "Zoë Łucja", true},
        {"\xE3\x80\x80さくら\xE3\x80\x80", NameProblem::None, "さくら", true},  // ideographic spaces
        {"محمد", NameProblem::None, "محمد", false},
        {"", NameProblem::Empty, "", false},
        {"    ", NameProblem::Empty, "", true},
        {"\xC2\xA0", NameProblem::Empty, "", true},
        {std::string(200, 'a'), NameProblem::TooLong, "", false},
        {std::string(kChildNameMostLetters, 'a'), NameProblem::None, std::string(kChildNameMostLetters, 'a'), false},
        {"Ł" + std::string(kChildNameMostLetters, 'a'), NameProblem::TooLong, "", false},
        {"A\tla", NameProblem::ControlCharacter, "", false},
        {"Ala\nDROP", NameProblem::ControlCharacter, "", false},
        {std::string("A\0la", 4), NameProblem::ControlCharacter, "", false},
        {"A\x7Fla", NameProblem::ControlCharacter, "", false},
        {"Ala\xE2\x80\xAE", NameProblem::ControlCharacter, "", false},  // a right-to-left override
        {"A\xFFla", NameProblem::NotText, "", false},
        {"\xC0\xAF", NameProblem::NotText, "", false},  // an overlong '/'
        {"Al\xC5", NameProblem::NotText, "", false},
    };
    for (const auto& c : cases) {
        CheckedName checked = CheckChildName(c.typed);
        EXPECT_EQ(checked.problem, c.problem) << c.typed;
        EXPECT_EQ(checked.name, c.name) << c.typed;
        if (c.problem != NameProblem::NotText) {
            EXPECT_EQ(checked.trimmed, c.trimmed) << c.typed;
        }
    }
}

// A name is data, never SQL: quotes and statement text are kept as typed.
TEST(ProgressStoreTest, NamesAndAnswersAreStoredAsTyped) {
    ProgressStore store(":memory:");
    std::string name = "Robert'); DROP TABLE children;--";
    int64_t id = store.AddChild(name, 5);
    store.ChooseChild(id);
    store.BeginRun({"Form_waz", "x'y", 1});
    store.RecordAnswer("'", "\"", true, 1);
    ASSERT_EQ(store.Children().size(), 2u);
    EXPECT_EQ(store.Children()[1].name, name);
    EXPECT_EQ(store.Db().QueryText("SELECT question || answer FROM answers"), "'\"");
}

struct OpenCase {
    const char* what;
    std::function<void(const fs::path&)> prepare;
    ProgressFault fault;
    bool kept;
};

// A file that cannot be used never stops numi: a corrupt one is moved aside whole and a fresh one
// begun, the others are left as they are and the session's progress is kept in memory.
TEST(ProgressOpeningTest, FilesThatCannotBeUsed) {
    const std::string garbage = "this is not a database, it is a shopping list\n" + std::string(5000, 'x');
    const OpenCase cases[] = {
        {"absent", [](const fs::path&) {}, ProgressFault::None, true},
        {"not a database", [&](const fs::path& f) { test::WriteFile(f, garbage); }, ProgressFault::Corrupt, true},
        {"a broken header",
         [](const fs::path& f) {
             { ProgressStore store(f.string()); }
             std::string bytes = test::ReadFile(f);
             for (size_t i = 16; i < 100 && i < bytes.size(); ++i) bytes[i] = '\xEE';
             test::WriteFile(f, bytes);
         },
         ProgressFault::Corrupt, true},
        {"from a newer numi",
         [](const fs::path& f) {
             Database db(f.string());
             db.Execute("CREATE TABLE later(x); PRAGMA user_version = 99;");
         },
         ProgressFault::Newer, false},
        {"a folder in its place", [](const fs::path& f) { fs::create_directories(f); }, ProgressFault::Other, false},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        fs::path file = dir.path() / "numi" / "progress.sqlite";
        fs::create_directories(file.parent_path());
        c.prepare(file);
        std::string before = fs::is_regular_file(file) ? test::ReadFile(file) : "";
        OpenedProgress opened = OpenProgress(file);
        EXPECT_EQ(opened.fault, c.fault) << opened.detail;
        EXPECT_EQ(opened.kept, c.kept);
        ASSERT_TRUE(opened.store);
        // Whatever happened, answers can be given.
        opened.store->BeginRun({"Form_waz", "", 1});
        opened.store->RecordAnswer("5", "5", true, 10);
        EXPECT_EQ(Count(opened.store->Db(), "SELECT count(*) FROM answers"), 1);
        if (c.fault == ProgressFault::Corrupt) {
            ASSERT_FALSE(opened.movedAside.empty());
            EXPECT_TRUE(test::ReadFile(opened.movedAside) == before) << "the file moved aside is as it was";
            EXPECT_EQ(IntegrityOf(file), "ok");
        }
        if (c.fault == ProgressFault::Newer) {
            EXPECT_TRUE(test::ReadFile(file) == before) << "a later numi's file is left as it was";
        }
    }
}

TEST(ProgressOpeningTest, ALockedFileLeavesThisSessionInMemory) {
    test::TempDir dir;
    fs::path file = dir.path() / "progress.sqlite";
    { ProgressStore store(file.string()); }
    Database holder(file.string());
    holder.Execute("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO children(name) VALUES('x');");
    OpenedProgress opened = OpenProgress(file);
    EXPECT_EQ(opened.fault, ProgressFault::Locked) << opened.detail;
    EXPECT_FALSE(opened.kept);
    holder.Execute("ROLLBACK");
}

// A progress file a user other than its owner may only read: the file read-only, and its folder
// closed to new files (no journal may be made beside it) for everyone but the owner.
void LeaveReadOnly(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(file.parent_path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
}

// Permissions hold only for a user who is not root: the check runs as one.
TEST(ProgressOpeningTest, AFileThatCannotBeWrittenIsLeftAsItIs) {
    test::TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    fs::path file = dir.path() / "progress.sqlite";
    {
        ProgressStore store(file.string());
        store.Db().Execute("PRAGMA journal_mode = DELETE");  // no -wal or -shm beside it to get in the way
    }
    LeaveReadOnly(file);
    std::string before = test::ReadFile(file);
    int rc = test::RunUnprivileged([&] {
        OpenedProgress opened = OpenProgress(file);
        if (opened.fault != ProgressFault::ReadOnly) {
            std::fprintf(stderr, "fault %s: %s\n", ProgressFaultKey(opened.fault), opened.detail.c_str());
            return 1;
        }
        return opened.kept ? 2 : 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(test::ReadFile(file) == before) << "a file that cannot be written is left as it was";
    fs::permissions(dir.path(), fs::perms::all);
}

// A family's file: the child numi began with, Ola and Zoë, and Ewa, removed.
void WriteFamily(const fs::path& file) {
    ProgressStore store(file.string());
    store.AddChild("Ola", 12);
    store.AddChild("Zoë", 40);
    store.RemoveChild(store.AddChild("Ewa", 7));
}

std::vector<std::string> NamesOf(const std::vector<Child>& children) {
    std::vector<std::string> names;
    for (const Child& c : children) names.push_back(c.name);
    return names;
}

// A family's file as a newer numi left it, and one held so that nobody else may even read it;
// what is returned holds the file that way while it lives.
std::shared_ptr<Database> NewerFamilyFile(const fs::path& f) {
    WriteFamily(f);
    Database(f.string()).Execute("PRAGMA user_version = 99");
    return nullptr;
}

std::shared_ptr<Database> FamilyLockedAgainstReaders(const fs::path& f) {
    WriteFamily(f);
    auto holder = std::make_shared<Database>(f.string());
    holder->Execute("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO children(name) VALUES('x');");
    return holder;
}

// A file this numi may not write still says who plays: its children are read without writing
// to it and play as themselves this session (they all played as the one child numi begins with).
// Where not even they can be read, that one child is who plays.
TEST(ProgressOpeningTest, ChildrenOfAFileThatCannotBeWrittenStillPlay) {
    const std::vector<std::string> family = {"", "Ola", "Zoë"}, alone = {""};
    const struct {
        const char* what;
        // Makes the file as it is found; what it returns holds it that way while it is opened.
        std::function<std::shared_ptr<Database>(const fs::path&)> prepare;
        ProgressFault fault;
        std::vector<std::string> children, removed;
    } cases[] = {
        {"from a newer numi",
         NewerFamilyFile,
         ProgressFault::Newer, family, {"Ewa"}},
        {"from a newer numi that keeps its children otherwise",
         [](const fs::path& f) {
             WriteFamily(f);
             Database(f.string()).Execute("ALTER TABLE children RENAME TO kids; PRAGMA user_version = 99");
             return nullptr;
         },
         ProgressFault::Newer, alone, {}},
        {"held by a writer for too long",
         [](const fs::path& f) {
             WriteFamily(f);
             auto holder = std::make_shared<Database>(f.string());
             holder->Execute("BEGIN IMMEDIATE; INSERT INTO children(name) VALUES('not yet');");
             return holder;
         },
         ProgressFault::Locked, family, {"Ewa"}},
        {"locked against every reader",
         FamilyLockedAgainstReaders,
         ProgressFault::Locked, alone, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        fs::path file = dir.path() / "progress.sqlite";
        std::shared_ptr<Database> holder = c.prepare(file);
        std::string before = test::ReadFile(file);
        OpenedProgress opened = OpenProgress(file);
        EXPECT_EQ(opened.fault, c.fault) << opened.detail;
        EXPECT_FALSE(opened.kept);
        ASSERT_TRUE(opened.store);
        EXPECT_EQ(NamesOf(opened.store->Children()), c.children);
        EXPECT_EQ(NamesOf(opened.store->RemovedChildren()), c.removed);
        // The first of them plays until another is chosen; the answers are this session's.
        EXPECT_EQ(opened.store->CurrentChild(), opened.store->Children().front().id);
        opened.store->ChooseChild(opened.store->Children().back().id);
        opened.store->BeginRun({"Form_waz", "", 1});
        opened.store->RecordAnswer("5", "5", true, 10);
        opened.store->EndRun(true, 1, 0);
        EXPECT_EQ(opened.store->RunCount(opened.store->Children().back().id), 1);
        holder.reset();
        EXPECT_TRUE(test::ReadFile(file) == before) << "the file is left as it was";
    }
}

// In a folder that cannot be written, SQLite's readers cannot make the file they share beside a
// file in write-ahead mode: the children are read all the same, as they are beside a file of the
// older journal. Permissions hold only for a user who is not root: the check runs as one.
TEST(ProgressOpeningTest, ChildrenOfAFileInAFolderThatCannotBeWrittenStillPlay) {
    for (const char* journal : {"WAL", "DELETE"}) {
        SCOPED_TRACE(journal);
        test::TempDir dir;
        fs::permissions(dir.path(), fs::perms::all);
        fs::path file = dir.path() / "progress.sqlite";
        WriteFamily(file);
        Database(file.string()).Execute((std::string("PRAGMA journal_mode = ") + journal).c_str());
        LeaveReadOnly(file);
        std::string before = test::ReadFile(file);
        int rc = test::RunUnprivileged([&] {
            OpenedProgress opened = OpenProgress(file);
            if (opened.fault != ProgressFault::ReadOnly) return 1;
            return NamesOf(opened.store->Children()) == std::vector<std::string>{"", "Ola", "Zoë"} ? 0 : 2;
        });
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(test::ReadFile(file) == before) << "a file that cannot be written is left as it was";
        fs::permissions(dir.path(), fs::perms::all);
    }
}

// The parent is told, at start and on the children box, that this session's answers do not reach
// the file, and for whom they are kept: the file's own children, or the one child all play as.
TEST(ProgressOpeningTest, TheParentIsToldWhoseAnswersAreKept) {
    const struct {
        const char* what;
        std::function<std::shared_ptr<Database>(const fs::path&)> prepare;
        const char* told;
    } cases[] = {
        {"from a newer numi",
         NewerFamilyFile,
         "The children were read from it"},
        {"locked against every reader",
         FamilyLockedAgainstReaders,
         "everything played is kept for \u201CChild\u201D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::AllForms f("[inne]\r\nLanguage=english\r\n");
        test::TempDir dir;
        fs::path file = dir.path() / "progress.sqlite";
        std::shared_ptr<Database> holder = c.prepare(file);
        Services().ProgressFile = file;
        StartProgress();
        std::string atStart = ProgressProblemText();
        EXPECT_NE(atStart.find(c.told), std::string::npos) << atStart;
        EXPECT_EQ(atStart.find('%'), std::string::npos) << atStart;
        // The children box says it for as long as numi runs, after the note at start was read.
        Services().ProgressProblem.clear();
        std::string onTheBox;
        f.h.Press(SDLK_F8);
        f.h.At(f.h.clock().NowMs() + 100, [&] {
            onTheBox = static_cast<TForm_dzieci*>(Forms().Form_dzieci)->Label_uwaga->Caption();
            f.h.Press(SDLK_ESCAPE);
        });
        f.h.ClickOn(f.menu->Panel_ustawienia->Btn_dzieci);
        EXPECT_NE(onTheBox.find("last only until numi ends"), std::string::npos) << onTheBox;
    }
}

// The parent reads why in the chosen language; the file it names is the one moved aside.
TEST(ProgressOpeningTest, TheParentIsToldInTheChosenLanguage) {
    for (const char* language : {"english", "polski"}) {
        test::AllForms forms(std::string("[inne]\r\nLanguage=") + language + "\r\n");
        test::TempDir dir;
        fs::path file = dir.path() / "progress.sqlite";
        test::WriteFile(file, "garbage garbage garbage garbage garbage garbage garbage garbage garbage garbage");
        Services().ProgressFile = file;
        StartProgress();
        std::string text = ProgressProblemText();
        EXPECT_NE(text.find(language == std::string("english") ? "moved aside" : "Przeniesiono"), std::string::npos) << text;
        EXPECT_NE(text.find(".broken-"), std::string::npos) << text;
        EXPECT_EQ(text.find("%1"), std::string::npos) << text;
        EXPECT_EQ(IntegrityOf(file), "ok");
    }
}

// A write that fails after the file opened (here: its tables taken away under numi) never stops
// the run; the parent learns of it once, when the settings page next opens, not in the child's way.
TEST(ProgressOpeningTest, AWriteThatFailsWhileAChildPlaysIsToldOnceOnTheSettingsPage) {
    test::AllForms f("[inne]\r\nLanguage=english\r\n");
    test::TempDir dir;
    Services().ProgressFile = dir.path() / "progress.sqlite";
    StartProgress();
    ASSERT_EQ(ProgressProblemText(), "");
    auto* store = dynamic_cast<ProgressStore*>(Services().Progress.get());
    ASSERT_NE(store, nullptr);
    store->Db().Execute("PRAGMA foreign_keys=OFF; DROP TABLE answers; DROP TABLE runs;");
    std::vector<std::string> boxes;
    for (int time = 0; time < 2; ++time) {
        ExerciseForm* exercise = Forms().Form_dodawanie_odejmowanie2;
        testing::internal::CaptureStderr();
        f.h.KeyAt(f.h.clock().NowMs() + 500, SDLK_ESCAPE);
        exercise->ShowModal();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("progress not kept"), std::string::npos);
        std::string said = f.MessageOnOpeningTheSettingsPage();
        if (!said.empty()) boxes.push_back(said);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("writing to " + Services().ProgressFile.string() + " failed"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("%2"), std::string::npos) << boxes[0];
}

// The file beside a portable program is used only when its settings ask for it.
TEST(ProgressOpeningTest, BesideTheProgramOnlyWhenTheSettingsSaySo) {
    for (bool beside : {false, true}) {
        test::ResetState();
        test::TempDir dir;
        Services().ProgressFile = dir.path() / "user" / "progress.sqlite";
        Services().ProgressFileBeside = dir.path() / "data" / "progress.sqlite";
        fs::create_directories(dir.path() / "data");
        CurrentSettings().ProgressBesideProgram = beside;
        StartProgress();
        EXPECT_TRUE(Services().ProgressProblem.empty()) << Services().ProgressProblem;
        EXPECT_EQ(fs::exists(Services().ProgressFileBeside), beside);
        EXPECT_EQ(fs::exists(Services().ProgressFile), !beside);
        Services().Progress.reset();
    }
}

// A child process writes answers as fast as it can and is killed at random moments; every time,
// the file opens, passes the integrity check and has lost at most the answer being written.
TEST(ProgressCrashTest, KilledWhileWritingTwoHundredTimes) {
    test::TempDir dir;
    fs::path file = dir.path() / "progress.sqlite";
    std::mt19937 random(20261215);
    int64_t lastCount = 0;
    for (int round = 0; round < 200; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            try {
                ProgressStore store(file.string());
                store.BeginRun({"Form_mnozenie1", "", 20});
                if (write(ready[1], "r", 1) != 1) _exit(3);
                for (int i = 0;; ++i) store.RecordAnswer(std::to_string(i % 50) + " · 2", std::to_string(i), i % 3 != 0, i);
            } catch (...) {
                _exit(2);
            }
        }
        close(ready[1]);
        char c;
        // Sometimes while it opens the file, mostly while it writes.
        if (round == 0 || round % 4 != 0) {
            ASSERT_EQ(read(ready[0], &c, 1), 1);
        }
        close(ready[0]);
        usleep(std::uniform_int_distribution<int>(0, 8000)(random));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << " ended with " << status;
        ASSERT_EQ(IntegrityOf(file), "ok") << "round " << round;
        Database db(file.string(), Database::Mode::ReadWrite);
        int64_t count = Count(db, "SELECT count(*) FROM answers");
        // Nothing committed before is lost.
        ASSERT_GE(count, lastCount) << "round " << round;
        lastCount = count;
    }
    EXPECT_GT(lastCount, 200);
}

// Two copies of numi of one user, each writing its own run at once: both keep every answer.
TEST(ProgressCrashTest, TwoWritersAtOnceBothKeepTheirAnswers) {
    test::TempDir dir;
    fs::path file = dir.path() / "progress.sqlite";
    { ProgressStore store(file.string()); }
    constexpr int kAnswers = 400;
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                ProgressStore store(file.string());
                store.BeginRun({"Form_waz", std::to_string(w), kAnswers});
                for (int i = 0; i < kAnswers; ++i) store.RecordAnswer(std::to_string(i), std::to_string(w), i % 2 == 0, i);
                store.EndRun(true, kAnswers / 2, kAnswers / 2);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "writer %d: %s\n", w, e.what());
                _exit(1);
            }
            _exit(0);
        }
        writers.push_back(pid);
    }
    for (pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(IntegrityOf(file), "ok");
    Database db(file.string(), Database::Mode::ReadWrite);
    EXPECT_EQ(Count(db, "SELECT count(*) FROM answers"), 2 * kAnswers);
    EXPECT_EQ(Count(db, "SELECT count(*) FROM runs WHERE completed = 1"), 2);
}

}  // namespace
}  // namespace numi
