/*
 * Reads a whole class over the teacher's connection and arranges it as report data. Children are
 * fetched first, then runs, then answers, because a run needs its child's position and an answer
 * needs its run's. Two maps carry those links: from a name to a child, and from a server run id to
 * a child and a run.
 */
#include "classroom/class_history.h"

#include <map>

#include "classroom/server_schema.h"

namespace numi {

ClassHistory ReadClassHistory(ServerConnection& teacher) {
    CheckServerNotNewer(teacher);
    ClassHistory h;
    ServerRows cls = teacher.Exec("SELECT name FROM numi.classes WHERE id = numi.current_class()");
    if (cls.Count() == 0) throw ServerError("", "the login of the connection is not a class's teacher role");
    h.name = cls.Text(0, 0);
    std::map<std::string, size_t> index;
    // Gives the child's position, adding the child when the name is new. Both vectors grow
    // together, so one index fits both; the first name gets position 0 and id 1.
    auto childIndex = [&](const std::string& name) {
        auto [it, added] = index.emplace(name, h.children.size());
        if (added) {
            h.children.push_back({static_cast<int64_t>(h.children.size() + 1), name, 1});
            h.histories.emplace_back();
        }
        return it->second;
    };
    ServerRows listed = teacher.Exec("SELECT name FROM numi.class_children ORDER BY name");
    for (int i = 0; i < listed.Count(); ++i) childIndex(listed.Text(i, 0));
    // Runs by start, and their answers in the order they were given; row-level security keeps
    // both to the teacher's class.
    ServerRows runs = teacher.Exec(
        "SELECT r.id, r.child, r.exercise, r.started, e.ended FROM numi.runs r "
        "LEFT JOIN numi.run_ends e ON e.run = r.id ORDER BY r.started, r.id");
    std::map<std::string, std::pair<size_t, size_t>> runAt;  // run's id -> child, run
    for (int i = 0; i < runs.Count(); ++i) {
        size_t c = childIndex(runs.Text(i, 1));
        ReportRun run;
        // The report's ids are row positions counted from 1; the server's own id lives on only as
        // the key of runAt.
        run.id = static_cast<int64_t>(i + 1);
        run.exercise = runs.Text(i, 2);
        run.started = runs.Int(i, 3);
        if (!runs.IsNull(i, 4)) run.ended = runs.Int(i, 4);
        // Taken before the push below, so the size is the index this run is about to get. Indices
        // stay valid when the vectors reallocate, which pointers would not.
        runAt[runs.Text(i, 0)] = {c, h.histories[c].size()};
        h.histories[c].push_back(std::move(run));
    }
    ServerRows answers = teacher.Exec("SELECT run, question, correct, ms, at FROM numi.answers ORDER BY run, at, id");
    for (int i = 0; i < answers.Count(); ++i) {
        auto at = runAt.find(answers.Text(i, 0));
        if (at == runAt.end()) continue;  // an answer whose run has not arrived yet
        ReportAnswer a;
        a.id = static_cast<int64_t>(i + 1);
        a.question = answers.Text(i, 1);
        // PostgreSQL writes a boolean as t or f in text form.
        a.right = answers.Text(i, 2) == "t";
        a.ms = answers.Int(i, 3);
        a.at = answers.Int(i, 4);
        h.histories[at->second.first][at->second.second].answers.push_back(std::move(a));
    }
    return h;
}

}  // namespace numi
