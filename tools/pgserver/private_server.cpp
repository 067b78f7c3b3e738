/*
 * Runs a throwaway PostgreSQL server by building shell commands for initdb and pg_ctl and judging
 * each by its exit status. Start picks the binaries, makes a temporary folder, creates the cluster
 * there and hands over to Restart, which assembles the listening options for first and later
 * starts alike. The object owns that folder: sockets, data, logs and the administrator's passfile
 * live under it, and the destructor stops the server before removing them. Connection strings
 * carry the path of a passfile, not the password itself. As root, the server commands go through
 * runuser, so files the server needs are first given to nobody.
 */
#include "private_server.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace numi::pgtest {

namespace fs = std::filesystem;

namespace {

const char* const kAdmin = "numi_admin";

// Makes one shell word of any text: a single quote inside closes the quoting, adds an escaped
// quote and opens it again, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// Passfile fields escape ':' and '\'.
std::string PassField(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Draws 24 characters from an alphabet of 56; the -1 leaves out the array's terminating NUL.
// Look-alikes such as l, I, O, 0 and 1 are not in it.
std::string Password() {
    std::random_device r;
    std::string s;
    const char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (int i = 0; i < 24; ++i) s += letters[r() % (sizeof letters - 1)];
    return s;
}

}  // namespace

// The environment variable wins and is returned unchecked. Otherwise the result is empty when no
// folder holds both programs.
std::string ServerBinaries() {
    if (const char* dir = std::getenv("NUMI_PG_BINDIR")) return dir;
    std::string best;
    int bestVersion = -1;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        fs::path bin = e.path() / "bin";
        if (!fs::exists(bin / "pg_ctl") || !fs::exists(bin / "initdb")) continue;
        // Compared as numbers, so 15 beats 9, which string order would reverse. A name that
        // doesn't start with a number counts as 0.
        int version = std::atoi(e.path().filename().string().c_str());
        if (version > bestVersion) {
            bestVersion = version;
            best = bin.string();
        }
    }
    return best;
}

// The arguments are pasted in unquoted, so a caller must quote whatever the shell could split, as
// Restart does for -o.
bool PrivateServer::PgCtl(const std::string& args) const {
    std::string as = geteuid() == 0 ? "runuser -u nobody -- " : "";
    std::string command = as + Quoted(bin_ + "/pg_ctl") + " -D " + Quoted(data_) + " -l " + Quoted(folder_ + "/server.log") +
                          " " + args + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::unique_ptr<PrivateServer> PrivateServer::Start(std::string* whyNot) {
    std::unique_ptr<PrivateServer> s(new PrivateServer);
    s->bin_ = ServerBinaries();
    if (s->bin_.empty()) {
        *whyNot = "no PostgreSQL server binaries (initdb, pg_ctl) under /usr/lib/postgresql/*/bin; "
                  "tools/deps.sh installs Debian's postgresql";
        return nullptr;
    }
    // mkdtemp replaces the X's in place, so afterwards the pattern holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "numi-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        *whyNot = "cannot make a temporary folder";
        return nullptr;
    }
    s->folder_ = pattern;
    s->socket_ = s->folder_ + "/socket";
    s->data_ = s->folder_ + "/data";
    fs::create_directories(s->socket_);
    std::random_device r;
    // A port from 20000 to 39999. It is part of the socket's file name too, so clients need it
    // even without TCP.
    s->port_ = 20000 + static_cast<int>(r() % 20000);
    std::string password = Password();
    {
        std::ofstream(s->folder_ + "/admin.pw") << password << "\n";
    }
    if (geteuid() == 0) {
        passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            *whyNot = "running as root and there is no user 'nobody' to run the server as";
            return nullptr;
        }
        // mkdtemp's folder is open to its owner alone, so initdb, running as nobody, could neither
        // read the password file nor create the data folder without this.
        for (const std::string& p : {s->folder_, s->socket_, s->folder_ + "/admin.pw"})
            if (chown(p.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
                *whyNot = "cannot give " + p + " to nobody";
                return nullptr;
            }
    }
    std::string as = geteuid() == 0 ? "runuser -u nobody -- " : "";
    std::string init = as + Quoted(s->bin_ + "/initdb") + " -D " + Quoted(s->data_) + " -U " + kAdmin +
                       " --auth=scram-sha-256 --pwfile=" + Quoted(s->folder_ + "/admin.pw") +
                       " -E UTF8 --no-locale --no-sync > " + Quoted(s->folder_ + "/initdb.log") + " 2>&1";
    if (std::system(init.c_str()) != 0) {
        *whyNot = "initdb failed (see " + s->folder_ + "/initdb.log)";
        // An empty folder_ makes the destructor return at once, so the log named in the message
        // survives.
        s->folder_.clear();  // kept for a look
        return nullptr;
    }
    // Only initdb reads this file; from here on the password is kept in the passfile for clients.
    fs::remove(s->folder_ + "/admin.pw");
    std::string passfile = s->folder_ + "/admin.pgpass";
    {
        std::ofstream f(passfile);
        f << "*:*:*:" << kAdmin << ":" << PassField(password) << "\n";
    }
    // libpq ignores a passfile that group or others can read.
    chmod(passfile.c_str(), 0600);
    if (!s->Restart()) {
        *whyNot = "pg_ctl start failed (see " + s->folder_ + "/server.log)";
        return nullptr;
    }
    return s;
}

