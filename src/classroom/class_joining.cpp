/*
 * Converts between a ClassAddress and a libpq connection string, and edits the password file for
 * such an address. AddressOf undoes ConninfoOf, except that a password is dropped on the way.
 * KeepPassword and ForgetPassword both go through Rewrite, which copies the file without the
 * address's entry and, when keeping, appends a new one. The comparison and the written line both
 * take their four fields from LookedUpBy, so an entry written here is found again later.
 */
#include "classroom/class_joining.h"

#include "classroom/pg_connection.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/files.h"

namespace numi {
namespace {

// Quotes as libpq reads it: a backslash goes before a quote or a backslash, so it's becomes
// 'it\'s'.
std::string Quoted(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// A bare colon would end the field, so a:b is written a\:b.
std::string PassEscaped(const std::string& field) {
    std::string out;
    for (char c : field) {
        if (c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// A password file line's first four fields, unescaped; fewer when it is no entry (a comment, a
// blank line).
std::vector<std::string> PassFields(const std::string& line) {
    // Starts with one empty field, and each unescaped colon opens another. The scan stops once a
    // fifth is open, which proves that four colons were there, and the password after them is not
    // read.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size() && fields.size() <= 4; ++i) {
        // A backslash that ends the line has nothing to escape and is kept as an ordinary
        // character.
        if (line[i] == '\\' && i + 1 < line.size()) {
            fields.back() += line[++i];
        } else if (line[i] == ':') {
            fields.emplace_back();
        } else {
            fields.back() += line[i];
        }
    }
    if (fields.size() > 4) fields.resize(4);
    else fields.clear();
    return fields;
}

// What libpq looks the password up by: it fills in what the connection string leaves out.
std::vector<std::string> LookedUpBy(const ClassAddress& a) {
    // With only the host srv and the login kl filled in, this gives srv, 5432, kl, kl.
    return {a.host.empty() ? "localhost" : a.host, a.port.empty() ? "5432" : a.port,
            a.database.empty() ? a.login : a.database, a.login};
}

// A null password means that the entry is only to be removed.
std::error_code Rewrite(const std::filesystem::path& file, const ClassAddress& address, const std::string* password) {
    if (file.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
    std::string before;
    std::error_code exists;
    if (std::filesystem::exists(file, exists)) {
        std::optional<std::string> bytes = ReadFileBytes(file, FileKind::Settings);
        // Going on as if the file were empty would wipe the entries of every other server in it.
        if (!bytes) return std::make_error_code(std::errc::io_error);
        before = std::move(*bytes);
    } else if (!password) {
        return {};
    }
    const std::vector<std::string> key = LookedUpBy(address);
    std::string after;
    std::istringstream lines(before);
    bool changed = false;
    for (std::string line; std::getline(lines, line);) {
        // The key has four fields, so a line that is no entry, which gives none, cannot match and
        // is copied. Several entries for the same address all go.
        if (PassFields(line) == key) {
            changed = true;
            continue;
        }
        // A last line without a line end gets one here, so the new entry cannot run into it.
        after += line + "\n";
    }
    if (password) after += PasswordLine(address, *password) + "\n";
    else if (!changed) return {};
    return WriteFileAtomically(file, after, 0600);
}

}  // namespace

std::string ConninfoOf(const ClassAddress& a) {
    std::string out;
    auto add = [&out](const char* key, const std::string& value) {
        // An empty value is left out altogether, which lets libpq use its own default.
        if (value.empty()) return;
        if (!out.empty()) out += ' ';
        out += std::string(key) + "=" + Quoted(value);
    };
    add("host", a.host);
    add("port", a.port);
    add("dbname", a.database);
    add("user", a.login);
    if (a.checkServer) add("sslmode", "verify-full");
    for (const auto& [key, value] : a.other) add(key.c_str(), value);
    return out;
}

ClassAddress AddressOf(const std::string& conninfo) {
    ClassAddress a;
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(Pq().PQconninfoParse(conninfo.c_str(), &error),
                                                                           Pq().PQconninfoFree);
    if (error) Pq().PQfreemem(error);
    if (!options) return a;
    // The list ends at a null keyword, and an option the string did not set has a null value.
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (!o->val) continue;
        const std::string key = o->keyword, value = o->val;
        if (key == "host") a.host = value;
        else if (key == "port") a.port = value;
        else if (key == "dbname") a.database = value;
        else if (key == "user") a.login = value;
        else if (key == "sslmode") {
            // Only verify-full becomes the flag. The default, prefer, needs no mention, and
            // another mode such as require travels in other, from where ConninfoOf writes it back.
            if (value == "verify-full") a.checkServer = true;
            else if (value != "prefer") a.other.emplace_back(key, value);
        } else if (key != "password") {
            a.other.emplace_back(key, value);
        }
    }
    return a;
}

bool ConninfoHasPassword(const std::string& conninfo) {
    char* error = nullptr;
    PQconninfoOption* options = Pq().PQconninfoParse(conninfo.c_str(), &error);
    // A string libpq cannot read counts as holding no password; the error text is ours to free.
    if (!options) {
        Pq().PQfreemem(error);
        return false;
    }
    bool has = false;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (std::string(o->keyword) == "password" && o->val && *o->val) has = true;
    Pq().PQconninfoFree(options);
    return has;
}

std::filesystem::path PasswordFileFor(const ClassAddress& address) {
    for (const auto& [key, value] : address.other)
        if (key == "passfile" && !value.empty()) return value;
    if (const char* file = std::getenv("PGPASSFILE"); file && *file) return file;
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) / ".pgpass" : std::filesystem::path();
}

std::string PasswordLine(const ClassAddress& address, const std::string& password) {
    std::string line;
    // The loop puts a colon after each field, so the password lands in fifth place: host srv and
    // login kl give srv:5432:kl:kl: and then the password.
    for (const std::string& field : LookedUpBy(address)) line += PassEscaped(field) + ":";
    return line + PassEscaped(password);
}

std::error_code KeepPassword(const std::filesystem::path& file, const ClassAddress& address, const std::string& password) {
    return Rewrite(file, address, &password);
}

std::error_code ForgetPassword(const std::filesystem::path& file, const ClassAddress& address) {
    return Rewrite(file, address, nullptr);
}

}  // namespace numi
