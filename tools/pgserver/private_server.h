#pragma once
// A PostgreSQL server of a test's or a benchmark's own: made by initdb in a temporary folder,
// listening only on a Unix socket there, never the machine's service. Run as "nobody" when the
// caller is root (the server refuses root).
#include <sys/types.h>

#include <memory>
#include <string>

namespace numi::pgtest {

class PrivateServer {
public:
    // A started server, or nullptr with the reason in *whyNot (no server binaries, initdb failed).
    static std::unique_ptr<PrivateServer> Start(std::string* whyNot);
    ~PrivateServer();

    // The administrator's connection (a superuser with a password, read from a 0600 passfile).
    std::string AdminConninfo(const std::string& database = "postgres") const;
    // A connection as another role, its password in a passfile of its own (mode 0600).
    std::string ConninfoFor(const std::string& role, const std::string& password, const std::string& passfile,
                            const std::string& database = "postgres") const;

    // Restarted listening on 127.0.0.1 as well, with TLS, presenting this certificate and key.
    bool ServeTls(const std::string& certFile, const std::string& keyFile);
    bool Stop();       // a fast shutdown, waited for
    bool Restart();    // after Stop or Kill
    void Kill();       // SIGKILL to the postmaster, as a crash would
    const std::string& Folder() const { return folder_; }
    // Where a client finds it: the socket's folder (libpq's host) and the port.
    const std::string& Socket() const { return socket_; }
    int Port() const { return port_; }

private:
    PrivateServer() = default;
    bool PgCtl(const std::string& args) const;
    std::string folder_, bin_, socket_, data_;
    int port_ = 0;
    bool tls_ = false;
};

// The folder of initdb and pg_ctl: $NUMI_PG_BINDIR, else Debian's newest /usr/lib/postgresql/<v>/bin.
std::string ServerBinaries();

}  // namespace numi::pgtest
