#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/form_registry.h"
#include "exercises/exercise_form.h"
#include "harness.h"
#include "services/shared_state.h"
#include "services/activity_log.h"
#include "services/run_protocol.h"
#include "services/sound.h"
#include "exercises/summary_form.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

TEST(ProtocolTest, CreatureCrossesTheScreenInCountSteps) {
    const struct {
        int count;
        int perCall;
        int end;
    } cases[] = {{10, 90, 813}, {20, 45, 813}, {40, 24, 873}, {1, 888, 801}};
    for (const auto& c : cases) {
        test::HeadlessApp h;
        test::ResetState();
        Form form("Form_test");
        CurrentRun().CreatureX = kCreatureStart;
        int64_t before = h.clock().NowMs();
        AdvanceCreature(c.count, form);
        EXPECT_EQ(CurrentRun().CreatureX, kCreatureStart + c.perCall) << c.count;
        EXPECT_EQ(h.clock().NowMs() - before, c.perCall / 3 * 10) << c.count;  // 10 ms a step
        for (int i = 1; i < c.count; ++i) AdvanceCreature(c.count, form);
        EXPECT_EQ(CurrentRun().CreatureX, c.end) << c.count;
    }
    test::HeadlessApp h;
    Form form("Form_test");
    CurrentRun().CreatureX = 100;
    AdvanceCreature(0, form);
    EXPECT_EQ(CurrentRun().CreatureX, 100);
}

TEST(ProtocolTest, ANewExerciseDrawsItsCreatureWithItsSummaryBackground) {
    test::HeadlessApp h;
    test::ResetState();
    test::ProgramDirFixture program;
    // Creature 1..30 pictures: a green block, drawn where the creature walks.
    cairo_surface_t* green = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 87, 53);
    cairo_t* cr = cairo_create(green);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    for (int n = 1; n <= 30; ++n)
        for (const std::string name : {"stworek", "tlo_pods"}) {
            fs::path file = program.data() / (name + std::to_string(n) + ".numi");
            fs::remove(file);  // the installation's own, linked into the fixture
            cairo_surface_write_to_png(green, file.c_str());
        }
    cairo_surface_destroy(green);
    TForm_podsumowanie summary;
    Forms().Form_podsumowanie = &summary;
    Form form("Form_test");
    form.SetColor(colors::Black);
    form.Show();
    CurrentRun().CreatureX = kCreatureStart;
    AdvanceCreature(20, form);
    EXPECT_NE(CurrentRun().CreatureFile.find("stworek"), std::string::npos);
    EXPECT_FALSE(summary.Image_tlo->GetPicture().Empty());
    cairo_surface_t* frame = h.app().Frame();
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(frame) + y * cairo_image_surface_get_stride(frame))[x];
    };
    EXPECT_EQ(pixel(20, 560) & 0xFFFFFF, 0x00FF00u);  // the creature spans x = -42 .. 44
    EXPECT_EQ(pixel(200, 560) & 0xFFFFFF, 0u);
    Forms().Form_podsumowanie = nullptr;
}

TEST(ProtocolTest, ACreatureStepRedrawsOnlyItsPlaceAndLeavesNoTrail) {
    // A creature with see-through edges round an opaque body, on a large screen.
    test::HeadlessApp h({1920, 1080});
    test::ResetState();
    test::ProgramDirFixture program;
    cairo_surface_t* creature = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 87, 53);
    cairo_t* cr = cairo_create(creature);
    cairo_set_source_rgb(cr, 1, 1, 0);
    cairo_arc(cr, 43, 30, 20, 0, 6.3);
    cairo_fill(cr);
    cairo_destroy(cr);
    for (int n = 1; n <= 30; ++n) {
        fs::path file = program.data() / ("stworek" + std::to_string(n) + ".numi");
        fs::remove(file);
        cairo_surface_write_to_png(creature, file.c_str());
    }
    cairo_surface_destroy(creature);
    Form form("Form_test");
    form.SetColor(colors::Navy);
    form.Show();
    h.app().ProcessMessages();
    std::vector<Rect> changed;
    std::vector<int64_t> shownAt;
    h.display().whilePresenting = [&] {
        changed.push_back(h.display().lastChanged());
        shownAt.push_back(h.clock().NowMs());
    };
    CurrentRun().CreatureX = kCreatureStart;
    const int64_t start = h.clock().NowMs();
    AdvanceCreature(10, form);  // from x = -87 to x = 3, 3 pixels a step, one every 10 ms
    // Steps come faster than a screen refreshes: they are shown two at a time, at an even pace no
    // faster than the screen's, and the walk takes as long as thirty steps of 10 ms.
    EXPECT_EQ(h.clock().NowMs() - start, 30 * kCreatureStepMs);
    // The first step alone, then fourteen pairs (the last step is shown by the next message pass).
    ASSERT_EQ(changed.size(), 15u);
    // (The first frames wait for the screen's own frame before them.)
    for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_GE(shownAt[i] - shownAt[i - 1], Application::kFrameMs);
    for (size_t i = 3; i < shownAt.size(); ++i) EXPECT_EQ(shownAt[i] - shownAt[i - 1], 2 * kCreatureStepMs) << testing::PrintToString(shownAt);
    const double scale = h.app().Box().scale;
    for (const Rect& r : changed) {
        EXPECT_LE(r.w, static_cast<int>((87 + 2 * 3) * scale) + 4);
        EXPECT_LE(r.h, static_cast<int>(53 * scale) + 4);
    }
    cairo_surface_t* frame = h.app().Frame();
    auto design = [&](int x, int y) {
        Point p = DesignToWindow(h.app().Box(), x + 0.5, y + 0.5);
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(frame) + p.y * cairo_image_surface_get_stride(frame))[p.x] &
               0xFFFFFF;
    };
    const uint32_t navy = 0x000080;
    EXPECT_EQ(design(1, 577), navy);   // where it walked: no trail
    EXPECT_EQ(design(5, 549), navy);   // its see-through corner: the screen's own colour
    EXPECT_EQ(design(46, 577), 0xFFFF00u);  // its body
}

