#include "exercises/mistake_deck.h"

#include <algorithm>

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
    waiting_.push_back({question, asked_ + kSpacing + 1});
}

}  // namespace numi
