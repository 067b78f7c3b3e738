// A PostgreSQL server of its own for trying the class server by hand (tools/class_demo.sh): started
// in a temporary folder, its administrator's connection string printed on the first line, stopped
// and removed when stdin closes.
#include <cstdio>
#include <iostream>
#include <string>

#include "private_server.h"

int main() {
    std::string why;
    std::unique_ptr<numi::pgtest::PrivateServer> server = numi::pgtest::PrivateServer::Start(&why);
    if (!server) {
        std::fprintf(stderr, "numi_pgserver: %s\n", why.c_str());
        return 1;
    }
    std::printf("%s\n", server->AdminConninfo().c_str());
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
