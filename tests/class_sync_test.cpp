// A class's answers on a PostgreSQL server of the test's own: the schema and its roles, a batch
// sent twice, a server that goes away and comes back, a sender killed while it sends, and the
// inputs that must not cost an answer.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "classroom/class_sync.h"
#include "classroom/server_schema.h"
#include "harness.h"
#include "private_server.h"
#include "progress/progress_store.h"
#include "progress/report_data.h"

namespace numi {
namespace {

namespace fs = std::filesystem;
using pgtest::PrivateServer;

int64_t Count(Database& db, const char* sql) { return db.QueryInt(sql).value_or(-1); }

// One server for the suite; each test has a database of its own on it, set up as a school would.
class ClassServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string why;
        server_ = PrivateServer::Start(&why).release();
        if (!server_) why_ = new std::string(why);
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        if (!server_) GTEST_SKIP() << "no PostgreSQL server could start: " << *why_;
        static int n = 0;
        database_ = "school" + std::to_string(::getpid()) + "_" + std::to_string(++n);
        ServerConnection admin(server_->AdminConninfo());
        admin.Script(("CREATE DATABASE " + database_).c_str());  // a name of the test's own making
        ServerConnection school(server_->AdminConninfo(database_));
        SetUpClassServer(school);
        roles_ = AddClass(school, {"3b", "tiger-42", "machine-pw", "teacher-pw"});
        school.Exec("INSERT INTO numi.class_children(class_id, name) VALUES ($1, 'Ola'), ($1, 'Kuba')",
                    {std::to_string(roles_.id)});
        machine_ = server_->ConninfoFor(roles_.machineRole, "machine-pw", (dir_.path() / "machine.pgpass").string(), database_);
        teacher_ = server_->ConninfoFor(roles_.teacherRole, "teacher-pw", (dir_.path() / "teacher.pgpass").string(), database_);
    }

    std::string Admin() const { return server_->AdminConninfo(database_); }
    int64_t ServerCount(const char* sql) {
        ServerConnection admin(Admin());
        return admin.Exec(sql).Int(0, 0);
    }
    // A progress file with a child who answered `n` questions in one run.
    fs::path Played(const std::string& name, const std::string& child, int n) {
        fs::path file = dir_.path() / name;
        ProgressStore store(file.string());
        store.ChooseChild(store.AddChild(child, 2));
        store.BeginRun({"Form_dodawanie_odejmowanie2", "range=10", n});
        for (int i = 0; i < n; ++i) store.RecordAnswer(std::to_string(i) + " + 1 =", std::to_string(i + 1), i % 3 != 0, 900);
        store.EndRun(true, n, n / 3);
        return file;
    }
    bool Joined(const fs::path& file) {
        AnswerSender sender(file.string(), machine_);
        return sender.Join("tiger-42");
    }

    static PrivateServer* server_;
    static std::string* why_;
    test::TempDir dir_;
    std::string database_, machine_, teacher_;
    ClassRoles roles_;
};
PrivateServer* ClassServerTest::server_ = nullptr;
std::string* ClassServerTest::why_ = nullptr;

