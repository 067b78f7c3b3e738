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

#include <sys/stat.h>

#include "app/command_line.h"
#include "app/form_registry.h"
#include "classroom/class_joining.h"
#include "classroom/class_sync.h"
#include "classroom/server_schema.h"
#include "harness.h"
#include "private_server.h"
#include "extras/report_screen.h"
#include "menu/children_page.h"
#include "menu/class_page.h"
#include "menu/main_menu.h"
#include "progress/progress_opening.h"
#include "progress/progress_store.h"
#include "services/settings.h"
#include "services/settings_store.h"
#include "services/shared_state.h"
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
    // The class by the command, which prints what the teacher hands out.
    test::Ran added = test::Numi({"--class-add", admin, "--class-name", "3b", "--child", "Ola", "--child", "Kuba", "--child", "Ala"},
                                 teacherHome.path());
    ASSERT_EQ(added.status, 0) << added.said;
    auto after = [&](const std::string& label, size_t from) {
        size_t at = added.said.find(label, from);
        if (at == std::string::npos) return std::pair<std::string, size_t>{"", at};
        at = added.said.find_first_not_of(' ', at + label.size());
        size_t end = added.said.find('\n', at);
        return std::pair<std::string, size_t>{added.said.substr(at, end - at), end};
    };
    auto [machineLogin, m1] = after("login", 0);
    auto [machinePassword, m2] = after("password", m1);
    auto [code, m3] = after("join code", m2);
    auto [teacherLogin, t1] = after("login", m3);
    auto [teacherPassword, t2] = after("password", t1);
    ASSERT_FALSE(teacherPassword.empty()) << added.said;
    EXPECT_EQ(machinePassword.size(), 20u);
    EXPECT_NE(machinePassword, teacherPassword);
    EXPECT_EQ(code.size(), 9u) << code;
    machine_ = server_->ConninfoFor(machineLogin, machinePassword, (dir_.path() / "m.pgpass").string(), fresh);
    teacher_ = server_->ConninfoFor(teacherLogin, teacherPassword, (dir_.path() / "t.pgpass").string(), fresh);
    // A server without numi's schema: told what to run first.
    test::Ran early = test::Numi({"--class-add", server_->AdminConninfo(), "--class-name", "4a"}, teacherHome.path());
    EXPECT_EQ(early.status, 1);
    EXPECT_NE(early.said.find("run numi --class-server-setup"), std::string::npos) << early.said;
    for (const auto& [file, child] : {std::pair{"one.sqlite", "ola"}, std::pair{"two.sqlite", "Kuba"}}) {
        fs::path played = Played(file, child, 12);
        {
            // Another run: 0 + 1 missed again, so the class has it wrong 4 times of 4.
            ProgressStore store(played.string());
            store.ChooseChild(store.Children().back().id);
            store.BeginRun({"Form_dodawanie_odejmowanie2", "", 1});
            store.RecordAnswer("0 + 1 =", "2", false, 900);
        }
        AnswerSender sender(played.string(), machine_, 500, code);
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
    EXPECT_EQ(report.said.find(teacherPassword), std::string::npos);
    // A machine's login is not a teacher's: told, and no file.
    fs::path none = teacherHome.path() / "none.pdf";
    test::Ran refused = test::Numi({"--class-report", machine_, "-o", none.string()}, teacherHome.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.said.find("permission denied"), std::string::npos) << refused.said;
    EXPECT_FALSE(fs::exists(none));
}

// The settings of a test's own PGPASSFILE, put back when the test ends.
struct PassFileEnv {
    explicit PassFileEnv(const fs::path& file) {
        if (const char* was = std::getenv("PGPASSFILE")) before = was;
        setenv("PGPASSFILE", file.c_str(), 1);
    }
    ~PassFileEnv() {
        if (before) setenv("PGPASSFILE", before->c_str(), 1);
        else unsetenv("PGPASSFILE");
    }
    std::optional<std::string> before;
};

