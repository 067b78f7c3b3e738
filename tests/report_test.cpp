// The parent's report: its figures from a small store of runs (first answers, days, times that
// cannot be right, exercises this numi does not know, what to practise next), its PDF read back
// with pdftotext, the command line that makes it, and the screen reached as a parent reaches it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <tuple>

#include "app/form_registry.h"
#include "extras/report_charts.h"
#include "extras/report_document.h"
#include "extras/report_screen.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "progress/progress_store.h"
#include "progress/report_data.h"
#include "services/shared_state.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

// Both are in milliseconds and 64-bit: the thirty days of a report make 2,592,000,000 ms, more
// than a 32-bit int holds.
constexpr int64_t kDay = 24 * 60 * 60 * 1000, kMinute = 60 * 1000;
// These names go into the store as the exercise of a run, and again into the list of exercises
// that the report is told it knows. A name outside that list is reported as kOtherExercise.
const char* const kTables = "Form_mnozenie_dzielenie";
const char* const kDrill = "Form_mnozenie1";
const char* const kSums = "Form_dodawanie_odejmowanie2";
const char* const kCounting = "Form_liczenie_1_10";

// Noon of a day in local time, so that whole days before it stay on their own dates.
int64_t LocalNoon() {
    std::tm t{};
    // tm_mon counts from 0, so 2 is March, and tm_isdst = -1 leaves it to mktime to work out
    // whether summer time applies. Thirty days ending on this date begin on 14 February, which is
    // the period the PDF test looks for.
    t.tm_year = 2026 - 1900, t.tm_mon = 2, t.tm_mday = 15, t.tm_hour = 12, t.tm_isdst = -1;
    // mktime gives seconds. They are widened before the multiplication, so the product is worked
    // out in 64 bits.
    return int64_t(std::mktime(&t)) * 1000;
}

// The default of 1500 ms is a time the report accepts as believable, so only tests about timing
// need to give their own.
struct Answer {
    std::string question;
    bool right;
    int64_t ms = 1500;
};

// A store of one child with runs written as the exercise kit writes them, at chosen times.
struct History {
    // The database lives in memory, so each History starts empty and leaves no file. The store
    // must stay declared before `child`, whose initializer already asks it for the current child.
    ProgressStore store{":memory:"};
    int64_t child = store.CurrentChild();
    int64_t now = LocalNoon();

    // Writes the rows by SQL instead of through BeginRun and EndRun, because those take no times.
    // An empty `ended` makes a run that was never closed. Nothing is checked here, so a test can
    // also store times that make no sense.
    void Run(const std::string& exercise, int64_t started, std::optional<int64_t> ended, const std::vector<Answer>& answers) {
        Database& db = store.Db();
        Statement run(db, "INSERT INTO runs(child, exercise, options, started, ended, completed) VALUES(?1, ?2, '', ?3, ?4, 1)");
        run.Bind(1, child).Bind(2, exercise).Bind(3, started);
        // A missing end is stored as NULL, not as 0, which would be a moment in 1970 and so an end
        // before the beginning.
        if (ended) run.Bind(4, *ended);
        else run.BindNull(4);
        run.Run();
        // The id has to be read before the answers go in, since each insert replaces the last id.
        int64_t id = db.LastInsertId();
        int64_t at = started;
        for (const Answer& a : answers) {
            // Answers are stamped one second apart whatever their `ms` says, so the fourth answer
            // of a run is stamped four seconds after its start.
            at += 1000;
            Statement(db, "INSERT INTO answers(run, question, answer, right, ms, at) VALUES(?1, ?2, '', ?3, ?4, ?5)")
                .Bind(1, id).Bind(2, a.question).Bind(3, int64_t(a.right)).Bind(4, a.ms).Bind(5, at).Run();
        }
    }
    // A run of `minutes` that began `daysAgo` days before now.
    void RunOn(int daysAgo, int minutes, const std::string& exercise, const std::vector<Answer>& answers = {}) {
        // Starting at ten in the morning leaves two hours before `now`, so a run of today up to
        // that length has ended by then. A change to or from summer time moves the start by an
        // hour, still on the same date.
        int64_t start = now - daysAgo * kDay - 2 * 60 * kMinute;
        Run(exercise, start, start + minutes * kMinute, answers);
    }
    // The name is given here and not read from the store. `now` is the fixed noon, so the thirty
    // days of the report do not depend on when the test runs.
    ChildReport Report() {
        return BuildChildReport({child, "Ola", 1}, ReadChildHistory(store.Db(), child), {now, {kTables, kDrill, kSums, kCounting}});
    }
};