// An exercise made of nothing but the kit's run steps.
struct StepsOnly : ExerciseForm {
    explicit StepsOnly(ExerciseIdentity identity = {kGameAddSubtractNumbers}) : ExerciseForm("Form_test", identity) {}
    using ExerciseForm::AnswerRight;
    using ExerciseForm::AnswerWrong;
    using ExerciseForm::Praise;
    using ExerciseForm::StartRun;
    using ExerciseForm::TasksLeft;
    using ExerciseForm::Then;
    using ExerciseForm::ThenFinishRun;
    using ExerciseForm::ThenWalkCreature;
    using ExerciseForm::ThenWhenVoiceEnds;
};

TEST(ProtocolTest, RemarksAreColouredByGameAndNeverRepeat) {
    test::HeadlessApp h;
    test::ResetState();
    StepsOnly snake({kGameSnake}), adding({kGameAddSubtractNumbers});
    Services().PraiseList = {"Great", "Super"};
    Services().CorrectionList = {"Try again"};
    snake.AnswerWrong("", "");
    EXPECT_EQ(snake.Label_komentarz->Caption(), "Try again");
    EXPECT_EQ(snake.Label_komentarz->GetFont().color, Color::FromNumber(5592562));
    adding.AnswerWrong("", "");
    EXPECT_EQ(adding.Label_komentarz->GetFont().color, Color::FromNumber(2168011));
    EXPECT_EQ(Services().LastCorrection, 1);  // a one-entry list simply repeats its entry
    adding.Praise("2 + 3 =?", "5");
    EXPECT_EQ(adding.Label_komentarz->GetFont().color, colors::Lime);
    GiveFeedback(1, nullptr, colors::Red);  // no label: nothing is shown, the remark is still chosen
    EXPECT_EQ(Services().CurrentRemark, Services().PraiseList[Services().LastPraise - 1]);

    // Within one second the generator repeats itself, so the no-repeat rule is what keeps two
    // praises apart.
    Services().PraiseList.assign(3, "?" "?!!?" "?");
    std::vector<int> clips;
    for (int i = 0; i < 30; ++i) {
        adding.Praise("2 + 3 =?", "5");
        clips.push_back(Services().LastPraise);
        h.clock().SleepMs(i % 3 == 0 ? 1000 : 100);
    }
    for (size_t i = 1; i < clips.size(); ++i) EXPECT_NE(clips[i], clips[i - 1]) << i;
    for (int c : clips) EXPECT_TRUE(c >= 1 && c <= 3);
}

TEST(ProtocolTest, AStepAfterTheVoiceWaitsOnlyForAPlayingClip) {
    test::HeadlessApp h;
    test::CurrentDirFixture cwd;
    test::ResetState(700);
    StepsOnly exercise;
    exercise.Show();
    int64_t ranAt = -1;
    exercise.ThenWhenVoiceEnds(50);
    exercise.Then(0, [&] { ranAt = h.clock().NowMs(); });
    h.app().Settle();
    EXPECT_EQ(ranAt, 0);
    fs::create_directories(cwd.dir() / "vocal" / "Lumo");
    test::WriteFile(cwd.dir() / "vocal" / "Lumo" / "p1.mp3", "x");
    ApplyVoicePack(SetUpVoicePack({"Lumo"}));
    PlayVoice("p1");
    exercise.ThenWhenVoiceEnds(50);
    exercise.Then(0, [&] { ranAt = h.clock().NowMs(); });
    h.app().Settle();
    EXPECT_EQ(ranAt, 700);
}


