#include "progress/report_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <unordered_map>

#include "progress/child_names.h"

namespace numi {

const char* const kOtherExercise = "";
// No ORDER BY: it would sort every answer of the child; the runs and their answers are put in
// order after reading, where they are few per run.
const char* const kReadChildHistory =
    "SELECT r.id, r.exercise, r.started, r.ended, a.id, a.question, a.right, a.ms, a.at "
    "FROM runs AS r LEFT JOIN answers AS a ON a.run = r.id WHERE r.child = ?1";

namespace {

constexpr int64_t kMsPerSecond = 1000;
// A run dated a little after now is a clock a little ahead of another; more is a clock that went back.
constexpr int64_t kClockSlackMs = 60 * 1000;
// An exercise needs this many first answers in the recent runs before its accuracy is judged.
constexpr int kExerciseJudgedAfter = 10;
// Axes of up to this many values keep a cell per value (0..10 is the natural sums-to-ten grid).
constexpr int kSingleValueCells = 11, kBandedCells = 10;

// Days since 1970-01-01 of a calendar date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool Believable(int64_t ms) { return ms >= kShortestAnswerMs && ms <= kLongestAnswerMs; }

// "a <op> b =" with an optional "?" after it (blanks around the sign and before "=" optional), op
// given as its bytes. Read by hand: the report reads every first answer of a child's history.
std::optional<std::pair<int, int>> Operands(const char* text, const char* op) {
    auto blanks = [](const char*& p) {
        while (*p == ' ') ++p;
    };
    auto number = [](const char*& p, int& n) {
        if (*p < '0' || *p > '9') return false;
        n = 0;
        for (int digits = 0; *p >= '0' && *p <= '9'; ++p) {
            if (++digits > 6) return false;  // no exercise asks such numbers
            n = n * 10 + (*p - '0');
        }
        return true;
    };
    int a = 0, b = 0;
    const char* p = text;
    blanks(p);
    if (!number(p, a)) return std::nullopt;
    blanks(p);
    size_t opLength = std::strlen(op);
    if (std::strncmp(p, op, opLength) != 0) return std::nullopt;
    p += opLength;
    blanks(p);
    if (!number(p, b)) return std::nullopt;
    blanks(p);
    if (*p++ != '=') return std::nullopt;
    if (*p == '?') ++p;
    if (*p != '\0') return std::nullopt;
    return std::make_pair(a, b);
}

FactAxis AxisOver(int low, int high) {
    FactAxis axis;
    axis.low = low;
    int span = high - low + 1;
    if (span <= kSingleValueCells) {
        axis.cells = span;
    } else {
        axis.step = (span + kBandedCells - 1) / kBandedCells;
        axis.cells = (span + axis.step - 1) / axis.step;
    }
    return axis;
}

struct FactAnswer {
    int a, b;
    bool right;
    int64_t ms;
};

FactGrid GridOf(const std::vector<FactAnswer>& answers) {
    FactGrid grid;
    if (answers.empty()) return grid;
    int lowA = answers[0].a, highA = lowA, lowB = answers[0].b, highB = lowB;
    for (const FactAnswer& f : answers) {
        lowA = std::min(lowA, f.a), highA = std::max(highA, f.a);
        lowB = std::min(lowB, f.b), highB = std::max(highB, f.b);
    }
    grid.rows = AxisOver(lowA, highA);
    grid.columns = AxisOver(lowB, highB);
    grid.cells.assign(size_t(grid.rows.cells * grid.columns.cells), {});
    for (const FactAnswer& f : answers) {
        FactCell& c = grid.cells[size_t(grid.rows.CellOf(f.a) * grid.columns.cells + grid.columns.CellOf(f.b))];
        ++c.asked;
        c.right += f.right;
        if (Believable(f.ms)) {
            c.msTotal += f.ms;
            ++c.timed;
        }
        ++grid.asked;
    }
    // Marking the slowest only says something when there are more timed facts than marks.
    std::vector<FactCell*> timed;
    for (FactCell& c : grid.cells)
        if (c.timed) timed.push_back(&c);
    if (timed.size() > size_t(kSlowFacts)) {
        std::stable_sort(timed.begin(), timed.end(), [](const FactCell* x, const FactCell* y) { return x->MeanMs() > y->MeanMs(); });
        for (int i = 0; i < kSlowFacts; ++i) timed[size_t(i)]->slow = true;
    }
    return grid;
}

// Lower accuracy first; of equal accuracy, the one asked more (surer) first.
bool Weaker(int rightX, int askedX, int rightY, int askedY) {
    int64_t x = int64_t(rightX) * askedY, y = int64_t(rightY) * askedX;
    if (x != y) return x < y;
    return askedX > askedY;
}

// Calls f(answer) for the first answer to each question of the run: a question asked again after
// a mistake, or put straight at once, is the child learning, not what the child knew.
template <class F>
void ForFirstAnswers(const ReportRun& run, F f) {
    // A run asks a few dozen questions at most: a look back is cheaper than a set.
    std::vector<const std::string*> seen;
    seen.reserve(run.answers.size());
    for (const ReportAnswer& a : run.answers) {
        bool again = false;
        for (const std::string* q : seen)
            if (*q == a.question) {
                again = true;
                break;
            }
        if (again) continue;
        seen.push_back(&a.question);
        f(a);
    }
}

}  // namespace

int64_t LocalDay(int64_t ms) {
    std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / kMsPerSecond : (ms - kMsPerSecond + 1) / kMsPerSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    return DaysFromCivil(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday));
}

