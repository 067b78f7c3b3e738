#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace numi {

// The first of the missed questions that `parse` makes a question of under the run's settings (it
// gives none for another kind of question, or one the range now set no longer allows), else a new
// one from `draw`. Every exercise's question function that brings mistakes back is this.
template <class Parse, class Draw>
auto MissedOrNew(const std::vector<std::string>& missed, Parse parse, Draw draw) -> decltype(draw()) {
    for (const std::string& text : missed)
        if (auto question = parse(text)) return *question;
    return draw();
}

// The numbers of a question as the exercise stated it, read back by its pattern: "%d ? %d" and the
// like, with nothing after the pattern but `tail`. None when the text is not of that pattern.
std::optional<std::vector<int>> ReadStatedNumbers(const std::string& text, const std::string& pattern, int count,
                                                   const std::string& tail = "");
// A question stated as one whole number in lowest..highest ("7").
std::optional<int> ReadStatedNumber(const std::string& text, int lowest, int highest);

// The questions a run brings back when a parent turned "mistakes come back" on, as the texts the
// exercise states them in. A run starts with the child's missed questions of earlier runs (at
// most a third of its tasks, the most recently missed first); a question answered wrong in the
// run comes again after two others, and at the latest while there are tasks enough left for every
// one still waiting. It never adds a task: a question asked again takes the place of a new one.
class MistakeDeck {
public:
    // How many of a run of `tasks` questions may come from earlier runs.
    static size_t CarriedShare(int tasks) { return tasks > 0 ? static_cast<size_t>(tasks) / 3 : 0; }
    // Questions asked between a miss and its second asking.
    static constexpr int kSpacing = 2;

    MistakeDeck() = default;
    MistakeDeck(std::vector<std::string> missedBefore, int tasks);

    // The question to ask next, or none for a new one. tasksLeft counts this one.
    std::optional<std::string> Next(int tasksLeft);
    // A wrong answer to a question: it comes again later in the run (once, however often missed).
    void Missed(const std::string& question);
    // Whether the question now asked is asked again in this run (its mistakes were counted the
    // first time).
    bool AskingAgain() const { return askingAgain_; }

private:
    struct Waiting {
        std::string question;
        int dueAt;  // the asking it may come at
    };
    std::deque<std::string> carried_;
    std::deque<Waiting> waiting_;
    std::vector<std::string> missedThisRun_;
    int asked_ = 0;
    bool askingAgain_ = false;
};

}  // namespace numi
