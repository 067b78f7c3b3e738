/*
 * Wraps SQLite connections, prepared statements and transactions in owning objects, and reports
 * failed opens, prepares, binds, steps and executes as DatabaseError. A Database must outlive the
 * Statement and Transaction objects made from it, since they keep its handle or a reference. The
 * usual path is to prepare, bind, then Step through rows or Run once.
 */
#include "progress/database.h"

#include <cstdio>

namespace numi {

namespace {

// A path as a file: URI, so that it can carry a parameter: the characters a URI gives a meaning
// to are written as their codes.
std::string FileUri(const std::string& path, const char* parameter) {
    std::string uri = "file:";
    for (char c : path) {
        // The percent sign must be escaped too, or a file named "a%20b" would be opened as "a b".
        if (c == '%' || c == '?' || c == '#') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            uri += code;
        } else {
            uri += c;
        }
    }
    return uri + "?" + parameter;
}

}  // namespace

Database::Database(const std::string& path, Mode mode) {
    // SQLite does no locking on this connection, so two threads must not use it at the same time.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = path;
    switch (mode) {
        case Mode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
        case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
        case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
        case Mode::Immutable:
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            name = FileUri(path, "immutable=1");
            break;
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle: its message is copied first, then the
        // handle is closed here, because the destructor does not run when a constructor throws.
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(rc, path + ": " + why);
    }
    // Codes now carry detail above the low byte, which DatabaseError::Code masks off: 517
    // (SQLITE_BUSY_SNAPSHOT) becomes 5 (SQLITE_BUSY).
    sqlite3_extended_result_codes(db_, 1);
}

Database::~Database() {
    // Statements are closed before their database by their owners; close_v2 waits for any left.
    if (db_) sqlite3_close_v2(db_);
}

void Database::Fail(int code, const std::string& doing) const {
    throw DatabaseError(code, doing + ": " + sqlite3_errmsg(db_));
}

void Database::Execute(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string why = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw DatabaseError(rc, why);
    }
}

std::optional<int64_t> Database::QueryInt(const char* sql) {
    Statement s(*this, sql);
    // No row and a NULL in the first column both give nullopt, as max() over an empty table does.
    if (!s.Step() || s.IsNull(0)) return std::nullopt;
    return s.Int(0);
}

std::string Database::QueryText(const char* sql) {
    Statement s(*this, sql);
    return s.Step() ? s.Text(0) : std::string();
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

Statement::Statement(Database& db, const char* sql) : db_(db.Handle()) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) db.Fail(rc, "preparing a statement");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The source's pointer is cleared so the statement is finalized once; finalizing null does
// nothing.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

namespace {

void Check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK) throw DatabaseError(rc, sqlite3_errmsg(db));
}

}  // namespace

Statement& Statement::Bind(int index, int64_t value) {
    Check(db_, sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound.
    Check(db_, sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::BindNull(int index) {
    Check(db_, sqlite3_bind_null(stmt_, index));
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string why = sqlite3_errmsg(db_);
    // Ends the failed run but keeps the bound values.
    sqlite3_reset(stmt_);
    throw DatabaseError(rc, why);
}

void Statement::Run() {
    // Should Step throw, Reset is skipped and the old bindings stay in place.
    Step();
    Reset();
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset alone keeps the bound values; after clearing, a parameter not bound again is
    // NULL.
    sqlite3_clear_bindings(stmt_);
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    // The length is asked for after the text, so it matches the UTF-8 form, and zero bytes inside
    // are kept.
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column)) : std::string();
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// IMMEDIATE takes the write lock at once, so a busy database fails here instead of at a later
// write. SQLite refuses a BEGIN inside an open transaction, so these cannot be nested.
Transaction::Transaction(Database& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (done_) return;
    try {
        db_.Execute("ROLLBACK");
    } catch (const DatabaseError&) {
        // SQLite has rolled back on its own already (a full disk, an I/O error).
    }
}

void Transaction::Commit() {
    db_.Execute("COMMIT");
    // Set only after COMMIT succeeds; if it throws, the destructor still tries to roll back.
    done_ = true;
}

}  // namespace numi
