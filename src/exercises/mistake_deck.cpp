/*
 * Chooses which missed questions a run asks again, and reads their texts back into numbers. Each
 * Next counts as one asking, and Missed sets its due time from that count, so Next must come first
 * for every question. Questions missed in this run go ahead of those carried from earlier ones.
 */
#include "exercises/mistake_deck.h"

#include <algorithm>
#include <cstdio>

namespace numi {

MistakeDeck::MistakeDeck(std::vector<std::string> missedBefore, int tasks) {
    missedBefore.resize(std::min(missedBefore.size(), CarriedShare(tasks)));
    carried_.assign(missedBefore.begin(), missedBefore.end());
}

std::optional<std::string> MistakeDeck::Next(int tasksLeft) {
    ++asked_;
    askingAgain_ = false;
    // Waiting questions that must come now or never.
    bool pressed = tasksLeft > 0 && static_cast<size_t>(tasksLeft) <= waiting_.size();
    // Misses are queued in asking order, so the front is due first. With 2 waiting and 2 tasks
    // left, it comes even if not yet due.
    if (!waiting_.empty() && (pressed || waiting_.front().dueAt <= asked_)) {
        std::string question = waiting_.front().question;
        waiting_.pop_front();
        askingAgain_ = true;
        return question;
    }
    if (!carried_.empty()) {
        std::string question = carried_.front();
        carried_.pop_front();
        return question;
    }
    return std::nullopt;
}

void MistakeDeck::Missed(const std::string& question) {
    if (question.empty() || askingAgain_) return;
    if (std::find(missedThisRun_.begin(), missedThisRun_.end(), question) != missedThisRun_.end()) return;
    missedThisRun_.push_back(question);
    // Missed at asking 4, a question is due at 4 + 2 + 1 = 7, after askings 5 and 6.
    waiting_.push_back({question, asked_ + kSpacing + 1});
}

std::optional<std::vector<int>> ReadStatedNumbers(const std::string& text, const std::string& pattern, int count,
                                                   const std::string& tail) {
    // Three numbers at most, and where the pattern ended: a text is read back whole or not at all.
    int n[3] = {0, 0, 0}, used = -1, got = 0;
    // The pattern must hold exactly count numbers. %n is not counted in got, so used stays -1 if
    // text after the last number fails to match.
    const std::string format = pattern + "%n";
    const char* in = text.c_str();
    switch (count) {
        case 1: got = std::sscanf(in, format.c_str(), &n[0], &used); break;
        case 2: got = std::sscanf(in, format.c_str(), &n[0], &n[1], &used); break;
        case 3: got = std::sscanf(in, format.c_str(), &n[0], &n[1], &n[2], &used); break;
        default: return std::nullopt;
    }
    if (got != count || used < 0) return std::nullopt;
    if (text.compare(static_cast<size_t>(used), std::string::npos, tail) != 0) return std::nullopt;
    for (int i = 0; i < count; ++i)
        if (n[i] < 0) return std::nullopt;
    return std::vector<int>(n, n + count);
}

std::optional<int> ReadStatedNumber(const std::string& text, int lowest, int highest) {
    std::optional<std::vector<int>> n = ReadStatedNumbers(text, "%d", 1);
    // Comparing with the rewritten number refuses forms such as "07" or "+7", which sscanf
    // accepts.
    if (!n || text != std::to_string(n->front()) || n->front() < lowest || n->front() > highest) return std::nullopt;
    return n->front();
}

}  // namespace numi