TEST_F(ClassServerTest, SetupAgainChangesNothingAndEachRoleSeesOnlyWhatItMay) {
    ServerConnection school(Admin());
    SetUpClassServer(school);
    EXPECT_EQ(ServerSchemaVersion(school), kServerSchemaVersion);
    ClassRoles other = AddClass(school, {"4a", "lion", "m2", "t2"});
    school.Exec("INSERT INTO numi.class_children(class_id, name) VALUES ($1, 'Zoë')", {std::to_string(other.id)});

    ServerConnection machine(machine_);
    // Its own class's children, not the other class's.
    EXPECT_EQ(machine.Exec("SELECT count(*) FROM numi.class_children").Int(0, 0), 2);
    const char* forbidden[] = {"SELECT count(*) FROM numi.answers", "SELECT count(*) FROM numi.runs",
                               "SELECT count(*) FROM numi.classes", "DELETE FROM numi.class_children",
                               "SELECT numi.add_class('x', 'y', 'z', 'w')"};
    for (const char* sql : forbidden) {
        try {
            machine.Exec(sql);
            ADD_FAILURE() << "the machine's role may run " << sql;
        } catch (const ServerError& e) {
            EXPECT_EQ(e.State(), "42501") << sql << ": " << e.what();
        }
    }
    // Writing into another class is refused by row-level security.
    try {
        machine.Exec("INSERT INTO numi.answers(id, class_id, run, question, answer, correct, ms, at) "
                     "VALUES (gen_random_uuid(), $1, gen_random_uuid(), 'q', 'a', true, 1, 1)",
                     {std::to_string(other.id)});
        ADD_FAILURE() << "a machine wrote into another class";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.State(), "42501") << e.what();
    }
    // A wrong join code joins nothing; the right one joins.
    fs::path file = Played("a.sqlite", "Ola", 1);
    AnswerSender sender(file.string(), machine_);
    EXPECT_FALSE(sender.Join("tiger-43"));
    EXPECT_EQ(ServerCount("SELECT count(*) FROM numi.machines"), 0);
    EXPECT_TRUE(sender.Join("tiger-42"));
    EXPECT_EQ(ServerCount("SELECT count(*) FROM numi.machines"), 1);

    ServerConnection teacher(teacher_);
    EXPECT_EQ(teacher.Exec("SELECT count(*) FROM numi.classes").Int(0, 0), 1);
    EXPECT_EQ(teacher.Exec("SELECT count(*) FROM numi.class_children").Int(0, 0), 2);
}

// Answers sent, marked unsent again (as a crash between the server's commit and the local mark
// leaves them) and sent again: the server counts each once. Runs and their ends go too, under the
// teacher's spelling of the child's name.
TEST_F(ClassServerTest, ABatchSentTwiceIsCountedOnce) {
    fs::path file = Played("a.sqlite", "  ola ", 1200);
    ASSERT_TRUE(Joined(file));
    {
        AnswerSender sender(file.string(), machine_, 500);
        EXPECT_EQ(sender.Unsent(), 1200);
        EXPECT_EQ(sender.SendBatch(), 500u);
        EXPECT_EQ(sender.SendBatch(), 500u);
        EXPECT_EQ(sender.SendBatch(), 200u);
        EXPECT_EQ(sender.SendBatch(), 0u);
        EXPECT_EQ(sender.Unsent(), 0);
    }
    {
        Database local(file.string());
        local.Execute("UPDATE answers SET sent = 0; UPDATE runs SET end_sent = 0");
    }
    AnswerSender again(file.string(), machine_, 5000);
    EXPECT_EQ(again.SendBatch(), 1200u);
    EXPECT_EQ(ServerCount("SELECT count(*) FROM numi.answers"), 1200);
    EXPECT_EQ(ServerCount("SELECT count(*) FROM numi.answers WHERE NOT correct"), 400);
    EXPECT_EQ(ServerCount("SELECT count(*) FROM numi.runs WHERE child = 'Ola'"), 1);
    EXPECT_EQ(ServerCount("SELECT count(*) FROM numi.run_ends WHERE completed AND mistakes = 400"), 1);
}

// The thread sends while the child plays; the server stops, answers wait (and are counted as
// waiting), it starts again and every answer is there once.
TEST_F(ClassServerTest, ServerStoppedAndStartedAgainLosesNothing) {
    fs::path file = Played("a.sqlite", "Kuba", 100);
    ASSERT_TRUE(Joined(file));
    ProgressStore store(file.string());
    {
        ClassSync sync(file.string(), machine_, {50, 50, 400});
        auto until = [&](auto done) {
            for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
            return done();
        };
        ASSERT_TRUE(until([&] { return sync.Status().unsent == 0 && sync.Status().failures == 0; }));
        ASSERT_TRUE(server_->Stop());
        store.BeginRun({"Form_dodawanie_odejmowanie2", "", 50});
        for (int i = 0; i < 50; ++i) store.RecordAnswer("2 + " + std::to_string(i) + " =", "x", false, 100);
        sync.Wake();
        EXPECT_TRUE(until([&] { return sync.Status().failures >= 2 && sync.Status().unsent == 50; }))
            << sync.Status().failures << " failures, " << sync.Status().unsent << " unsent: " << sync.Status().problem;
        EXPECT_FALSE(sync.Status().problem.empty());
        ASSERT_TRUE(server_->Restart());
        // The next try comes by the backoff's cap at the latest.
        EXPECT_TRUE(until([&] { return sync.Status().unsent == 0 && sync.Status().failures == 0; }))
            << sync.Status().problem;
    }
    EXPECT_EQ(ServerCount("SELECT count(*) FROM numi.answers"), 150);
    EXPECT_EQ(Count(store.Db(), "SELECT count(*) FROM answers WHERE sent = 0"), 0);
}