// Three runs hold nine answers, two of which repeat a question of their own run. Grids and trend
// lines must leave those two out, while the total of answers keeps them.
TEST(ReportDataTest, FactsAndRunsCountFirstAnswersOnly) {
    History h;
    // 6 · 7 missed and put straight at once: the correction is not what the child knew.
    h.RunOn(0, 5, kTables, {{"6 \u00B7 7 =", false, 3000}, {"6 \u00B7 7 =", true, 1000}, {"3 \u00B7 4 =", true, 2000}, {"8 : 2 =", true}});
    // The drill writes a repeated addition before its product, and only the product names the
    // fact. 7 · 6 is a cell of its own, apart from the 6 · 7 of the tables.
    h.RunOn(0, 5, kDrill, {{"7+7=2\u00B77=", true, 1200}, {"6+6+6+6+6+6+6=7\u00B76=", false}});
    // The order is turned round here: 3 + 4 is right first and wrong later, and it must still
    // count as right.
    h.RunOn(0, 5, kSums, {{"3 + 4 =?", true}, {"3 + 4 =?", false}, {"9 + 1 =?", false}});
    ChildReport r = h.Report();

    const FactGrid& times = r.times;
    // The four are 6 · 7 and 3 · 4 from the tables, and 2 · 7 and 7 · 6 from the drill.
    EXPECT_EQ(times.asked, 4);  // the division is no cell of the times grid
    // Rows are first factors (6, 3, 2, 7) and columns second factors (7, 4, 7, 6), so each axis
    // covers just the values that were asked.
    EXPECT_EQ(times.rows.low, 2);
    EXPECT_EQ(times.rows.cells, 6);  // 2..7, a value a cell
    EXPECT_EQ(times.columns.low, 4);
    EXPECT_EQ(times.columns.cells, 4);  // 4..7
    // At takes cell positions, not factors, so each factor goes through CellOf of its own axis
    // first.
    auto cell = [&times](int a, int b) { return times.At(times.rows.CellOf(a), times.columns.CellOf(b)); };
    EXPECT_EQ(cell(6, 7).asked, 1);
    EXPECT_EQ(cell(6, 7).right, 0);
    // Only the 3000 ms of the first answer; the 1000 ms of the correction are not added.
    EXPECT_EQ(cell(6, 7).msTotal, 3000);
    EXPECT_EQ(cell(3, 4).right, 1);
    EXPECT_EQ(cell(2, 7).right, 1);
    EXPECT_EQ(cell(7, 6).right, 0);
    EXPECT_EQ(cell(5, 5).asked, 0);  // never asked: blank
    EXPECT_EQ(r.sums.asked, 2);
    EXPECT_EQ(r.sums.At(r.sums.rows.CellOf(3), r.sums.columns.CellOf(4)).right, 1);

    // A point of each exercise's line: right first answers of the run's questions.
    std::map<std::string, std::pair<int, int>> points;
    // The map is looked up with [] below, so an exercise without a trend would give (0, 0) and
    // fail its comparison.
    for (const ExerciseTrend& t : r.trends) {
        ASSERT_EQ(t.runs.size(), 1u) << t.exercise;
        points[t.exercise] = {t.runs[0].right, t.runs[0].asked};
    }
    // The division has no cell in the grid but is a question of the run all the same: 6 · 7
    // missed, 3 · 4 and 8 : 2 right, so 2 of 3.
    EXPECT_EQ(points[kTables], std::make_pair(2, 3));
    EXPECT_EQ(points[kDrill], std::make_pair(1, 2));
    EXPECT_EQ(points[kSums], std::make_pair(1, 2));
    EXPECT_EQ(r.runs, 3);
    // 4 + 2 + 3, with the repeated answers included.
    EXPECT_EQ(r.answers, 9);
}

