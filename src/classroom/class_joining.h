#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace numi {

// Where the class server is and who this machine logs in as, as the class page shows it. The
// settings keep it as a libpq connection string, never with a password in it.
struct ClassAddress {
    std::string host;      // a name, an address, or a socket folder (starting with /)
    std::string port;      // empty: libpq's own (5432)
    std::string database;  // empty: the login's name, as libpq takes it
    std::string login;
    // sslmode=verify-full (the server's certificate checked against ~/.postgresql/root.crt and its
    // name against the address) instead of libpq's own prefer.
    bool checkServer = false;
    // Anything else the settings' string held (sslrootcert=, a client certificate, ...), kept as it
    // was: a school's set-up written by hand is not lost when a parent joins from the page.
    std::vector<std::pair<std::string, std::string>> other;
};

// The connection string of an address, every value quoted so that spaces, quotes and
// backslashes in it stay values.
std::string ConninfoOf(const ClassAddress& address);
// The address a connection string names; empty fields where it names nothing. A string libpq
// cannot read gives an empty address. A password in it is dropped (it belongs in the password file).
ClassAddress AddressOf(const std::string& conninfo);

// Whether a connection string holds a password (which belongs in libpq's password file, never in
// the settings).
bool ConninfoHasPassword(const std::string& conninfo);

// The password file libpq reads for an address: the one its passfile= names, else $PGPASSFILE,
// else ~/.pgpass (empty without a home folder).
std::filesystem::path PasswordFileFor(const ClassAddress& address);
// The password file's line for an address: host, port, database and login as libpq looks them up,
// with ':' and '\' escaped.
std::string PasswordLine(const ClassAddress& address, const std::string& password);
// Writes the password for the address into the file, replacing the line it had and keeping every
// other line; the file ends with mode 0600 (libpq ignores a password file others can read) and is
// replaced whole or not at all. No error on success.
std::error_code KeepPassword(const std::filesystem::path& file, const ClassAddress& address, const std::string& password);
// Takes the address's line out of the file (nothing to do when it has none).
std::error_code ForgetPassword(const std::filesystem::path& file, const ClassAddress& address);

}  // namespace numi