struct PageScript {
    test::HeadlessApp& h;
    std::vector<std::function<void()>> steps;
    // A field's dialog: opened by its button, emptied, typed into, taken.
    void Field(SpeedButton* button, const std::string& text) {
        steps.push_back([this, button] { h.ClickOn(button); });
        steps.push_back([this, text] {
            for (int i = 0; i < 300; ++i) h.Press(SDLK_BACKSPACE);
            h.Type(text);
            h.Press(SDLK_RETURN);
        });
    }
    void Then(std::function<void()> step) { steps.push_back(std::move(step)); }
    // Steps 100 ms of virtual time apart, each in whatever modal loop runs then.
    void Run(Form& first) {
        int64_t at = h.clock().NowMs();
        for (auto& step : steps) h.At(at += 100, std::move(step));
        first.ShowModal();
    }
};

std::string TopName(test::HeadlessApp& h) { return h.app().TopForm() ? h.app().TopForm()->Name() : ""; }

template <typename Done>
bool WithinSeconds(int seconds, Done done) {
    for (int i = 0; i < seconds * 40 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return done();
}

// A parent joins from the class page (settings, children, class) with what the teacher gave: the
// password goes to the password file, private and beside the lines it had, never to the settings;
// the answers arrive; while the server is away the menu's corner shows how many wait and the page
// says why; leaving takes the line out again and stops the sending.
TEST_F(ClassServerTest, AParentJoinsFromTheClassPageAndTheAnswersArrive) {
    // A password with the characters the password file escapes, and a quote.
    const std::string password = "pa:ss\\wo'rd";
    ClassRoles fifth;
    {
        ServerConnection school(Admin());
        fifth = AddClass(school, {"5c", "lynx-7", password, "t5"});
    }
    test::AllForms f("[inne]\r\nLanguage=english\r\n");
    const fs::path pass = dir_.path() / "home.pgpass";
    const std::string elsewhere = "elsewhere:5432:*:someone:kept\\:as it was";
    test::WriteFile(pass, "# the school's other server\n" + elsewhere + "\n");
    chmod(pass.c_str(), 0644);
    PassFileEnv env(pass);
    Services().ProgressFile = Played("page.sqlite", "Ola", 30);
    StartProgress();
    ASSERT_EQ(Services().Uplink, nullptr);
    auto& page = *static_cast<TForm_klasa*>(Forms().Form_klasa);
    auto& children = *static_cast<TForm_dzieci*>(Forms().Form_dzieci);
    std::string portNote, neededNote, joinedState;
    PageScript script{f.h, {}};
    script.Then([&] { f.h.ClickOn(children.Btn_klasa); });
    script.Then([&] { f.h.ClickOn(page.Btn_dolacz); });
    script.Then([&] { neededNote = page.Label_uwaga->Caption(); });
    script.Field(page.Btn_serwer, server_->Socket());
    script.Field(page.Btn_port, "70000");
    script.Then([&] {
        portNote = static_cast<Label*>(test::FindControl(*page.LineDialog, "Label_uwaga"))->Caption();
        for (int i = 0; i < 5; ++i) f.h.Press(SDLK_BACKSPACE);
        f.h.Type(std::to_string(server_->Port()));
        f.h.Press(SDLK_RETURN);
    });
    script.Field(page.Btn_baza, database_);
    script.Field(page.Btn_login, fifth.machineRole);
    script.Field(page.Btn_haslo, password);
    script.Field(page.Btn_kod, "lynx-7");
    script.Then([&] { f.h.ClickOn(page.Btn_dolacz); });
    script.Then([&] {
        joinedState = page.Label_stan->Caption();
        f.h.Press(SDLK_ESCAPE);
    });
    script.Then([&] { f.h.Press(SDLK_ESCAPE); });
    script.Run(children);
    EXPECT_EQ(neededNote, "The server, the login and the join code are needed to join a class.");
    EXPECT_EQ(portNote, "A port is a number from 1 to 65535.");
    EXPECT_NE(joinedState.find("class"), std::string::npos) << joinedState;
    EXPECT_EQ(page.Btn_haslo->Caption(), "Password: not given");  // written away, not held by the page

    // The settings name the server and the code, never the password; the file has it, privately.
    const std::string settingsFile = test::ReadFile(SettingsPath());
    EXPECT_NE(settingsFile.find(fifth.machineRole), std::string::npos) << settingsFile;
    EXPECT_NE(settingsFile.find("lynx-7"), std::string::npos) << settingsFile;
    EXPECT_EQ(settingsFile.find("wo'rd"), std::string::npos) << settingsFile;
    EXPECT_EQ(settingsFile.find("wo\\'rd"), std::string::npos) << settingsFile;
    const std::string passText = test::ReadFile(pass);
    EXPECT_NE(passText.find("# the school's other server\n" + elsewhere + "\n"), std::string::npos) << passText;
    EXPECT_NE(passText.find(":pa\\:ss\\\\wo'rd\n"), std::string::npos) << passText;
    struct stat st {};
    ASSERT_EQ(stat(pass.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // libpq found the password: everything arrives, in the fifth class.
    ASSERT_NE(Services().Uplink, nullptr);
    ClassUplink& uplink = *Services().Uplink;
    EXPECT_TRUE(WithinSeconds(20, [&] { return uplink.State().looked && uplink.State().waiting == 0; }))
        << uplink.State().problem;
    EXPECT_EQ(uplink.State().problem, "");
    EXPECT_EQ(ServerCount(("SELECT count(*) FROM numi.answers WHERE class_id = " + std::to_string(fifth.id)).c_str()), 30);

    // The server away: the answers of a new run wait, the menu's corner counts them, the page says why.
    ASSERT_TRUE(server_->Stop());
    auto* store = dynamic_cast<ProgressStore*>(Services().Progress.get());
    ASSERT_NE(store, nullptr);
    store->BeginRun({"Form_dodawanie_odejmowanie2", "", 2});
    store->RecordAnswer("1 + 1 =", "3", false, 800);
    store->RecordAnswer("1 + 1 =", "2", true, 800);
    uplink.AnswerKept();
    EXPECT_TRUE(WithinSeconds(20, [&] { return uplink.State().waiting == 2 && !uplink.State().problem.empty(); }))
        << uplink.State().waiting << " " << uplink.State().problem;
    f.h.clock().SleepMs(1100);
    f.h.app().ProcessMessages();
    EXPECT_TRUE(f.menu->Label_niewyslane->Visible());
    EXPECT_EQ(f.menu->Label_niewyslane->Caption(), "\u21E1 2");
    page.ShowState();
    EXPECT_EQ(page.Label_stan->Caption().rfind("The class server cannot be reached now", 0), 0u) << page.Label_stan->Caption();
    EXPECT_EQ(page.Label_stan->Caption().find(password), std::string::npos);
    ASSERT_TRUE(server_->Restart());
    EXPECT_TRUE(WithinSeconds(45, [&] { return uplink.State().waiting == 0 && uplink.State().problem.empty(); }))
        << uplink.State().problem;
    f.h.clock().SleepMs(1100);
    f.h.app().ProcessMessages();
    EXPECT_FALSE(f.menu->Label_niewyslane->Visible());
    EXPECT_EQ(ServerCount(("SELECT count(*) FROM numi.answers WHERE class_id = " + std::to_string(fifth.id)).c_str()), 32);

    // Leaving: no sender, no server in the settings, only the school's other line in the file.
    PageScript leave{f.h, {}};
    leave.Then([&] { f.h.ClickOn(page.Btn_opusc); });
    leave.Then([&] {
        joinedState = page.Label_stan->Caption();
        f.h.Press(SDLK_ESCAPE);
    });
    leave.Run(page);
    EXPECT_EQ(joinedState, "This machine is in no class. Answers are kept on this machine only.");
    EXPECT_EQ(Services().Uplink, nullptr);
    EXPECT_EQ(CurrentSettings().ClassServer, "");
    EXPECT_EQ(test::ReadFile(pass), "# the school's other server\n" + elsewhere + "\n");
}

// The teacher's report from the class page: the teacher's login and password asked for (the
// password used once, kept nowhere); a wrong one is told on the page; the right one shows the class
// page and each child, and saves the whole class in one PDF.
TEST_F(ClassServerTest, TheTeachersReportFromTheClassPage) {
    fs::path played = Played("a.sqlite", "Ola", 12);
    {
        AnswerSender sender(played.string(), machine_, 500, "tiger-42");
        ASSERT_EQ(sender.SendBatch(), 12u);
    }
    test::AllForms f("[inne]\r\nLanguage=english\r\n");
    test::TempDir saveTo;
    PassFileEnv env(dir_.path() / "no.pgpass");
    ClassAddress school{server_->Socket(), std::to_string(server_->Port()), database_, roles_.machineRole, false, {}};
    CurrentSettings().ClassServer = ConninfoOf(school);
    auto& page = *static_cast<TForm_klasa*>(Forms().Form_klasa);
    auto& report = *static_cast<TForm_raport*>(Forms().Form_raport);
    report.FindFolders = [&] { return SaveFolders{saveTo.path(), "", ""}; };
    std::string wrongNote, firstPage;
    size_t pages = 0;
    PageScript script{f.h, {}};
    for (const char* typed : {"not-it", "teacher-pw"}) {
        script.Then([&] { f.h.ClickOn(page.Btn_nauczyciel); });
        script.Then([&] {
            f.h.Type(roles_.teacherRole);
            f.h.Press(SDLK_RETURN);
        });
        script.Then([&, typed] {
            f.h.Type(typed);
            f.h.Press(SDLK_RETURN);
        });
    }
    // (the first try ends on the page with its note; the second on the report)
    script.steps.insert(script.steps.begin() + 3, [&] { wrongNote = page.Label_uwaga->Caption(); });
    script.Then([&] {
        pages = report.PageCount();
        firstPage = TopName(f.h);
        f.h.Press(SDLK_RIGHT);
    });
    script.Then([&] { f.h.ClickOn(report.Btn_dom); });
    script.Then([&] { f.h.Press(SDLK_ESCAPE); });
    script.Then([&] { f.h.Press(SDLK_ESCAPE); });
    script.Run(page);
    EXPECT_EQ(wrongNote.rfind("The class could not be read from the server.", 0), 0u) << wrongNote;
    EXPECT_NE(wrongNote.find("password authentication failed"), std::string::npos) << wrongNote;
    EXPECT_EQ(wrongNote.find("not-it"), std::string::npos) << wrongNote;
    EXPECT_EQ(firstPage, "Form_raport");
    EXPECT_EQ(pages, 3u);  // the class, Kuba, Ola
    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(saveTo.path())) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename().string().rfind("numi-class-3b-", 0), 0u) << saved[0];
    std::vector<std::string> texts = test::PageTexts(saved[0]);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("Class 3b"), std::string::npos) << texts[0];
    EXPECT_NE(texts[2].find("Ola"), std::string::npos);
    // Nothing of the teacher's is kept: not in the settings, not in a password file.
    EXPECT_EQ(test::ReadFile(SettingsPath()).find("teacher-pw"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_.path() / "no.pgpass"));
    EXPECT_EQ(TopName(f.h), "Form_menu_glowne");
}