PrivateServer::~PrivateServer() {
    if (folder_.empty()) return;
    // An immediate stop is enough because the data is deleted next; -w waits for the shutdown
    // before the files go.
    PgCtl("stop -m immediate -w");
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

std::string PrivateServer::AdminConninfo(const std::string& database) const {
    return "host=" + socket_ + " port=" + std::to_string(port_) + " dbname=" + database + " user=" + kAdmin +
           " passfile=" + folder_ + "/admin.pgpass";
}

// Rewrites the passfile on each call, so two roles in use together need a file each. The wildcards
// match any host, port and database.
std::string PrivateServer::ConninfoFor(const std::string& role, const std::string& password,
                                       const std::string& passfile, const std::string& database) const {
    {
        std::ofstream f(passfile);
        f << "*:*:*:" << PassField(role) << ":" << PassField(password) << "\n";
    }
    chmod(passfile.c_str(), 0600);
    return "host=" + socket_ + " port=" + std::to_string(port_) + " dbname=" + database + " user=" + role +
           " passfile=" + passfile;
}

bool PrivateServer::Stop() { return PgCtl("stop -m fast -w"); }

// Needs a running server, since a failed Stop makes it return false. The files go into the data
// folder, where the relative names given by Restart are looked up.
bool PrivateServer::ServeTls(const std::string& certFile, const std::string& keyFile) {
    const std::string cert = data_ + "/server.crt", key = data_ + "/server.key";
    std::error_code ec;
    fs::copy_file(certFile, cert, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::copy_file(keyFile, key, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    // The server takes a key only its own user can read.
    chmod(key.c_str(), 0600);
    if (geteuid() == 0) {
        passwd* nobody = getpwnam("nobody");
        if (!nobody) return false;
        for (const std::string& p : {cert, key})
            if (chown(p.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return false;
    }
    // Set before Restart, which reads it to choose the listening options; later restarts keep TLS.
    tls_ = true;
    return Stop() && Restart();
}

bool PrivateServer::Restart() {
    // With TLS it listens on the loopback too: a Unix socket never speaks TLS.
    std::string listen = tls_ ? " -c listen_addresses=127.0.0.1 -c ssl=on -c ssl_cert_file=server.crt -c ssl_key_file=server.key"
                              : " -c listen_addresses=''";
    // Quoted as a whole, so that pg_ctl receives all the server's options as the single value of
    // -o.
    std::string options = "-o " + Quoted("-k " + socket_ + " -p " + std::to_string(port_) + listen + " -c max_connections=100");
    // After a kill the old server's processes take a moment to notice and leave.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Up to 20 tries with a quarter second after each failure: 5 seconds of pauses, besides
        // the time pg_ctl itself takes.
        if (PgCtl("start -w -t 30 " + options)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}

void PrivateServer::Kill() {
    std::ifstream pidFile(data_ + "/postmaster.pid");
    pid_t pid = 0;
    // The file's first line is the postmaster's process id. With no readable id pid stays 0 and
    // nothing is signalled; kill with 0 would hit the caller's own process group.
    if (pidFile >> pid && pid > 0) kill(pid, SIGKILL);
    // Until it is gone a client could still reach it.
    for (int i = 0; i < 100 && pid > 0 && kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace numi::pgtest
