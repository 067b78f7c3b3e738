#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace numi {

// A child who plays. An empty name is the child numi starts with, called by the language's word
// for it until a parent gives a name.
struct Child {
    int64_t id = 0;
    std::string name;
    int picture = 1;  // one of the hundred pictures, 1..100
};

// A run as the exercise kit reports it when it begins.
struct RunBegin {
    std::string exercise;  // the form's name, which never changes with the language
    std::string options;   // the ranges and switches it ran with
    int tasks = 0;
};

// Who is playing and how each child did, as the screens and the exercise kit see it. The program
// keeps it in a database file (progress/); where it cannot, a keeper of this session alone stands
// in, so that the screens never ask whether there is one.
class ProgressKeeper {
public:
    virtual ~ProgressKeeper() = default;

    // The children a parent has not removed, in the order they were added.
    virtual std::vector<Child> Children() = 0;
    // Removed children whose history is still kept.
    virtual std::vector<Child> RemovedChildren() = 0;
    virtual int64_t CurrentChild() = 0;
    virtual void ChooseChild(int64_t id) = 0;
    // A name is checked by the caller (CheckChildName); the keeper stores what it is given.
    virtual int64_t AddChild(const std::string& name, int picture) = 0;
    virtual void RenameChild(int64_t id, const std::string& name) = 0;
    virtual void SetPicture(int64_t id, int picture) = 0;
    // Out of the picker and the box; the runs stay until ForgetChild.
    virtual void RemoveChild(int64_t id) = 0;
    // The child's runs and answers go for good.
    virtual void ForgetChild(int64_t id) = 0;

    // The current child's run: begun, each answer as the exercise states its question, ended.
    virtual void BeginRun(const RunBegin& run) = 0;
    virtual void RecordAnswer(const std::string& question, const std::string& answer, bool right, int64_t msToAnswer) = 0;
    virtual void EndRun(bool completed, int score, int mistakes) = 0;
    // The current child's missed questions of an exercise that are not learnt yet, the most
    // recently missed first, at most `most`.
    virtual std::vector<std::string> MissedQuestions(const std::string& exercise, size_t most) = 0;
    // How many runs and answers the child has (for the box and a parent's look).
    virtual int64_t RunCount(int64_t child) = 0;
};

}  // namespace numi