std::array<int, 3> DayDate(int64_t day) {
    day += 719468;
    const int64_t era = (day >= 0 ? day : day - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(day - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int(int64_t(yoe) + era * 400 + (m <= 2)), int(m), int(d)};
}

std::optional<std::pair<int, int>> TimesFact(const std::string& question) {
    // The tables write "6 · 7 =", the drill its worked sum "7+7+7+7+7+7=6·7=" ("7=1·7=" for one group).
    if (auto f = Operands(question.c_str(), "\u00B7")) return f;
    size_t equals = question.find('=');
    if (equals == std::string::npos) return std::nullopt;
    return Operands(question.c_str() + equals + 1, "\u00B7");
}

std::optional<std::pair<int, int>> SumFact(const std::string& question) { return Operands(question.c_str(), "+"); }

std::string FactName(const std::string& question) {
    if (auto f = TimesFact(question)) return std::to_string(f->first) + " \u00B7 " + std::to_string(f->second);
    if (auto f = SumFact(question)) return std::to_string(f->first) + " + " + std::to_string(f->second);
    std::string name = question;
    while (!name.empty() && (name.back() == ' ' || name.back() == '=' || name.back() == '?')) name.pop_back();
    return name;
}

std::vector<ReportRun> ReadChildHistory(Database& db, int64_t child) {
    Statement s(db, kReadChildHistory);
    s.Bind(1, child);
    std::vector<ReportRun> runs;
    std::unordered_map<int64_t, size_t> index;
    size_t current = 0;
    while (s.Step()) {
        int64_t id = s.Int(0);
        // A run's rows come one after another; the map is only asked when the run changes.
        if (runs.empty() || runs[current].id != id) {
            auto [it, added] = index.emplace(id, runs.size());
            if (added) {
                ReportRun run;
                run.id = id;
                run.exercise = s.Text(1);
                run.started = s.Int(2);
                if (!s.IsNull(3)) run.ended = s.Int(3);
                runs.push_back(std::move(run));
            }
            current = it->second;
        }
        if (s.IsNull(4)) continue;
        runs[current].answers.push_back({s.Int(4), s.Text(5), s.Int(6) != 0, s.Int(7), s.Int(8)});
    }
    std::sort(runs.begin(), runs.end(), [](const ReportRun& x, const ReportRun& y) { return x.id < y.id; });
    for (ReportRun& run : runs)
        std::sort(run.answers.begin(), run.answers.end(), [](const ReportAnswer& x, const ReportAnswer& y) { return x.id < y.id; });
    return runs;
}

int64_t ChildReport::TotalMs() const {
    int64_t total = 0;
    for (int64_t ms : dailyMs) total += ms;
    return total;
}

ChildReport BuildChildReport(const Child& child, const std::vector<ReportRun>& history, const ReportScope& scope) {
    ChildReport r;
    r.child = child;
    r.lastDay = LocalDay(scope.nowMs);
    r.firstDay = r.lastDay - (kReportDays - 1);
    r.dailyMs.assign(kReportDays, 0);
    r.dailyRuns.assign(kReportDays, 0);
    r.runs = int64_t(history.size());

    std::map<std::string, int64_t> exerciseMs;
    std::map<std::string, std::vector<RunAccuracy>> trends;
    std::map<std::string, int> answered;
    std::vector<FactAnswer> times, sums;
    auto nameOf = [&scope](const ReportRun& run) { return scope.known.count(run.exercise) ? run.exercise : std::string(kOtherExercise); };

    for (const ReportRun& run : history) {
        const std::string exercise = nameOf(run);
        if (exercise == kOtherExercise) ++r.otherRuns;
        r.answers += int64_t(run.answers.size());
        for (const ReportAnswer& a : run.answers)
            if (!Believable(a.ms)) ++r.unbelievableAnswerTimes;

        if (run.started > scope.nowMs + kClockSlackMs) {
            ++r.futureRuns;
        } else {
            int64_t day = LocalDay(run.started);
            if (day >= r.firstDay && day <= r.lastDay) {
                ++r.runsInDays;
                ++r.dailyRuns[size_t(day - r.firstDay)];
                // A run never ended (numi killed) lasted until its last answer.
                std::optional<int64_t> end = run.ended;
                if (!end && !run.answers.empty()) end = run.answers.back().at;
                if (end) {
                    int64_t length = *end - run.started;
                    if (length < 0 || length > kLongestRunMs) {
                        ++r.unbelievableRunTimes;
                    } else {
                        r.dailyMs[size_t(day - r.firstDay)] += length;
                        exerciseMs[exercise] += length;
                    }
                }
            }
        }

        RunAccuracy accuracy{run.id, 0, 0};
        ForFirstAnswers(run, [&](const ReportAnswer& a) {
            ++accuracy.asked;
            accuracy.right += a.right;
            if (auto f = TimesFact(a.question)) times.push_back({f->first, f->second, a.right, a.ms});
            else if (auto s = SumFact(a.question)) sums.push_back({s->first, s->second, a.right, a.ms});
        });
        if (accuracy.asked) {
            trends[exercise].push_back(accuracy);
            answered[exercise] += accuracy.asked;
        }
    }

    for (const auto& [exercise, ms] : exerciseMs) r.exerciseMs.push_back({exercise, ms});
    std::stable_sort(r.exerciseMs.begin(), r.exerciseMs.end(), [](const ExerciseTime& x, const ExerciseTime& y) { return x.ms > y.ms; });
    for (auto& [exercise, runs] : trends) {
        if (runs.size() > size_t(kTrendRuns)) runs.erase(runs.begin(), runs.end() - kTrendRuns);
        r.trends.push_back({exercise, runs});
    }
    std::stable_sort(r.trends.begin(), r.trends.end(),
                     [&answered](const ExerciseTrend& x, const ExerciseTrend& y) { return answered[x.exercise] > answered[y.exercise]; });
    r.times = GridOf(times);
    r.sums = GridOf(sums);

    // Practise next: from the recent runs, the facts missed at least once of two or more askings
    // and the exercises below nine in ten, the weakest first.
    std::map<std::pair<std::string, std::string>, std::pair<int, int>> facts;  // right, asked
    std::map<std::string, std::pair<int, int>> exercises;
    size_t from = history.size() > size_t(kRecentRuns) ? history.size() - kRecentRuns : 0;
    for (size_t i = from; i < history.size(); ++i) {
        const std::string exercise = nameOf(history[i]);
        ForFirstAnswers(history[i], [&](const ReportAnswer& a) {
            auto& f = facts[{exercise, FactName(a.question)}];
            auto& e = exercises[exercise];
            f.first += a.right, ++f.second;
            e.first += a.right, ++e.second;
        });
    }
    std::vector<PractiseItem> candidates;
    for (const auto& [key, count] : facts)
        if (count.second >= 2 && count.first < count.second && !key.second.empty())
            candidates.push_back({PractiseItem::Kind::Fact, key.first, key.second, count.first, count.second});
    for (const auto& [exercise, count] : exercises)
        if (count.second >= kExerciseJudgedAfter && count.first * 10 < count.second * 9)
            candidates.push_back({PractiseItem::Kind::Exercise, exercise, "", count.first, count.second});
    std::stable_sort(candidates.begin(), candidates.end(), [](const PractiseItem& x, const PractiseItem& y) {
        return Weaker(x.right, x.asked, y.right, y.asked);
    });
    if (candidates.size() > size_t(kPractiseItems)) candidates.resize(kPractiseItems);
    r.practise = std::move(candidates);
    return r;
}

ClassSummary SummarizeClass(const std::string& name, const std::vector<ChildReport>& reports,
                            const std::vector<std::vector<ReportRun>>& histories) {
    ClassSummary summary;
    summary.name = name;
    for (const ChildReport& r : reports) {
        int64_t ms = 0;
        int runs = 0;
        size_t days = r.dailyMs.size();
        for (size_t d = days > kClassWeekDays ? days - kClassWeekDays : 0; d < days; ++d) {
            ms += r.dailyMs[d];
            if (d < r.dailyRuns.size()) runs += r.dailyRuns[d];
        }
        // A run whose length is not known or not believable (a clock put back) is practice all the same.
        if (ms > 0 || runs > 0) summary.practised.push_back({ChildDisplayName(r.child), ms});
        else summary.notPractised.push_back(ChildDisplayName(r.child));
    }
    std::stable_sort(summary.practised.begin(), summary.practised.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::map<std::string, ClassFact> facts;
    for (const std::vector<ReportRun>& history : histories)
        for (const ReportRun& run : history)
            ForFirstAnswers(run, [&](const ReportAnswer& a) {
                ClassFact& f = facts[FactName(a.question)];
                ++f.asked;
                f.right += a.right ? 1 : 0;
            });
    for (auto& [fact, f] : facts) {
        if (f.asked < kHardestFactMinAsked || f.right == f.asked || fact.empty()) continue;
        f.fact = fact;
        summary.hardest.push_back(f);
    }
    // The lowest share right first (a/b < c/d as a·d < c·b), then the most asked.
    std::stable_sort(summary.hardest.begin(), summary.hardest.end(), [](const ClassFact& a, const ClassFact& b) {
        int64_t l = int64_t(a.right) * b.asked, r = int64_t(b.right) * a.asked;
        return l != r ? l < r : a.asked > b.asked;
    });
    if (summary.hardest.size() > kHardestFacts) summary.hardest.resize(kHardestFacts);
    return summary;
}

std::vector<ChildReport> BuildReports(Database& db, const std::vector<Child>& children, const ReportScope& scope) {
    std::vector<ChildReport> reports;
    for (const Child& child : children) reports.push_back(BuildChildReport(child, ReadChildHistory(db, child.id), scope));
    return reports;
}

}  // namespace numi