// The run steps every exercise is built from: instruction, answers with counters, feedback,
// creature and log, then the summary after a plain pause, closed by a key.
TEST(ProtocolTest, TheRunStepsCountFeedLogAndEndOnTheSummary) {
    test::HeadlessApp h;
    test::CurrentDirFixture cwd;
    RecordingSoundOutput& sound = test::ResetState();
    Settings& settings = CurrentSettings();
    RunState& run = CurrentRun();
    ProgramServices& services = Services();
    services.Texts = {{"oth/logi1", "Mistakes"}, {"oth/logi2", "left early"}, {"oth/logi3", "Task"},
               {"oth/logi4", "answer"}, {"oth/str5", "Bravo"}, {"p/p5", "Add the numbers"},
               {"summary/right", "%1 of %2 right"}};
    services.PraiseList = {"Great", "Super"};
    services.CorrectionList = {"Oops", "Again"};
    settings.LoggingOn = true;
    settings.QuestionCount = 7;
    fs::create_directories(cwd.dir() / "vocal" / "Lumo");
    test::WriteFile(cwd.dir() / "vocal" / "Lumo" / "p5.mp3", "x");
    ApplyVoicePack(SetUpVoicePack({"Lumo"}));
    StepsOnly exercise;
    Forms().Form_dodawanie_odejmowanie2 = &exercise;
    TForm_podsumowanie summary;
    Forms().Form_podsumowanie = &summary;
    exercise.Show();

    run.MistakeCount = 5;
    run.CreatureX = 300;
    exercise.StartRun("p5", 3, true);
    EXPECT_EQ(exercise.Label_komentarz->Caption(), "Add the numbers");
    EXPECT_EQ(run.QuestionsLeft, 3);
    EXPECT_EQ(run.MistakeCount, 0);
    EXPECT_EQ(run.CreatureX, kCreatureStart);
    EXPECT_NE(std::find(sound.calls.begin(), sound.calls.end(), "PlayStream p5.mp3"), sound.calls.end());

    auto right = [&](const std::string& task, const std::string& given) {
        exercise.AnswerRight(task, given);
        EXPECT_EQ(exercise.Label_komentarz->GetFont().color, colors::Lime);
        exercise.ThenWalkCreature();
        h.app().Settle();
    };
    right("7 + 5 = ?", "12");
    exercise.AnswerWrong("3 + 4 = ?", "6");
    EXPECT_EQ(exercise.Label_komentarz->GetFont().color, WrongRemarkColour(kGameAddSubtractNumbers));
    right("3 + 4 = ?", "7");
    EXPECT_TRUE(exercise.TasksLeft());
    right("9 - 2 = ?", "7");
    EXPECT_FALSE(exercise.TasksLeft());
    EXPECT_EQ(run.MistakeCount, 1);
    // Seven questions to cross the screen: s = (887 div 7) div 3 = 42, 43 steps of 3 a walk.
    EXPECT_EQ(run.CreatureX, -87 + 3 * 43 * 3);

    int64_t before = h.clock().NowMs();
    exercise.ThenFinishRun(1000);
    h.app().Settle();
    EXPECT_EQ(h.clock().NowMs() - before, 1000);
    h.app().ProcessMessages();
    EXPECT_TRUE(summary.IsShown());
    EXPECT_EQ(summary.Label_bledy->Caption(), "1");
    EXPECT_EQ(summary.Label_opis->Caption(), "Mistakes:");
    EXPECT_EQ(summary.Label_brawo->Caption(), "");
    // Three questions, the second answered wrong first: a third missed, one star.
    EXPECT_EQ(summary.Label_wynik->Caption(), "2 of 3 right");
    EXPECT_EQ(summary.Stars(), 1);
    h.KeyAt(h.clock().NowMs() + 100, SDLK_SPACE);
    h.app().WaitMs(200);
    EXPECT_FALSE(summary.IsShown());
    EXPECT_TRUE(summary.Image_tlo->GetPicture().Empty());
    EXPECT_EQ(sound.playingMusic, "m0a.numi");

    std::vector<std::string> lines = test::LogLines(true);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1].substr(0, 6), "....:[");
    EXPECT_NE(lines[1].find("]:..:[Add the numbers]:...."), std::string::npos);
    EXPECT_EQ(lines[2], "[+] Task 7 + 5 = ? answer 12");
    EXPECT_EQ(lines[3], "[-] Task 3 + 4 = ? answer 6");
    EXPECT_EQ(lines[4], "[+] Task 3 + 4 = ? answer 7");
    EXPECT_EQ(lines[5], "[+] Task 9 - 2 = ? answer 7");
    EXPECT_EQ(lines[6], "....:[Mistakes: 1]:....");
    Forms().Form_podsumowanie = nullptr;
    Forms().Form_dodawanie_odejmowanie2 = nullptr;
}

