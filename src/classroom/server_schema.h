#pragma once
#include <string>
#include <vector>

#include "classroom/pg_connection.h"

namespace numi {

// The class server's schema this numi writes and reads. A server set up by a later numi is left
// alone: its machines and teachers need that numi.
constexpr int kServerSchemaVersion = 1;

// The server's schema is newer than this numi knows.
class NewerServerError : public ServerError {
public:
    explicit NewerServerError(const std::string& what) : ServerError("", what) {}
};

// The schema version of the server; 0 when it was never set up.
int ServerSchemaVersion(ServerConnection& server);
// Throws NewerServerError when the server is of a later schema than this numi.
void CheckServerNotNewer(ServerConnection& server);

// Creates or brings up to date the schema "numi" and the group roles numi_machine and
// numi_teacher, one step per version in one transaction. Run once by whoever runs the server,
// connected as a role that may create roles.
void SetUpClassServer(ServerConnection& server);

// A class: its name, the join code the teacher hands out, and the passwords of its two login
// roles (the machines' and the teacher's). The roles are named by the class's number, never by
// its name; the passwords reach the server as parameters and are quoted there.
struct NewClass {
    std::string name;
    std::string joinCode;
    std::string machinePassword;
    std::string teacherPassword;
};
struct ClassRoles {
    int id = 0;
    std::string machineRole;
    std::string teacherRole;
};
ClassRoles AddClass(ServerConnection& server, const NewClass& c);
// Puts names on a class's list of children (the teacher's spelling, which the machines' names are
// matched to); a name already there is left as it is.
void AddClassChildren(ServerConnection& server, int classId, const std::vector<std::string>& names);
// A new secret for a login or a join code: `length` letters and digits that cannot be mistaken
// for one another when read aloud or copied by hand, from the kernel's random source.
std::string NewSecret(size_t length);

}  // namespace numi
