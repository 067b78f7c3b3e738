#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace numi {

// What SQLite said when a call failed: its primary result code (SQLITE_BUSY, SQLITE_CORRUPT,
// SQLITE_READONLY, ...) and its words for it.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int Code() const { return code_ & 0xff; }

private:
    int code_;
};

class Database;

// One prepared statement. Values only ever reach SQL through Bind, never through the statement's
// text, so nothing a child or a parent types can change what a statement does.
class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;

    // Parameters count from 1, as SQLite's do.
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, const std::string& text);
    Statement& BindNull(int index);
    // The next row: true while there is one; false when the statement is done.
    bool Step();
    // Runs a statement that returns no rows, and makes it ready to run again.
    void Run();
    // Ready to run again with new values.
    void Reset();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One open database file; closed when it goes.
class Database {
public:
    // ReadOnly never writes a byte of the file. Immutable reads the file alone, taking no locks
    // and no write-ahead log: only for a file that nothing can be writing (there is no log or
    // journal beside it, and none can be made in its folder).
    enum class Mode { ReadWrite, Create, ReadOnly, Immutable };
    // Opens (or with Create, makes) the file; ":memory:" is a database of this process alone.
    Database(const std::string& path, Mode mode = Mode::Create);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Statements without parameters (the schema, pragmas); anything taken from outside goes
    // through Statement and Bind instead.
    void Execute(const char* sql);
    // The first column of the first row of a statement without parameters.
    std::optional<int64_t> QueryInt(const char* sql);
    std::string QueryText(const char* sql);
    int64_t LastInsertId() const;

    sqlite3* Handle() const { return db_; }
    [[noreturn]] void Fail(int code, const std::string& doing) const;

private:
    sqlite3* db_ = nullptr;
};

// A transaction that is rolled back unless it is committed: an error thrown midway leaves the
// database as it was before it began.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace numi
