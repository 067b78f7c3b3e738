/*
 * Wraps one libpq connection so that callers see C++ values and exceptions. The constructor
 * connects or throws; after that Exec, Run and Script each send a statement and wait for its
 * result. A good result goes to a ServerRows, which frees it, or is cleared on the spot; a bad or
 * missing one goes to Fail, which frees it and throws ServerError. Every libpq call goes through
 * the table Pq() returns.
 */
#include "classroom/pg_connection.h"

namespace numi {

namespace {

// libpq's words end with a newline; a message of ours reads better without it.
std::string Trimmed(const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

// Library and table are static, so the reference stays valid between calls. A failed load carries
// an empty SQLSTATE, which ConnectionLost() counts as lost.
const PqFunctions& Pq() {
    static OnDemandLibrary library("libpq.so.5");
    static PqFunctions table;
    if (!library.Fill(table)) throw ServerError("", "the class server cannot be reached from here: " + library.Error());
    return table;
}

std::string ConninfoForLog(const std::string& conninfo) {
    char* error = nullptr;
    PQconninfoOption* options = Pq().PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        // libpq allocated this message, so libpq frees it; its words are not passed on.
        Pq().PQfreemem(error);
        return "(a connection string libpq cannot read)";
    }
    std::string shown;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        // Options the string did not set have a null value. The rest come out in libpq's order,
        // not the caller's.
        if (!o->val || std::string(o->keyword) == "password") continue;
        if (!shown.empty()) shown += ' ';
        shown += std::string(o->keyword) + "=" + o->val;
    }
    Pq().PQconninfoFree(options);
    return shown;
}

ServerConnection::ServerConnection(const std::string& conninfo, int statementTimeoutMs) {
    // Keywords and values go to libpq as arrays: nothing is pasted into a connection string, and
    // the caller's own settings (given as "dbname") win over the defaults before it.
    std::string timeout = "-c statement_timeout=" + std::to_string(statementTimeoutMs);
    // Later keywords win, and "options" is replaced whole: a conninfo with its own options drops
    // the statement_timeout given here.
    const char* keys[] = {"connect_timeout", "options", "application_name", "dbname", nullptr};
    const char* values[] = {"5", timeout.c_str(), "numi", conninfo.c_str(), nullptr};
    conn_ = Pq().PQconnectdbParams(keys, values, 1);
    if (!conn_) throw ServerError("", "no memory for a connection to the class server");
    if (Pq().PQstatus(conn_) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish. A throwing
        // constructor runs no destructor, hence the closing by hand.
        std::string why = Trimmed(Pq().PQerrorMessage(conn_));
        Pq().PQfinish(conn_);
        conn_ = nullptr;
        throw ServerError("", "cannot connect to the class server (" + ConninfoForLog(conninfo) + "): " + why);
    }
    // Notices (a table that already exists, ...) are the setup's business, not stderr's.
    Pq().PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

ServerConnection::~ServerConnection() {
    if (conn_) Pq().PQfinish(conn_);
}

// Takes ownership of result, which may be null, and copies its texts before PQclear frees them. A
// server's SQLSTATE is kept: 23514 (a failed CHECK) leaves the connection usable, 57P01 counts as
// lost.
void ServerConnection::Fail(PGresult* result, const char* doing) {
    std::string state;
    std::string why;
    if (result) {
        const char* s = Pq().PQresultErrorField(result, PG_DIAG_SQLSTATE);
        if (s) state = s;
        why = Trimmed(Pq().PQresultErrorMessage(result));
        Pq().PQclear(result);
    }
    if (why.empty()) why = Trimmed(Pq().PQerrorMessage(conn_));
    if (Pq().PQstatus(conn_) != CONNECTION_OK && state.empty()) state = "08006";
    throw ServerError(state, std::string(doing) + ": " + why);
}

ServerRows ServerConnection::Exec(const char* sql, const std::vector<ServerValue>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    // The pointers borrow from params, which must outlive the call; an empty optional becomes SQL
    // NULL.
    for (const ServerValue& p : params) values.push_back(p ? p->c_str() : nullptr);
    PGresult* result = Pq().PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                    nullptr, 0);
    ExecStatusType status = result ? Pq().PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result, "the class server refused a statement");
    return ServerRows(result);
}

// The name lives as long as this connection, so a new connection must prepare it again before Run.
void ServerConnection::Prepare(const char* name, const char* sql) {
    PGresult* result = Pq().PQprepare(conn_, name, sql, 0, nullptr);
    if (!result || Pq().PQresultStatus(result) != PGRES_COMMAND_OK) Fail(result, "the class server refused a statement");
    Pq().PQclear(result);
}

ServerRows ServerConnection::Run(const char* name, const std::vector<ServerValue>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const ServerValue& p : params) values.push_back(p ? p->c_str() : nullptr);
    PGresult* result = Pq().PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
    ExecStatusType status = result ? Pq().PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result, "the class server refused a statement");
    return ServerRows(result);
}

// PQexec hands back only the last statement's result, and stops at the first that fails.
void ServerConnection::Script(const char* sql) {
    PGresult* result = Pq().PQexec(conn_, sql);
    ExecStatusType status = result ? Pq().PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result, "the class server refused a statement");
    Pq().PQclear(result);
}

}  // namespace numi
