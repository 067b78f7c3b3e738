#include "app/class_command.h"

#include <cstdio>

#include "classroom/server_schema.h"

namespace numi {

int SetUpClassServerCommand(const CommandLine& commandLine) {
    try {
        ServerConnection server(commandLine.conninfo, 60000);
        int before = ServerSchemaVersion(server);
        SetUpClassServer(server);
        if (before == kServerSchemaVersion)
            std::printf("The class server's schema is up to date (version %d).\n", kServerSchemaVersion);
        else
            std::printf("The class server's schema is now version %d (it was %d).\n", kServerSchemaVersion, before);
        return 0;
    } catch (const ServerError& e) {
        std::fprintf(stderr, "numi: %s\n", e.what());
        return kExitFailure;
    }
}

}  // namespace numi
