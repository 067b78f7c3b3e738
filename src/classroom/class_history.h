#pragma once
#include <string>
#include <vector>

#include "classroom/pg_connection.h"
#include "progress/report_data.h"

namespace numi {

// A class as the teacher's role reads it from the server: its name, and each child (the
// teacher's list, then any name the machines sent that is not on it) with its runs and answers,
// in the shape the parent's report reads from a progress file.
struct ClassHistory {
    std::string name;
    std::vector<Child> children;
    std::vector<std::vector<ReportRun>> histories;  // histories[i]: children[i]'s runs, in the order they began
};
ClassHistory ReadClassHistory(ServerConnection& teacher);

}  // namespace numi