// Days are indexed from the oldest, so a run from `daysAgo` days back belongs at 29 - daysAgo. The
// first day inside is 29 days ago, at index 0, and the hour played 30 days ago must appear
// nowhere.
TEST(ReportDataTest, TimePerDayAndPerExerciseOverTheLastThirtyDays) {
    History h;
    h.RunOn(0, 10, kTables);
    h.RunOn(0, 5, kCounting);
    h.RunOn(3, 20, kTables);
    h.RunOn(29, 1, kSums);
    h.RunOn(30, 60, kSums);  // a day before the thirty
    // Never ended (numi was killed): it lasted until its last answer, four seconds in.
    h.Run(kCounting, h.now - 5 * kDay, std::nullopt, {{"1", true}, {"2", true}, {"3", true}, {"4", true}});
    ChildReport r = h.Report();
    ASSERT_EQ(r.dailyMs.size(), size_t(kReportDays));
    // Both ends belong to the period, hence one less than the number of days.
    EXPECT_EQ(r.lastDay - r.firstDay, kReportDays - 1);
    EXPECT_EQ(r.dailyMs[29], 15 * kMinute);
    EXPECT_EQ(r.dailyMs[26], 20 * kMinute);
    // Four answers one second apart end 4000 ms after the start, and five days ago is index 29 - 5
    // = 24.
    EXPECT_EQ(r.dailyMs[24], 4000);
    EXPECT_EQ(r.dailyMs[0], 1 * kMinute);
    // 10 + 5 + 20 + 1 minutes and the four seconds of the run without an end.
    EXPECT_EQ(r.TotalMs(), 36 * kMinute + 4000);
    EXPECT_EQ(r.runsInDays, 5);
    ASSERT_EQ(r.dailyRuns.size(), size_t(kReportDays));
    EXPECT_EQ(r.dailyRuns[29], 2);
    EXPECT_EQ(r.dailyRuns[26], 1);
    EXPECT_EQ(r.dailyRuns[24], 1);
    EXPECT_EQ(r.dailyRuns[0], 1);
    ASSERT_EQ(r.exerciseMs.size(), 3u);
    // The longest time comes first: 30 minutes of tables, 5 minutes and 4 seconds of counting, 1
    // minute of sums. The sums would lead with 61 minutes if the run before the period were
    // counted.
    EXPECT_EQ(r.exerciseMs[0].exercise, kTables);
    EXPECT_EQ(r.exerciseMs[0].ms, 30 * kMinute);
    EXPECT_EQ(r.exerciseMs[1].exercise, kCounting);
    EXPECT_EQ(r.exerciseMs[2].exercise, kSums);
    EXPECT_EQ(r.exerciseMs[2].ms, 1 * kMinute);
}

// A time that is not believed is dropped from sums and means, but the answer or run it belongs to
// still counts. The report keeps separate counts of what it dropped.
TEST(ReportDataTest, TimesThatCannotBeRightAreLeftOutAndCounted) {
    History h;
    // One fact, answered first in four runs: instantly, after ten hours, and twice believably.
    for (int64_t ms : {int64_t(0), int64_t(10) * 60 * kMinute, int64_t(1500), int64_t(2500)})
        h.RunOn(1, 2, kTables, {{"2 \u00B7 3 =", true, ms}});
    // Yesterday, the same day as the four good runs, so a length wrongly accepted would show in
    // dailyMs[28].
    int64_t start = h.now - kDay;
    h.Run(kTables, start, start - 5 * kMinute, {});       // ended before it began: the clock went back
    h.Run(kTables, start, start + 5 * 60 * kMinute, {});  // five hours: numi left open
    h.Run(kTables, h.now + 2 * kDay, h.now + 2 * kDay + kMinute, {});  // dated after today
    ChildReport r = h.Report();
    // 2 · 3 is the only fact asked, so the grid is a single cell at position (0, 0).
    const FactCell& c = r.times.At(0, 0);
    EXPECT_EQ(c.asked, 4);
    EXPECT_EQ(c.right, 4);
    EXPECT_EQ(c.timed, 2);
    // (1500 + 2500) / 2. Dividing by the four answers asked instead of the two timed ones would
    // give 1000.
    EXPECT_DOUBLE_EQ(c.MeanMs(), 2000);
    EXPECT_EQ(r.unbelievableAnswerTimes, 2);
    // The run that ended before it began and the one of five hours. The run dated ahead has a
    // normal length and is counted as a future run only.
    EXPECT_EQ(r.unbelievableRunTimes, 2);
    EXPECT_EQ(r.futureRuns, 1);
    EXPECT_EQ(r.dailyMs[28], 8 * kMinute);  // the four believable runs only
    // All seven runs, whether or not their times were believed: four good ones and the three
    // above.
    EXPECT_EQ(r.runs, 7);
}

