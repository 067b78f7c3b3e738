#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "progress/database.h"
#include "services/progress_keeper.h"

namespace numi {

// A parent's report of one child, computed from the store by plain functions (no drawing, no
// window), so that the screen, the PDF and the tests read the same figures.

// One answer and one run as the report reads them from the store.
struct ReportAnswer {
    int64_t id = 0;
    std::string question;
    bool right = false;
    int64_t ms = 0;  // from the question to the answer
    int64_t at = 0;  // the wall clock when it was given
};
struct ReportRun {
    int64_t id = 0;
    std::string exercise;
    int64_t started = 0;
    std::optional<int64_t> ended;
    std::vector<ReportAnswer> answers;  // in the order they were given
};

// How the report reads a child's runs with their answers (?1: the child): through the runs' index
// by child and the answers' covering index by run, so that no answer is looked up in its table.
extern const char* const kReadChildHistory;
// The child's runs in the order they were recorded (not by their clock, which may have gone
// backwards), each with its answers. Read through the indexes by child and by run.
std::vector<ReportRun> ReadChildHistory(Database& db, int64_t child);

// The days a report covers, ending on the day of `nowMs` (local time), and which exercises this
// numi knows; runs of any other exercise count as "other".
struct ReportScope {
    int64_t nowMs = 0;
    std::set<std::string> known;
};
constexpr int kReportDays = 30;
// The runs of an exercise whose accuracy the trend shows.
constexpr int kTrendRuns = 10;
// Answer times outside these bounds are not believed (a double press, a child who left the
// screen): they are left out of every average and counted for the parent.
constexpr int64_t kShortestAnswerMs = 100, kLongestAnswerMs = 10 * 60 * 1000;
// Likewise the length of a run: negative (the clock went back) or longer than this.
constexpr int64_t kLongestRunMs = 3 * 60 * 60 * 1000;
// The exercise name that stands for every exercise this numi does not know.
extern const char* const kOtherExercise;

// The day a moment falls on in local time, as a count of days (consecutive days differ by one).
int64_t LocalDay(int64_t ms);
// The calendar date of such a day: {year, month 1..12, day 1..31}.
std::array<int, 3> DayDate(int64_t day);

struct ExerciseTime {
    std::string exercise;
    int64_t ms = 0;
};
struct RunAccuracy {
    int64_t run = 0;
    int right = 0, asked = 0;  // first answers to each question of the run
};
struct ExerciseTrend {
    std::string exercise;
    std::vector<RunAccuracy> runs;  // the last kTrendRuns runs with answers, oldest first
};

// One cell of a fact grid: the first answers to that fact, and how long the believable ones took.
struct FactCell {
    int asked = 0, right = 0;
    int64_t msTotal = 0;
    int timed = 0;
    bool slow = false;  // among the slowest facts of the grid
    double MeanMs() const { return timed ? double(msTotal) / timed : 0; }
};
// A grid of facts "a op b": rows by a, columns by b. Each axis covers the operands that were
// asked: one value a cell up to 11 values, else equal bands of values in at most 10 cells.
struct FactAxis {
    int low = 0, step = 1, cells = 0;
    int CellOf(int value) const { return (value - low) / step; }
    int First(int cell) const { return low + cell * step; }
    int Last(int cell) const { return low + cell * step + step - 1; }
};
struct FactGrid {
    FactAxis rows, columns;
    std::vector<FactCell> cells;  // rows.cells * columns.cells, row by row
    int asked = 0;                // first answers in the grid
    const FactCell& At(int row, int column) const { return cells[size_t(row * columns.cells + column)]; }
    bool Empty() const { return asked == 0; }
};
// The slowest facts are marked: up to this many, of those with a believable time.
constexpr int kSlowFacts = 3;

// What a parent should practise next: a fact or a whole exercise, with its recent first answers.
struct PractiseItem {
    enum class Kind { Fact, Exercise } kind = Kind::Fact;
    std::string exercise;
    std::string fact;  // as a parent reads it ("6 · 7"), for a fact
    int right = 0, asked = 0;
};
constexpr int kPractiseItems = 3;
// "Recent": the child's last runs, whatever the clock said.
constexpr int kRecentRuns = 30;

struct ChildReport {
    Child child;
    int64_t firstDay = 0, lastDay = 0;      // the kReportDays days covered
    int64_t runs = 0, answers = 0;          // all the child's history
    int64_t runsInDays = 0;                 // runs that began within the days
    std::vector<int64_t> dailyMs;           // time practised on each day, oldest first
    std::vector<int> dailyRuns;             // runs begun on each day, oldest first
    std::vector<ExerciseTime> exerciseMs;   // within the days, the longest first
    std::vector<ExerciseTrend> trends;      // every exercise with answers, most answered first
    FactGrid times, sums;                   // a · b and a + b
    std::vector<PractiseItem> practise;     // the weakest first, at most kPractiseItems
    int unbelievableAnswerTimes = 0;        // answer times left out of averages
    int unbelievableRunTimes = 0;           // runs whose length was left out (clock, left open)
    int futureRuns = 0;                     // runs dated after now: the clock went back since
    int otherRuns = 0;                      // runs of exercises this numi does not know
    bool Empty() const { return runs == 0; }
    int64_t TotalMs() const;
};

ChildReport BuildChildReport(const Child& child, const std::vector<ReportRun>& history, const ReportScope& scope);

// A question as a parent reads it: "6 · 7" for "6 · 7 =" or the drill's "6+6=2·6=", "3 + 4" for
// "3 + 4 =?", else the question without its closing "=" and "?".
std::string FactName(const std::string& question);
// The operands of a multiplication fact (the tables' "a · b =" and the drill's "...=a·b="), and of
// an addition ("a + b ="); nothing for any other question.
std::optional<std::pair<int, int>> TimesFact(const std::string& question);
std::optional<std::pair<int, int>> SumFact(const std::string& question);

// The teacher's page of a whole class: who practised in the last days (and how long), who did
// not, and the facts the class answered wrong most often at the first try.
constexpr int kClassWeekDays = 7;
constexpr int kHardestFacts = 8;
constexpr int kHardestFactMinAsked = 3;  // fewer first answers say nothing of a fact
struct ClassFact {
    std::string fact;  // as FactName reads it
    int right = 0, asked = 0;
};
struct ClassSummary {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> practised;  // child and time in the days, longest first
    std::vector<std::string> notPractised;
    std::vector<ClassFact> hardest;  // the lowest share right first, at most kHardestFacts
};
// reports[i] is the report of the child whose runs are histories[i].
ClassSummary SummarizeClass(const std::string& name, const std::vector<ChildReport>& reports,
                            const std::vector<std::vector<ReportRun>>& histories);

// The report of each of the children, in their order.
std::vector<ChildReport> BuildReports(Database& db, const std::vector<Child>& children, const ReportScope& scope);

}  // namespace numi