TEST(ClassJoiningTest, AddressesGoThroughTheSettingsAsTheyWere) {
    const struct {
        ClassAddress address;
    } cases[] = {
        {{"school.local", "", "numi", "numi_class_3_machine", true, {}}},
        {{"/tmp/a folder/with 'quotes' and \\", "6543", "db one", "o'brien", false, {}}},
        {{"10.0.0.5", "5432", "", "m", false, {{"sslmode", "require"}, {"sslrootcert", "/etc/school/ca.crt"}}}},
    };
    for (const auto& c : cases) {
        ClassAddress back = AddressOf(ConninfoOf(c.address));
        EXPECT_EQ(back.host, c.address.host);
        EXPECT_EQ(back.port, c.address.port);
        EXPECT_EQ(back.database, c.address.database);
        EXPECT_EQ(back.login, c.address.login);
        EXPECT_EQ(back.checkServer, c.address.checkServer);
        EXPECT_EQ(back.other, c.address.other) << ConninfoOf(c.address);
    }
    // A password written there by hand is not carried on; a string libpq cannot read is nothing.
    ClassAddress by = AddressOf("host=s user=m password=secret passfile=/p");
    EXPECT_EQ(ConninfoOf(by), "host='s' user='m' passfile='/p'");
    EXPECT_EQ(PasswordFileFor(by), fs::path("/p"));
    EXPECT_EQ(ConninfoOf(AddressOf("host='unclosed")), "");
}