// Two different unknown names must end up in one entry, with their time and their runs put
// together.
TEST(ReportDataTest, ExercisesThisNumiDoesNotKnowAreGroupedAsOther) {
    History h;
    h.RunOn(0, 10, "Form_from_a_later_numi", {{"what?", false}, {"and this?", true}});
    h.RunOn(1, 5, "Form_another_one", {{"x", true}});
    h.RunOn(1, 3, kCounting, {{"5", true}});
    ChildReport r = h.Report();
    EXPECT_EQ(r.otherRuns, 2);
    ASSERT_EQ(r.exerciseMs.size(), 2u);
    // 10 + 5 minutes together outweigh the 3 minutes of counting, which puts the group first.
    EXPECT_EQ(r.exerciseMs[0].exercise, kOtherExercise);
    EXPECT_EQ(r.exerciseMs[0].ms, 15 * kMinute);
    ASSERT_EQ(r.trends.size(), 2u);
    EXPECT_EQ(r.trends[0].exercise, kOtherExercise);
    EXPECT_EQ(r.trends[0].runs.size(), 2u);
}

// Advice is drawn from the last kRecentRuns runs and goes from the lowest share of right first
// answers upwards: 0 of 2, 1 of 4, 4 of 10.
TEST(ReportDataTest, PractiseNextIsTheWeakestOfTheRecentRuns) {
    History h;
    // Long ago 4 · 4 was missed twice: more than the recent runs back, so it is not advice now.
    for (int i = 0; i < 2; ++i) h.RunOn(20, 2, kTables, {{"4 \u00B7 4 =", false}});
    // With the seven runs below, these fill the recent window exactly and push both runs with 4 ·
    // 4 out of it. The count follows kRecentRuns, so the test holds if that constant changes, as
    // long as it is not below 7.
    for (int i = 0; i < kRecentRuns - 7; ++i) h.RunOn(10, 2, kDrill, {{"2+2=2\u00B72=", true}});
    // The last seven runs: 6 · 7 right once in four, 2 · 2 twice in three, 5 · 5 always, 9 · 9
    // missed once (too few to judge), 3 + 4 missed twice, counting right 4 times in 10.
    const std::vector<std::vector<Answer>> tables = {
        {{"6 \u00B7 7 =", true}, {"2 \u00B7 2 =", true}, {"5 \u00B7 5 =", true}},
        {{"6 \u00B7 7 =", false}, {"2 \u00B7 2 =", true}, {"5 \u00B7 5 =", true}},
        {{"6 \u00B7 7 =", false}, {"2 \u00B7 2 =", false}, {"5 \u00B7 5 =", true}},
        {{"6 \u00B7 7 =", false}, {"9 \u00B7 9 =", false}},
    };
    for (const auto& answers : tables) h.RunOn(1, 3, kTables, answers);
    // The second answer of each run is right but only corrects the first, so 3 + 4 stands at 0 of
    // 2.
    for (int i = 0; i < 2; ++i) h.RunOn(1, 3, kSums, {{"3 + 4 =?", false}, {"3 + 4 =?", true}});
    std::vector<Answer> counting;
    // A bare number names no times or sum fact, so counting can only be advised as a whole
    // exercise.
    for (int n = 1; n <= 10; ++n) counting.push_back({std::to_string(n), n <= 4});
    h.RunOn(0, 3, kCounting, counting);

    ChildReport r = h.Report();
    // Exactly three: 2 · 2 and 5 · 5 are known well enough, 9 · 9 was asked only once and 4 · 4 is
    // too old.
    ASSERT_EQ(r.practise.size(), 3u);
    EXPECT_EQ(r.practise[0].kind, PractiseItem::Kind::Fact);
    EXPECT_EQ(r.practise[0].fact, "3 + 4");
    EXPECT_EQ(r.practise[0].right, 0);
    EXPECT_EQ(r.practise[0].asked, 2);
    EXPECT_EQ(r.practise[1].fact, "6 \u00B7 7");
    EXPECT_EQ(r.practise[1].exercise, kTables);
    EXPECT_EQ(r.practise[1].right, 1);
    EXPECT_EQ(r.practise[1].asked, 4);
    EXPECT_EQ(r.practise[2].kind, PractiseItem::Kind::Exercise);
    EXPECT_EQ(r.practise[2].exercise, kCounting);
    EXPECT_EQ(r.practise[2].right, 4);
    EXPECT_EQ(r.practise[2].asked, 10);
}