// An exercise that keeps its answers out of the log, and a creature that crosses in a fifth of the
// questions.
TEST(ProtocolTest, IdentityDecidesTheLogAndTheCreaturesStride) {
    test::HeadlessApp h;
    test::CurrentDirFixture cwd;
    test::ResetState();
    CurrentSettings().LoggingOn = true;
    CurrentSettings().QuestionCount = 20;
    struct Steps : ExerciseForm {
        using ExerciseForm::ExerciseForm;
        using ExerciseForm::AnswerRight;
        using ExerciseForm::AnswerWrong;
        using ExerciseForm::ThenWalkCreature;
    } steps("Form_test", {kGameMultiplicationDrill, false, 5});
    steps.Show();
    CurrentRun().CreatureX = kCreatureStart;
    steps.AnswerWrong("2 + 2", "5");
    steps.AnswerRight("2 + 2", "4");
    steps.ThenWalkCreature();
    h.app().Settle();
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
    // Four questions to cross: (887 div 4) div 3 = 73, 74 steps of 3.
    EXPECT_EQ(CurrentRun().CreatureX, kCreatureStart + 3 * 74);
    steps.Close();
    h.app().ProcessMessages();
    steps.ThenWalkCreature();  // the child has left: the steps of the answer go with them
    h.app().Settle();
    EXPECT_EQ(CurrentRun().CreatureX, kCreatureStart + 3 * 74);
}

TEST(ProtocolTest, LogOfALeftExerciseAndOfMissingWords) {
    test::HeadlessApp h;
    test::CurrentDirFixture cwd;
    test::ResetState();
    Services().Texts = {{"oth/logi1", "Mistakes"}, {"oth/logi2", "left early"}};
    LogLine("Count", 1);
    LogAnswer("2 + 2 = ?", "5", false);
    LogLine("1", static_cast<uint8_t>(LogKind::LeftEarly));
    LogLine("plain", 9);
    std::vector<std::string> lines = test::LogLines(true);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "[-] ? 2 + 2 = ? ? 5");  // no logi3/logi4 in this language
    EXPECT_EQ(lines[3], "....:[Mistakes: 1]:...:[left early]:....");
    EXPECT_EQ(lines[4], "plain");
}

TEST(ProtocolTest, AnUnwritableLogIsSkipped) {
    test::TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
    int rc = test::RunUnprivileged([&] {
        std::filesystem::current_path(dir.path());
        LogLine("x", 1);
        LogAnswer("a", "b", true);
        return std::filesystem::exists(dir.path() / "!logi.txt") ? 1 : 0;
    });
    EXPECT_EQ(rc, 0);
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
}

}  // namespace
}  // namespace numi

namespace numi {
namespace {

// Questions begun a second apart draw unrelated numbers from the whole range, and two begun in
// the same second differ.
TEST(ProtocolTest, ReseedingGivesUnrelatedDrawsEvenWithinOneSecond) {
    test::HeadlessApp h;
    test::ResetState();
    const int range = 40, draws = 4000;
    std::vector<int> seen;
    for (int i = 0; i < draws; ++i) {
        h.clock().SleepMs(1000);
        SeedRandom();
        seen.push_back(Services().Rng.Next() % range + 1);
    }
    std::map<int, int> strides, counts;
    for (int i = 1; i < draws; ++i) ++strides[((seen[i] - seen[i - 1]) % range + range) % range];
    for (int v : seen) ++counts[v];
    int commonest = 0;
    for (auto [stride, n] : strides) commonest = std::max(commonest, n);
    EXPECT_LT(commonest, draws / 10) << "successive questions walk in a fixed stride";
    ASSERT_EQ(counts.size(), static_cast<size_t>(range));
    for (auto [value, n] : counts) {
        EXPECT_GT(n, draws / range / 2) << value;
        EXPECT_LT(n, draws / range * 2) << value;
    }
    std::set<std::vector<int>> sameSecond;
    for (int i = 0; i < 100; ++i) {
        SeedRandom();
        sameSecond.insert({Services().Rng.Next(), Services().Rng.Next(), Services().Rng.Next()});
    }
    EXPECT_EQ(sameSecond.size(), 100u);
}

}  // namespace
}  // namespace numi