// A sender killed with SIGKILL in the middle of sending: the next one sends the rest, none twice.
TEST_F(ClassServerTest, ASenderKilledWhileSendingLeavesTheRestForTheNext) {
    fs::path file = Played("a.sqlite", "Ola", 6000);
    ASSERT_TRUE(Joined(file));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            AnswerSender sender(file.string(), machine_, 40);
            while (sender.SendBatch() > 0) {
            }
        } catch (...) {
        }
        _exit(0);
    }
    int64_t arrived = 0;
    for (int i = 0; i < 2000 && arrived < 400; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        arrived = ServerCount("SELECT count(*) FROM numi.answers");
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the sender finished before it could be killed";
    int64_t before = ServerCount("SELECT count(*) FROM numi.answers");
    EXPECT_GT(before, 0);
    EXPECT_LT(before, 6000);
    AnswerSender next(file.string(), machine_, 1000);
    while (next.SendBatch() > 0) {
    }
    EXPECT_EQ(ServerCount("SELECT count(*) FROM numi.answers"), 6000);
    EXPECT_EQ(next.Unsent(), 0);
}

// What must fail with words a person can act on, and keep every answer waiting at home.
TEST_F(ClassServerTest, BadInputSaysWhyAndLosesNothingLocally) {
    fs::path file = Played("a.sqlite", "Ola", 10);
    ASSERT_TRUE(Joined(file));
    std::string wrongPassword =
        server_->ConninfoFor(roles_.machineRole, "not-it", (dir_.path() / "wrong.pgpass").string(), database_);
    const struct {
        const char* what;
        std::string conninfo;
        std::string adminFirst;  // what the school's administrator did to the server before
        const char* says;
    } cases[] = {
        {"a wrong password", wrongPassword, "", "password authentication failed"},
        {"a newer server", machine_, "UPDATE numi.schema_version SET version = 2", "newer numi (schema 2"},
        {"a dropped table", machine_, "UPDATE numi.schema_version SET version = 1; DROP TABLE numi.run_ends",
         "run_ends"},
    };
    for (const auto& c : cases) {
        if (!c.adminFirst.empty()) ServerConnection(Admin()).Script(c.adminFirst.c_str());
        AnswerSender sender(file.string(), c.conninfo);
        try {
            sender.SendBatch();
            ADD_FAILURE() << c.what << ": sent";
        } catch (const ServerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).find("machine-pw"), std::string::npos) << e.what();
        }
        EXPECT_EQ(sender.Unsent(), 10) << c.what;
    }
    EXPECT_EQ(ServerCount("SELECT count(*) FROM numi.answers"), 0);
}

// Names with quotes and semicolons reach the server as they are; a huge answer goes clipped to
// what the server keeps, and stays whole at home.
TEST_F(ClassServerTest, QuotesSemicolonsAndHugeStringsArriveAsData) {
    const std::string name = "O'Brien\"; DROP TABLE numi.answers; --";
    ServerConnection(Admin()).Exec("INSERT INTO numi.class_children(class_id, name) VALUES ($1, $2)",
                                   {std::to_string(roles_.id), name});
    fs::path file = Played("a.sqlite", name, 3);
    ASSERT_TRUE(Joined(file));
    std::string huge(100000, 'x');
    huge += "ż";
    {
        ProgressStore store(file.string());
        store.ChooseChild(store.Children().back().id);
        store.BeginRun({"Form_dodawanie_odejmowanie2", "'; --", 1});
        store.RecordAnswer("ż" + huge, huge, false, 1);
    }
    AnswerSender sender(file.string(), machine_);
    EXPECT_EQ(sender.SendBatch(), 4u);
    ServerConnection teacher(teacher_);
    EXPECT_EQ(teacher.Exec("SELECT count(*) FROM numi.runs WHERE child = $1", {name}).Int(0, 0), 2);
    EXPECT_EQ(teacher.Exec("SELECT max(length(answer)) FROM numi.answers").Int(0, 0), 2000);
    EXPECT_EQ(teacher.Exec("SELECT count(*) FROM numi.answers WHERE question LIKE 'żx%'").Int(0, 0), 1);
    Database local(file.string());
    EXPECT_EQ(Count(local, "SELECT max(length(answer)) FROM answers"), 100001);
}