// A question gets its readable name from FactName and its grid cell from TimesFact or SumFact.
// Subtraction and division have a name but no cell. A question of another shape, such as one with
// its result already written, keeps its own text as its name.
TEST(ReportDataTest, QuestionsReadAsFacts) {
    const struct {
        const char* question;
        const char* name;
        std::optional<std::pair<int, int>> times, sum;
    } cases[] = {
        {"6 \u00B7 7 =", "6 \u00B7 7", std::make_pair(6, 7), std::nullopt},
        {"6 \u00B7 7 =?", "6 \u00B7 7", std::make_pair(6, 7), std::nullopt},
        {"3+3+3=3\u00B73=", "3 \u00B7 3", std::make_pair(3, 3), std::nullopt},
        {"0+0=2\u00B70=", "2 \u00B7 0", std::make_pair(2, 0), std::nullopt},
        {"7=1\u00B77=", "1 \u00B7 7", std::make_pair(1, 7), std::nullopt},
        {"3 + 4 =?", "3 + 4", std::nullopt, std::make_pair(3, 4)},
        {"7 \u2013 4 =?", "7 \u2013 4", std::nullopt, std::nullopt},
        {"42 : 6 =", "42 : 6", std::nullopt, std::nullopt},
        {"6 \u00B7 7 = 42", "6 \u00B7 7 = 42", std::nullopt, std::nullopt},
        {"5", "5", std::nullopt, std::nullopt},
        {"", "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the question in the message when one of the checks below fails.
        SCOPED_TRACE(c.question);
        EXPECT_EQ(FactName(c.question), c.name);
        EXPECT_EQ(TimesFact(c.question), c.times);
        EXPECT_EQ(SumFact(c.question), c.sum);
    }
}

// A wide range is cut into bands of `step` values, and the number of cells is the number of values
// divided by the step, rounded up: 0..100 has 101 values, and 101 / 11 gives 10 cells. 0..10 stays
// at a value a cell, with eleven cells.
TEST(ReportDataTest, LargeRangesAreBandedIntoAtMostTenCells) {
    const struct {
        int low, high;
        int cells, step;
    } cases[] = {{1, 10, 10, 1}, {0, 10, 11, 1}, {0, 20, 7, 3}, {1, 20, 10, 2}, {0, 100, 10, 11}, {5, 5, 1, 1}};
    for (const auto& c : cases) {
        History h;
        // The same two numbers are asked both ways round, so rows and columns each run from low to
        // high and the grid is square. For 5..5 both are one question, of which the first answer
        // counts.
        h.RunOn(0, 1, kSums, {{std::to_string(c.low) + " + " + std::to_string(c.high) + " =", true},
                              {std::to_string(c.high) + " + " + std::to_string(c.low) + " =", false}});
        FactGrid g = h.Report().sums;
        SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
        EXPECT_EQ(g.rows.cells, c.cells);
        EXPECT_EQ(g.rows.step, c.step);
        // The top value must land in the last cell even if that band is not full: 100 / 11 is 9,
        // the last of ten.
        EXPECT_EQ(g.rows.CellOf(c.high), c.cells - 1);
        EXPECT_EQ(g.cells.size(), size_t(c.cells * c.cells));
    }
}

// A family in a store of its own: Ola with a few weeks of tables and sums, Zoë who has not played.
struct Family : test::AllForms {
    // Both ids come from the store that AllForms has set up, which already holds a default child.
    // Reports therefore come in the order default child, Ola, Zoë.
    int64_t ola, zoe;
    explicit Family(const std::string& language) : AllForms("[inne]\r\nLanguage=" + language + "\r\n") {
        ProgressKeeper& k = *Services().Progress;
        ola = k.AddChild("Ola", 12);
        zoe = k.AddChild("Zoë", 40);
        k.ChooseChild(ola);
        // Three runs of three answers and the one sum below make the 4 runs and 10 answers the PDF
        // must state. 6 · 7 is missed first in each run, so it is right at the first try in 0 of
        // 3.
        for (int run = 0; run < 3; ++run) {
            k.BeginRun({kTables, "", 3});
            k.RecordAnswer("6 \u00B7 7 =", "41", false, 4000);
            k.RecordAnswer("6 \u00B7 7 =", "42", true, 2000);
            k.RecordAnswer("3 \u00B7 4 =", "12", true, 1800);
            k.EndRun(true, 2, 1);
        }
        k.BeginRun({kSums, "", 1});
        k.RecordAnswer("3 + 4 =?", "7", true, 1500);
        k.EndRun(true, 1, 0);
    }
    std::vector<ChildReport> Reports() {
        // The keeper's interface is cast down to reach the database. A keeper of another type
        // would throw std::bad_cast here and not go on with a wrong pointer.
        auto& store = dynamic_cast<ProgressStore&>(*Services().Progress);
        return BuildReports(store.Db(), Services().Progress->Children(), {LocalNoon(), {kTables, kSums}});
    }
    TForm_raport& screen() { return *static_cast<TForm_raport*>(Forms().Form_raport); }
};

// Gives an empty name when no form is open, so that a check fails with a readable text and not on
// a null pointer.
std::string TopName(test::HeadlessApp& h) { return h.app().TopForm() ? h.app().TopForm()->Name() : ""; }

// Queues the steps 100 ms apart on the test's clock, the first 100 ms from now. It must be called
// before the click or key that opens a screen, because that call comes back only when the screen
// has closed. The last step has to close the screen. Steps that capture locals by reference must
// run before those go out of scope.
void Script(test::HeadlessApp& h, std::vector<std::function<void()>> steps) {
    int64_t at = h.clock().NowMs();
    for (auto& step : steps) h.At(at += 100, std::move(step));
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ReportPdfTest, OnePagePerChildWithTheNameTheDaysAndTheCounts) {
    const struct {
        const char* language;
        const char* olaTitle;
        const char* counts;
        const char* zoeEmpty;
        const char* period;
    } languages[] = {
        {"english", "Progress of Ola", "Runs: 4, answers: 10 in all", "Zoë has not played yet", "2026-02-14 to 2026-03-15"},
        {"polski", "Postępy: Ola", "Ćwiczeń: 4, odpowiedzi: 10", "Zoë jeszcze nie ćwiczył(a)", "od 14.02.2026 do 15.03.2026"},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        Family f(l.language);
        std::vector<ChildReport> reports = f.Reports();
        ASSERT_EQ(reports.size(), 3u);  // the default child, Ola and Zoë
        fs::path pdf = f.cwd.dir() / "report.pdf";
        // The result is true when writing failed, so false here means the file was written.
        ASSERT_FALSE(WriteReportPdf(reports, LocalNoon(), pdf));
        std::vector<std::string> pages = test::PageTexts(pdf);
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_TRUE(Has(pages[1], l.olaTitle)) << pages[1];
        EXPECT_TRUE(Has(pages[1], l.counts)) << pages[1];
        EXPECT_TRUE(Has(pages[1], l.period)) << pages[1];
        EXPECT_TRUE(Has(pages[2], l.zoeEmpty)) << pages[2];
        // The times grid writes its numbers: 6 · 7 was right at the first try in none of three.
        EXPECT_TRUE(Has(pages[1], "6 \u00B7 7 (0")) << pages[1];
    }
}

// Two ways to fail: a folder that does not exist, which must not be created, and a folder without
// write permission, which must stay empty.
TEST(ReportPdfTest, ATargetThatCannotBeWrittenLeavesNothingBehind) {
    Family f("english");
    std::vector<ChildReport> reports = f.Reports();
    fs::path missing = f.cwd.dir() / "no such folder" / "report.pdf";
    EXPECT_TRUE(WriteReportPdf(reports, LocalNoon(), missing));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    fs::path locked = f.cwd.dir() / "locked";
    fs::create_directory(locked);
    chmod(locked.c_str(), 0555);
    // Root may write whatever the mode bits say, so the attempt runs without privileges. The
    // lambda turns the result round: 0 means the failure was reported.
    int status = test::RunUnprivileged([&] { return WriteReportPdf(reports, LocalNoon(), locked / "report.pdf") ? 0 : 1; });
    // Writing is allowed again before the checks, so that cleaning up can remove a file left
    // inside.
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::is_empty(locked));
}

