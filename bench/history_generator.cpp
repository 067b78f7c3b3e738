/*
 * Fills a progress store with an invented practice history for one child. Five small functions
 * each draw a question with a difficulty, and GenerateHistory picks among them through kKinds,
 * going from the oldest day to the newest while the child's skill rises. Difficulty and skill
 * together decide whether an answer is right and how long it took. All draws share one seeded
 * generator, so adding or reordering a draw changes what follows.
 */
#include "history_generator.h"

#include <algorithm>
#include <random>
#include <vector>

namespace numi::bench {

namespace {

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

struct Question {
    std::string text;
    double difficulty;  // 0 easy .. 1 hard
};

Question Tables(std::mt19937& rng) {
    int a = std::uniform_int_distribution<int>(1, 10)(rng), b = std::uniform_int_distribution<int>(1, 10)(rng);
    // The smaller factor is tested first: 6 · 6 gets 0.8, 4 · 9 only 0.5 for its product of 36,
    // and 3 · 9 gets 0.15.
    double d = (std::min(a, b) >= 6 ? 0.8 : a * b > 30 ? 0.5 : 0.15);
    return {std::to_string(a) + " \u00B7 " + std::to_string(b) + " =", d};
}

Question Drill(std::mt19937& rng) {
    int a = std::uniform_int_distribution<int>(1, 10)(rng), b = std::uniform_int_distribution<int>(0, 10)(rng);
    std::string sum;
    // For a = 3 and b = 4 the text becomes "4+4+4=3·4=".
    for (int i = 0; i < a; ++i) sum += (i ? "+" : "") + std::to_string(b);
    return {sum + "=" + std::to_string(a) + "\u00B7" + std::to_string(b) + "=", a * b > 40 ? 0.6 : 0.2};
}

Question Sums(std::mt19937& rng) {
    int a = std::uniform_int_distribution<int>(0, 10)(rng), b = std::uniform_int_distribution<int>(0, 10)(rng);
    // Subtracting b from a + b keeps the result from going below zero: 3 and 5 give 8 – 5.
    if (rng() % 3 == 0) return {std::to_string(a + b) + " \u2013 " + std::to_string(b) + " =?", 0.4};
    return {std::to_string(a) + " + " + std::to_string(b) + " =?", a + b > 10 ? 0.6 : 0.1};
}

Question Counting(std::mt19937& rng) { return {std::to_string(std::uniform_int_distribution<int>(1, 10)(rng)), 0.05}; }

Question Compare(std::mt19937& rng) {
    int a = std::uniform_int_distribution<int>(0, 20)(rng), b = std::uniform_int_distribution<int>(0, 20)(rng);
    return {std::to_string(a) + " ? " + std::to_string(b), std::abs(a - b) < 3 ? 0.45 : 0.1};
}

struct Kind {
    const char* exercise;
    Question (*draw)(std::mt19937&);
    int questions;
};
const Kind kKinds[] = {
    {"Form_mnozenie_dzielenie", Tables, 20}, {"Form_mnozenie1", Drill, 10},    {"Form_dodawanie_odejmowanie2", Sums, 20},
    {"Form_liczenie_1_10", Counting, 10},    {"Form_wiecej_mniej2", Compare, 15},
};

}  // namespace

int64_t GenerateHistory(ProgressStore& store, int64_t child, int64_t nowMs, int days, int64_t answers, uint32_t seed) {
    std::mt19937 rng(seed);
    Database& db = store.Db();
    Transaction t(db);
    Statement run(db, "INSERT INTO runs(child, exercise, options, started, ended, score, mistakes, completed) VALUES(?1, ?2, '', ?3, ?4, ?5, ?6, 1)");
    Statement answer(db, "INSERT INTO answers(run, question, answer, right, ms, at) VALUES(?1, ?2, '', ?3, ?4, ?5)");
    std::uniform_real_distribution<double> chance(0, 1);
    int64_t written = 0;
    // Enough runs a day to spend the answers asked for over the days.
    const int64_t perDay = std::max<int64_t>(1, answers / std::max(1, days) / 15);
    // The 15 above equals the mean question count in kKinds, so 27000 answers over 90 days make 20
    // runs a day. With days at zero this loop is skipped.
    for (int day = days - 1; day >= 0 && written < answers; --day) {
        if (perDay <= 3 && chance(rng) < 0.25) continue;  // days without practice
        // Over 10 days skill climbs from 0.59 to 0.95; without the cast, day / days would truncate
        // to 0.
        const double skill = 0.55 + 0.4 * (1.0 - double(day) / days);
        int64_t clock = nowMs - day * kDayMs - 6 * 3600 * 1000LL + int64_t(rng() % 3600) * 1000;
        const int64_t runs = perDay <= 3 ? 1 + rng() % 3 : perDay;
        for (int64_t r = 0; r < runs && written < answers; ++r) {
            const Kind& kind = kKinds[rng() % (sizeof kKinds / sizeof kKinds[0])];
            const int64_t started = clock;
            // The answers need the run's id, so the row goes in first with its end equal to its
            // start, and the UPDATE below sets the real end.
            run.Bind(1, child).Bind(2, std::string(kind.exercise)).Bind(3, started).Bind(4, started).Bind(5, 0).Bind(6, 0).Run();
            int64_t id = db.LastInsertId();
            for (int q = 0; q < kind.questions && written < answers; ++q) {
                Question question = kind.draw(rng);
                for (int attempt = 0; attempt < 3; ++attempt) {
                    // At skill 0.95 and difficulty 0.8 the first try succeeds with chance 0.494, a
                    // retry with 0.794.
                    bool right = chance(rng) < skill * (1.0 - 0.6 * question.difficulty) + (attempt ? 0.3 : 0);
                    int64_t ms = int64_t(1200 + 6000 * question.difficulty * (1.2 - skill) + rng() % 1500);
                    if (rng() % 997 == 0) ms = 0;                 // a double press
                    if (rng() % 1999 == 0) ms = 10 * 3600 * 1000;  // left on the screen overnight
                    // The cap lets an overnight answer keep its ten hours in ms yet move the run
                    // on by only 20 seconds.
                    clock += std::min<int64_t>(ms, 20000);
                    answer.Bind(1, id).Bind(2, question.text).Bind(3, int64_t(right)).Bind(4, ms).Bind(5, clock).Run();
                    ++written;
                    if (right) break;
                }
            }
            clock += 30000;
            Statement(db, "UPDATE runs SET ended = ?2 WHERE id = ?1").Bind(1, id).Bind(2, clock).Run();
            clock += int64_t(rng() % 1800) * 1000;
        }
    }
    // What real files hold besides: a run of an exercise a later numi added, one whose clock went
    // back (ended before it began) and one dated tomorrow.
    run.Bind(1, child).Bind(2, std::string("Form_from_a_later_numi")).Bind(3, nowMs - 2 * kDayMs).Bind(4, nowMs - 2 * kDayMs + 300000)
        .Bind(5, 0).Bind(6, 0).Run();
    run.Bind(1, child).Bind(2, std::string("Form_liczenie_1_10")).Bind(3, nowMs - 3 * kDayMs).Bind(4, nowMs - 3 * kDayMs - 3600000)
        .Bind(5, 0).Bind(6, 0).Run();
    run.Bind(1, child).Bind(2, std::string("Form_liczenie_1_10")).Bind(3, nowMs + kDayMs).Bind(4, nowMs + kDayMs + 60000)
        .Bind(5, 0).Bind(6, 0).Run();
    t.Commit();
    // The three extra runs carry no answers and are not counted. The total falls short when the
    // days run out first, and can pass the request by two, since the limit is checked per
    // question, not per attempt.
    return written;
}

}  // namespace numi::bench