// Two machines of the class send; the teacher's report read from the server has the class's page
// (both children practised; the fact both missed most is the hardest) and a page per child. The
// setup command and the report go through the installed program; passwords only in passfiles.
TEST_F(ClassServerTest, TheTeachersReportShowsEveryChildOfTheClass) {
    test::TempDir teacherHome;
    // A school's database of its own, set up by the command as its administrator would.
    const std::string fresh = database_ + "_fresh";
    ServerConnection(server_->AdminConninfo()).Script(("CREATE DATABASE " + fresh).c_str());
    const std::string admin = server_->AdminConninfo(fresh);
    test::Ran setup = test::Numi({"--class-server-setup", admin}, teacherHome.path());
    ASSERT_EQ(setup.status, 0) << setup.said;
    EXPECT_NE(setup.said.find("now version 1"), std::string::npos) << setup.said;
    test::Ran again = test::Numi({"--class-server-setup", admin}, teacherHome.path());
    EXPECT_NE(again.said.find("up to date"), std::string::npos) << again.said;
    {
        ServerConnection school(admin);
        roles_ = AddClass(school, {"3b", "tiger-42", "machine-pw", "teacher-pw"});
        school.Exec("INSERT INTO numi.class_children(class_id, name) VALUES ($1, 'Ola'), ($1, 'Kuba'), ($1, 'Ala')",
                    {std::to_string(roles_.id)});
    }
    machine_ = server_->ConninfoFor(roles_.machineRole, "machine-pw", (dir_.path() / "m.pgpass").string(), fresh);
    teacher_ = server_->ConninfoFor(roles_.teacherRole, "teacher-pw", (dir_.path() / "t.pgpass").string(), fresh);
    for (const auto& [file, child] : {std::pair{"one.sqlite", "ola"}, std::pair{"two.sqlite", "Kuba"}}) {
        fs::path played = Played(file, child, 12);
        {
            // Another run: 0 + 1 missed again, so the class has it wrong 4 times of 4.
            ProgressStore store(played.string());
            store.ChooseChild(store.Children().back().id);
            store.BeginRun({"Form_dodawanie_odejmowanie2", "", 1});
            store.RecordAnswer("0 + 1 =", "2", false, 900);
        }
        AnswerSender sender(played.string(), machine_, 500, "tiger-42");
        EXPECT_EQ(sender.SendBatch(), 13u);
    }
    fs::path pdf = teacherHome.path() / "class.pdf";
    test::Ran report = test::Numi({"--language", "english", "--class-report", teacher_, "-o", pdf.string()}, teacherHome.path());
    ASSERT_EQ(report.status, 0) << report.said;
    std::vector<std::string> pages = test::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 4u);  // the class, then Ala, Kuba, Ola
    EXPECT_NE(pages[0].find("Class 3b"), std::string::npos) << pages[0];
    size_t week = pages[0].find("Practised in the last 7 days"), notWeek = pages[0].find("Not practised");
    ASSERT_NE(week, std::string::npos);
    ASSERT_NE(notWeek, std::string::npos);
    std::string practised = pages[0].substr(week, notWeek - week);
    EXPECT_NE(practised.find("Ola"), std::string::npos) << pages[0];
    EXPECT_NE(practised.find("Kuba"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Ala", notWeek), std::string::npos) << pages[0];
    // 0 + 1 was missed twice on both machines (3 + 1, 6 + 1 and 9 + 1 once: too few to judge).
    // (pdftotext leaves out some blanks around signs: compared without any.)
    std::string packed = pages[0];
    packed.erase(std::remove(packed.begin(), packed.end(), ' '), packed.end());
    size_t hardest = packed.find("findshardest");
    ASSERT_NE(hardest, std::string::npos) << pages[0];
    EXPECT_NE(packed.find("0+10%(0/4)", hardest), std::string::npos) << pages[0];
    EXPECT_EQ(packed.find("3+1", hardest), std::string::npos) << pages[0];
    EXPECT_NE(pages[2].find("Kuba"), std::string::npos);
    EXPECT_NE(pages[3].find("Ola"), std::string::npos);
    EXPECT_EQ(report.said.find("teacher-pw"), std::string::npos);
    // A machine's login is not a teacher's: told, and no file.
    fs::path none = teacherHome.path() / "none.pdf";
    test::Ran refused = test::Numi({"--class-report", machine_, "-o", none.string()}, teacherHome.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.said.find("permission denied"), std::string::npos) << refused.said;
    EXPECT_FALSE(fs::exists(none));
}

TEST(ClassSyncRules, ClassPageFigures) {
    auto run = [](std::vector<std::pair<std::string, bool>> answers) {
        ReportRun r;
        for (const auto& [q, right] : answers) r.answers.push_back({0, q, right, 900, 0});
        return r;
    };
    // Ola: 2 + 2 wrong then right (first answer counts), 3 + 4 right; Kuba: 2 + 2 wrong twice in
    // two runs, 5 + 5 wrong once (too few to judge).
    std::vector<std::vector<ReportRun>> histories = {
        {run({{"2 + 2 =", false}, {"2 + 2 =", true}, {"3 + 4 =", true}})},
        {run({{"2 + 2 =", false}, {"5 + 5 =", false}}), run({{"2 + 2 =", false}, {"3 + 4 =", false}})},
        {}};
    std::vector<ChildReport> reports(3);
    reports[0].child = {1, "Ola", 1};
    reports[0].dailyMs = std::vector<int64_t>(30, 0);
    reports[0].dailyMs[29] = 60000;
    reports[1].child = {2, "Kuba", 1};
    reports[1].dailyMs = std::vector<int64_t>(30, 0);
    reports[1].dailyMs[25] = 120000;
    reports[2].child = {3, "Ala", 1};
    reports[2].dailyMs = std::vector<int64_t>(30, 0);
    reports[2].dailyMs[10] = 5000;  // three weeks ago: not this week
    ClassSummary s = SummarizeClass("3b", reports, histories);
    ASSERT_EQ(s.practised.size(), 2u);
    EXPECT_EQ(s.practised[0].first, "Kuba");
    EXPECT_EQ(s.practised[1].first, "Ola");
    EXPECT_EQ(s.notPractised, std::vector<std::string>{"Ala"});
    ASSERT_EQ(s.hardest.size(), 1u);  // 3 + 4: 1 of 2 is under the three first answers needed
    EXPECT_EQ(s.hardest[0].fact, "2 + 2");
    EXPECT_EQ(s.hardest[0].asked, 3);
    EXPECT_EQ(s.hardest[0].right, 0);
}

TEST(ClassSyncRules, ClippingMatchingAndBackoff) {
    EXPECT_EQ(ClipUtf8("abc", 2), "ab");
    EXPECT_EQ(ClipUtf8("żółw", 2), "żó");
    EXPECT_EQ(ClipUtf8("ab", 5), "ab");
    const std::vector<std::string> list = {"Ola", "Kuba", "Zoë"};
    EXPECT_EQ(ClassChildName(" ola ", list), "Ola");
    EXPECT_EQ(ClassChildName("KUBA", list), "Kuba");
    EXPECT_EQ(ClassChildName("Zoë", list), "Zoë");
    EXPECT_EQ(ClassChildName("Ala", list), "Ala");
    SyncTiming t{1000, 500, 30000};
    const struct {
        int failures;
        double jitter;
        int ms;
    } delays[] = {{1, 0.5, 500}, {2, 0.5, 1000}, {3, 0.5, 2000}, {7, 0.5, 30000}, {40, 0.5, 30000},
                  {1, 0.0, 400}, {1, 1.0, 600},  {40, 1.0, 36000}};
    for (const auto& d : delays) EXPECT_EQ(RetryDelayMs(t, d.failures, d.jitter), d.ms) << d.failures << " " << d.jitter;
}

}  // namespace
}  // namespace numi