TEST(ReportCommandTest, WritesEveryChildOrOneAndRefusesBadArguments) {
    test::TempDir home;
    fs::path data = home.path() / ".local" / "share" / "numi";
    fs::create_directories(data);
    {
        // The block closes the store before numi opens the same file as a process of its own.
        ProgressStore store((data / "progress.sqlite").string());
        store.ChooseChild(store.AddChild("Ola", 3));
        store.BeginRun({kTables, "", 2});
        store.RecordAnswer("6 \u00B7 7 =", "42", true, 2100);
        store.RecordAnswer("2 \u00B7 9 =", "19", false, 3100);
        store.EndRun(true, 1, 1);
    }
    fs::path all = home.path() / "all.pdf", one = home.path() / "ola.pdf";
    test::Ran made = test::Numi({"--report", "-o", all.string()}, home.path());
    ASSERT_EQ(made.status, 0) << made.said;
    // A page for the default child of a new store and one for Ola.
    EXPECT_EQ(test::PageTexts(all).size(), 2u);
    made = test::Numi({"--report", "--child", "Ola", "-o", one.string()}, home.path());
    ASSERT_EQ(made.status, 0) << made.said;
    std::vector<std::string> pages = test::PageTexts(one);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Has(pages[0], "Ola"));

    // Status 2 stands for arguments that are refused, status 1 for a proper request whose file
    // cannot be written. Each message must also say what was wrong.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--report"}, 2, "-o FILE.pdf"},
        {{"--report", "-o", "report.txt"}, 2, "must end in .pdf"},
        {{"--report", "--child", "Nobody", "-o", (home.path() / "x.pdf").string()}, 2, "no child is called \"Nobody\""},
        {{"--child", "Ola", "-o", "x.pdf"}, 2, "goes with --report"},
        {{"--report", "--windowed", "-o", "x.pdf"}, 2, "without a window"},
        {{"--report", "--range", "5", "-o", "x.pdf"}, 2, "worksheet options"},
        {{"--report", "-o", (home.path() / "missing" / "x.pdf").string()}, 1, "cannot write"},
    };
    for (const auto& c : cases) {
        test::Ran run = test::Numi(c.args, home.path());
        EXPECT_EQ(run.status, c.status) << c.args.back() << ": " << run.said;
        EXPECT_TRUE(Has(run.said, c.says)) << run.said;
    }
    // This is the target of the request for an unknown child, which must be refused before a file
    // is made.
    EXPECT_FALSE(fs::exists(home.path() / "x.pdf"));
    EXPECT_TRUE(Has(test::Numi({"--help"}).said, "--report [--child NAME] -o FILE.pdf"));
}

