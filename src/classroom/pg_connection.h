#pragma once
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/on_demand_library.h"

namespace numi {

// What the class server said when a call failed: its SQLSTATE (empty when the connection itself
// failed) and its words, with any password the connection string held left out.
class ServerError : public std::runtime_error {
public:
    ServerError(std::string state, const std::string& what) : std::runtime_error(what), state_(std::move(state)) {}
    const std::string& State() const { return state_; }
    // The connection is gone or never came (not a statement the server refused).
    bool ConnectionLost() const { return state_.empty() || state_.rfind("08", 0) == 0 || state_.rfind("57P", 0) == 0; }

private:
    std::string state_;
};

#define NUMI_LIBPQ_FUNCTIONS(X)                                                                                         \
    X(PQclear) X(PQconnectdbParams) X(PQconninfoFree) X(PQconninfoParse) X(PQerrorMessage) X(PQexec) X(PQexecParams)   \
    X(PQexecPrepared) X(PQfinish) X(PQfreemem) X(PQgetisnull) X(PQgetvalue) X(PQntuples) X(PQprepare)                 \
    X(PQresultErrorField) X(PQresultErrorMessage) X(PQresultStatus) X(PQsetNoticeProcessor) X(PQstatus)
struct PqFunctions {
    NUMI_LIBRARY_FUNCTIONS(NUMI_LIBPQ_FUNCTIONS)
};
// The class server's client, loaded when a class server is first used (most machines never have
// one). Throws ServerError, as an unreachable server does, when libpq is not installed.
const PqFunctions& Pq();

// The rows a statement returned, freed when it goes.
class ServerRows {
public:
    explicit ServerRows(PGresult* result) : result_(result, Pq().PQclear) {}
    int Count() const { return Pq().PQntuples(result_.get()); }
    std::string Text(int row, int column) const { return Pq().PQgetvalue(result_.get(), row, column); }
    bool IsNull(int row, int column) const { return Pq().PQgetisnull(result_.get(), row, column) == 1; }
    int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }

private:
    std::unique_ptr<PGresult, void (*)(PGresult*)> result_;
};

// A NULL parameter among text ones.
using ServerValue = std::optional<std::string>;

// One connection to the class server. Every value goes as a parameter of PQexecParams (text
// format), never into a statement's text; only the fixed schema runs through Script.
class ServerConnection {
public:
    // conninfo as libpq takes it; a connect time-out of a few seconds is added unless it names
    // one, so that an unreachable server is given up on instead of waited for.
    explicit ServerConnection(const std::string& conninfo, int statementTimeoutMs = 15000);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    ServerRows Exec(const char* sql, const std::vector<ServerValue>& params = {});
    // A statement prepared once on this connection, run many times with new values.
    void Prepare(const char* name, const char* sql);
    ServerRows Run(const char* name, const std::vector<ServerValue>& params);
    // Several fixed statements at once (the schema): no parameters, never text from outside.
    void Script(const char* sql);
    bool Ok() const { return Pq().PQstatus(conn_) == CONNECTION_OK; }
    PGconn* Handle() const { return conn_; }

private:
    [[noreturn]] void Fail(PGresult* result, const char* doing);
    PGconn* conn_ = nullptr;
};

// The connection string with any password=... left out, fit for a log or a message.
std::string ConninfoForLog(const std::string& conninfo);

}  // namespace numi