TEST(ClassJoiningTest, ThePasswordFileKeepsItsOtherLinesAndIsPrivate) {
    test::TempDir dir;
    const fs::path file = dir.path() / "pgpass";
    const ClassAddress a{"school:a", "", "", "m\\1", false, {}};
    EXPECT_EQ(PasswordLine(a, "p:w\\"), "school\\:a:5432:m\\\\1:m\\\\1:p\\:w\\\\");
    EXPECT_EQ(PasswordLine({"", "6000", "numi", "m", false, {}}, "x"), "localhost:6000:numi:m:x");
    // No file yet: made private; a second password replaces the first.
    ASSERT_FALSE(KeepPassword(file, a, "one"));
    ASSERT_FALSE(KeepPassword(file, a, "two"));
    EXPECT_EQ(test::ReadFile(file), PasswordLine(a, "two") + "\n");
    // The lines it had stay, whatever they are; the file ends private even when it was not.
    const std::string others = "# comment\n*:*:*:*:wild\nschool\\:a:5432:other:m\\\\1:kept\nnot a line\n";
    test::WriteFile(file, others + PasswordLine(a, "old") + "\n");
    chmod(file.c_str(), 0644);
    ASSERT_FALSE(KeepPassword(file, a, "new"));
    EXPECT_EQ(test::ReadFile(file), others + PasswordLine(a, "new") + "\n");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_FALSE(ForgetPassword(file, a));
    EXPECT_EQ(test::ReadFile(file), others);
    // Forgetting where nothing is kept writes nothing; no home folder is no file.
    ASSERT_FALSE(ForgetPassword(dir.path() / "none", a));
    EXPECT_FALSE(fs::exists(dir.path() / "none"));
    EXPECT_TRUE(KeepPassword("", a, "x"));
}