// From the settings page's button and from the menu by Ctrl+R, in both languages: the current
// child's page first, the arrow keys to the next child, a save into a folder of the parent's.
TEST(ReportScreenTest, ReachedFromTheSettingsAndByCtrlR) {
    const struct {
        const char* language;
        const char* button;
        const char* print;
    } languages[] = {{"english", "Report", "Print"}, {"polski", "Raport", "Drukuj"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        Family f(l.language);
        test::TempDir documents;
        // Only the documents folder is given. The empty first entry is the home folder, whose
        // button must then be disabled.
        f.screen().FindFolders = [&documents] { return SaveFolders{{}, documents.path(), {}}; };
        // The screen takes its date from here, so the name of the saved file can be worked out
        // again below with ReportFileName.
        f.screen().NowMs = LocalNoon;
        f.h.Press(SDLK_F8);
        EXPECT_EQ(f.menu->Panel_ustawienia->Btn_raport->Caption(), l.button);
        std::string top, shownName, afterRight, print, saved;
        // Starts as true, so the check for false also shows that the first step ran.
        bool homeEnabled = true;
        size_t children = 0;
        Script(f.h, {[&] {
                         top = TopName(f.h);
                         children = f.screen().ChildCount();
                         shownName = f.screen().ReportOf(f.screen().ShownChild()).child.name;
                         print = f.screen().Btn_drukuj->Caption();
                         homeEnabled = f.screen().Btn_dom->Enabled();
                         // Pressed at the end of the step; the next one reads the name after the
                         // screen has had 100 ms to change child.
                         f.h.Press(SDLK_RIGHT);
                     },
                     [&] {
                         afterRight = f.screen().ReportOf(f.screen().ShownChild()).child.name;
                         f.h.ClickOn(f.screen().Btn_dokumenty);
                     },
                     [&] {
                         saved = f.screen().Label_zapisano->Caption();
                         // Closes the report, which lets the ClickOn that opened it return.
                         f.h.Press(SDLK_ESCAPE);
                     }});
        // The three steps run inside this call, so what they noted can be checked straight after
        // it.
        f.h.ClickOn(f.menu->Panel_ustawienia->Btn_raport);
        EXPECT_EQ(top, "Form_raport");
        EXPECT_EQ(children, 3u);
        EXPECT_EQ(shownName, "Ola");
        EXPECT_EQ(afterRight, "Zoë");
        EXPECT_EQ(print, l.print);
        EXPECT_FALSE(homeEnabled);  // a folder that is not there cannot be chosen
        EXPECT_EQ(TopName(f.h), "Form_menu_glowne");
        // Index 2 is Zoë, after the default child and Ola. Only the child shown is saved, hence
        // the single page.
        fs::path file = documents.path() / ReportFileName({f.screen().ReportOf(2)}, LocalNoon());
        EXPECT_TRUE(Has(saved, file.string())) << saved;
        std::vector<std::string> pages = test::PageTexts(file);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(Has(pages[0], "Zoë"));

        // Ctrl+R from the menu; R alone does nothing there.
        f.h.Press(SDLK_r);
        EXPECT_EQ(TopName(f.h), "Form_menu_glowne");
        // Cleared so that the name noted on the first visit cannot pass for the second.
        top.clear();
        Script(f.h, {[&] {
                         top = TopName(f.h);
                         f.h.Press(SDLK_ESCAPE);
                     }});
        // SDL keeps the modifier state globally, apart from the key event. It is set just for this
        // press and reset after it, or Ctrl would still be held in the next language's round.
        SDL_SetModState(KMOD_LCTRL);
        f.h.Press(SDLK_r);
        SDL_SetModState(KMOD_NONE);
        EXPECT_EQ(top, "Form_raport");
        EXPECT_EQ(TopName(f.h), "Form_menu_glowne");
    }
}

}  // namespace
}  // namespace numi