TEST(ClassSyncRules, ClassCommandLines) {
    CommandLine add = ParseCommandLine({"--class-add", "host=s", "--class-name", "3b", "--child", "Ola", "--child=Kuba"});
    EXPECT_EQ(add.action, CommandLine::Action::ClassAdd);
    EXPECT_EQ(add.conninfo, "host=s");
    EXPECT_EQ(add.className, "3b");
    EXPECT_EQ(add.children, (std::vector<std::string>{"Ola", "Kuba"}));
    const struct {
        std::vector<std::string> args;
        const char* says;
    } mistakes[] = {
        {{"--class-add", "host=s"}, "needs --class-name"},
        {{"--class-add", "host=s", "--class-name", ""}, "needs --class-name"},
        {{"--class-add", "host=s", "--class-name", "3b", "--class-report", "host=s"}, "one at a time"},
        {{"--class-add", "host=s", "--class-name", "3b", "-o", "x.pdf"}, "no other option"},
        {{"--class-name", "3b"}, "goes with --class-add"},
        {{"--class-add"}, "needs the class server's connection string"},
    };
    for (const auto& m : mistakes) {
        CommandLine c = ParseCommandLine(m.args);
        EXPECT_EQ(c.action, CommandLine::Action::Mistake) << m.says;
        EXPECT_NE(c.mistake.find(m.says), std::string::npos) << c.mistake;
    }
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
        {},
        {}};
    std::vector<ChildReport> reports(4);
    reports[0].child = {1, "Ola", 1};
    reports[0].dailyMs = std::vector<int64_t>(30, 0);
    reports[0].dailyMs[29] = 60000;
    reports[1].child = {2, "Kuba", 1};
    reports[1].dailyMs = std::vector<int64_t>(30, 0);
    reports[1].dailyMs[25] = 120000;
    reports[2].child = {3, "Ala", 1};
    reports[2].dailyMs = std::vector<int64_t>(30, 0);
    reports[2].dailyMs[10] = 5000;  // three weeks ago: not this week
    // Zoë's one run this week has no length that can be believed (or ended in the millisecond it began).
    reports[3].child = {4, "Zoë", 1};
    reports[3].dailyMs = std::vector<int64_t>(30, 0);
    reports[3].dailyRuns = std::vector<int>(30, 0);
    reports[3].dailyRuns[28] = 1;
    ClassSummary s = SummarizeClass("3b", reports, histories);
    ASSERT_EQ(s.practised.size(), 3u);
    EXPECT_EQ(s.practised[0].first, "Kuba");
    EXPECT_EQ(s.practised[1].first, "Ola");
    EXPECT_EQ(s.practised[2].first, "Zoë");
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
