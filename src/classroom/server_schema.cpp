/*
 * Builds the class server's PostgreSQL schema and adds classes and children to it.
 * SetUpClassServer comes first, since AddClass calls a function the schema script creates; the id
 * AddClass returns is what AddClassChildren takes. All of them work on the caller's connection,
 * and a refused statement reaches the caller as ServerError. In the script, numi.current_class()
 * compares session_user, which stays the login role even inside a SECURITY DEFINER function, where
 * current_user would be the function's owner. The policies and numi.join_class both rest on that
 * to tell which class is calling.
 */
#include "classroom/server_schema.h"

#include <sys/random.h>

#include <cerrno>

namespace numi {

namespace {

// Version 1. A class's machines and teacher log in as roles of their own, members of the group
// roles below; numi.current_class() finds the class of the session's login role, and row-level
// security keeps every reader and writer to it. Machines may only add (runs, their ends, answers),
// read their class's children and join with the code; the teacher reads the class and keeps its
// list of children. Answers are keyed by the UUID the machine made, so that a batch sent twice
// counts once.
const char* const kServerVersion1 = R"sql(
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'numi_machine') THEN CREATE ROLE numi_machine NOLOGIN; END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'numi_teacher') THEN CREATE ROLE numi_teacher NOLOGIN; END IF;
END $$;
CREATE SCHEMA IF NOT EXISTS numi;
REVOKE ALL ON SCHEMA numi FROM PUBLIC;
GRANT USAGE ON SCHEMA numi TO numi_machine, numi_teacher;
CREATE TABLE numi.schema_version(version integer NOT NULL);
CREATE TABLE numi.classes(
  id serial PRIMARY KEY,
  name text NOT NULL UNIQUE,
  join_salt text NOT NULL,
  join_hash text NOT NULL,
  machine_role name NOT NULL UNIQUE,
  teacher_role name NOT NULL UNIQUE);
CREATE TABLE numi.class_children(
  class_id integer NOT NULL REFERENCES numi.classes(id),
  name text NOT NULL CHECK (length(name) BETWEEN 1 AND 200),
  PRIMARY KEY (class_id, name));
CREATE TABLE numi.machines(
  id uuid PRIMARY KEY,
  class_id integer NOT NULL REFERENCES numi.classes(id),
  joined timestamptz NOT NULL DEFAULT now());
CREATE TABLE numi.runs(
  id uuid PRIMARY KEY,
  class_id integer NOT NULL REFERENCES numi.classes(id),
  machine uuid NOT NULL,
  child text NOT NULL CHECK (length(child) <= 200),
  exercise text NOT NULL CHECK (length(exercise) <= 200),
  options text NOT NULL CHECK (length(options) <= 2000),
  started bigint NOT NULL);
CREATE TABLE numi.run_ends(
  run uuid PRIMARY KEY,
  class_id integer NOT NULL REFERENCES numi.classes(id),
  ended bigint NOT NULL,
  score integer NOT NULL,
  mistakes integer NOT NULL,
  completed boolean NOT NULL);
CREATE TABLE numi.answers(
  id uuid PRIMARY KEY,
  class_id integer NOT NULL REFERENCES numi.classes(id),
  run uuid NOT NULL,
  question text NOT NULL CHECK (length(question) <= 2000),
  answer text NOT NULL CHECK (length(answer) <= 2000),
  correct boolean NOT NULL,
  ms bigint NOT NULL,
  at bigint NOT NULL,
  received timestamptz NOT NULL DEFAULT clock_timestamp());
CREATE INDEX answers_by_run ON numi.answers(class_id, run);
CREATE INDEX runs_by_child ON numi.runs(class_id, child);

CREATE FUNCTION numi.current_class() RETURNS integer LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS
  $f$ SELECT id FROM numi.classes WHERE machine_role = session_user OR teacher_role = session_user $f$;
CREATE FUNCTION numi.machine_joined(m uuid) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS
  $f$ SELECT EXISTS (SELECT 1 FROM numi.machines WHERE id = m AND class_id = numi.current_class()) $f$;
-- The code is compared by its salted hash; a wrong one says no and records nothing.
CREATE FUNCTION numi.join_class(code text, machine uuid) RETURNS boolean LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
DECLARE c numi.classes;
BEGIN
  SELECT * INTO c FROM numi.classes WHERE id = numi.current_class();
  IF NOT FOUND OR encode(sha256(convert_to(c.join_salt || code, 'UTF8')), 'hex') <> c.join_hash THEN
    RETURN false;
  END IF;
  INSERT INTO numi.machines(id, class_id) VALUES (machine, c.id) ON CONFLICT (id) DO UPDATE SET class_id = c.id;
  RETURN true;
END $f$;
-- Role names are made of the class's number and the database's (roles belong to the whole
-- cluster, which may hold more than one school's database); never of the class's name. The
-- passwords are values, quoted by format's %L.
CREATE FUNCTION numi.add_class(class_name text, code text, machine_password text, teacher_password text)
  RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE new_id integer; salt text := md5(random()::text || clock_timestamp()::text);
  prefix text;
BEGIN
  new_id := nextval('numi.classes_id_seq');
  prefix := 'numi_' || (SELECT oid FROM pg_database WHERE datname = current_database()) || '_class_' || new_id;
  INSERT INTO numi.classes(id, name, join_salt, join_hash, machine_role, teacher_role)
    VALUES (new_id, class_name, salt, encode(sha256(convert_to(salt || code, 'UTF8')), 'hex'),
            prefix || '_machine', prefix || '_teacher');
  EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE numi_machine', prefix || '_machine', machine_password);
  EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE numi_teacher', prefix || '_teacher', teacher_password);
  RETURN new_id;
END $f$;
REVOKE ALL ON FUNCTION numi.add_class(text, text, text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION numi.join_class(text, uuid) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION numi.join_class(text, uuid) TO numi_machine;
GRANT EXECUTE ON FUNCTION numi.current_class(), numi.machine_joined(uuid) TO numi_machine, numi_teacher;

GRANT SELECT ON numi.schema_version TO numi_machine, numi_teacher;
GRANT SELECT ON numi.class_children TO numi_machine, numi_teacher;
GRANT INSERT, DELETE ON numi.class_children TO numi_teacher;
GRANT INSERT ON numi.runs, numi.run_ends, numi.answers TO numi_machine;
GRANT SELECT ON numi.classes, numi.runs, numi.run_ends, numi.answers, numi.machines TO numi_teacher;

ALTER TABLE numi.classes ENABLE ROW LEVEL SECURITY;
ALTER TABLE numi.class_children ENABLE ROW LEVEL SECURITY;
ALTER TABLE numi.machines ENABLE ROW LEVEL SECURITY;
ALTER TABLE numi.runs ENABLE ROW LEVEL SECURITY;
ALTER TABLE numi.run_ends ENABLE ROW LEVEL SECURITY;
ALTER TABLE numi.answers ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_class ON numi.classes FOR SELECT TO numi_teacher USING (id = numi.current_class());
CREATE POLICY own_class ON numi.class_children FOR SELECT TO numi_machine, numi_teacher
  USING (class_id = numi.current_class());
CREATE POLICY teacher_adds ON numi.class_children FOR INSERT TO numi_teacher WITH CHECK (class_id = numi.current_class());
CREATE POLICY teacher_removes ON numi.class_children FOR DELETE TO numi_teacher USING (class_id = numi.current_class());
CREATE POLICY own_class ON numi.machines FOR SELECT TO numi_teacher USING (class_id = numi.current_class());
CREATE POLICY machine_adds ON numi.runs FOR INSERT TO numi_machine
  WITH CHECK (class_id = numi.current_class() AND numi.machine_joined(machine));
CREATE POLICY teacher_reads ON numi.runs FOR SELECT TO numi_teacher USING (class_id = numi.current_class());
CREATE POLICY machine_adds ON numi.run_ends FOR INSERT TO numi_machine WITH CHECK (class_id = numi.current_class());
CREATE POLICY teacher_reads ON numi.run_ends FOR SELECT TO numi_teacher USING (class_id = numi.current_class());
CREATE POLICY machine_adds ON numi.answers FOR INSERT TO numi_machine WITH CHECK (class_id = numi.current_class());
CREATE POLICY teacher_reads ON numi.answers FOR SELECT TO numi_teacher USING (class_id = numi.current_class());
)sql";

}  // namespace

// Gives 0 both when the version table is missing and when it is empty, so a fresh database needs
// no case of its own. It only reads, and can run inside or outside a transaction.
int ServerSchemaVersion(ServerConnection& server) {
    // to_regclass gives NULL for a missing table where naming the table directly would raise an
    // error, and an error inside SetUpClassServer's transaction would abort the whole of it.
    ServerRows exists = server.Exec("SELECT to_regclass('numi.schema_version') IS NOT NULL");
    // Results come in text format, where a boolean is "t" or "f".
    if (exists.Text(0, 0) != "t") return 0;
    ServerRows v = server.Exec("SELECT coalesce(max(version), 0) FROM numi.schema_version");
    return static_cast<int>(v.Int(0, 0));
}

// Lets an equal or older schema through, and a database with none at all (version 0). If this
// program knew version 3, a server at 4 would throw while 0 to 3 would pass.
void CheckServerNotNewer(ServerConnection& server) {
    int version = ServerSchemaVersion(server);
    if (version > kServerSchemaVersion)
        throw NewerServerError("the class server was set up by a newer numi (schema " + std::to_string(version) +
                               ", this one knows " + std::to_string(kServerSchemaVersion) + "); update numi");
}

// Can be run again on a server already set up: at the current version it changes nothing. Script,
// version row and lock share one transaction, and PostgreSQL rolls back CREATE TABLE and CREATE
// ROLE too, so a failure halfway leaves no partial schema. The connection must not already be in a
// transaction, because the COMMIT here would end the caller's.
void SetUpClassServer(ServerConnection& server) {
    server.Script("BEGIN");
    try {
        // Two setups at once take turns.
        server.Exec("SELECT pg_advisory_xact_lock(7243501)");
        // Checked before anything is written, so a newer schema's version row is never replaced by
        // an older number.
        CheckServerNotNewer(server);
        // Read only after the lock is held. A setup that waited for another then sees the version
        // the first one committed and skips the script, whose plain CREATE TABLE would fail the
        // second time.
        int version = ServerSchemaVersion(server);
        if (version < 1) server.Script(kServerVersion1);
        // The check above has ruled out a higher number, so a difference means an older schema.
        // Deleting before inserting keeps the table at one row: going from 0, the script runs and
        // the current version is written.
        if (version != kServerSchemaVersion) {
            server.Exec("DELETE FROM numi.schema_version");
            server.Exec("INSERT INTO numi.schema_version(version) VALUES ($1)", {std::to_string(kServerSchemaVersion)});
        }
        // Also releases the advisory lock, which lasts as long as the transaction.
        server.Script("COMMIT");
    } catch (...) {
        // Calls PQexec directly because Script would throw if the ROLLBACK failed, and that error
        // would take the place of the one being handled. PQclear accepts a null result. On a lost
        // connection there is nothing to send: the server drops the open transaction itself.
        if (server.Ok()) Pq().PQclear(Pq().PQexec(server.Handle(), "ROLLBACK"));
        throw;
    }
}

// A name already in the class is skipped, also when it stands twice in names; the comparison is
// exact, so "Ada" and "ada" are two children. Each insert is a statement of its own: unless the
// caller has opened a transaction, names before a failing one stay. An empty name, or one over 200
// characters, fails the column's CHECK and throws.
void AddClassChildren(ServerConnection& server, int classId, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        server.Exec("INSERT INTO numi.class_children(class_id, name) SELECT $1, $2 WHERE NOT EXISTS "
                    "(SELECT 1 FROM numi.class_children WHERE class_id = $1 AND name = $2)",
                    {std::to_string(classId), name});
}

// Each character carries 5 random bits, so a length of 20 gives 100. A length of 0 returns an
// empty string without asking for random bytes.
std::string NewSecret(size_t length) {
    static const char kLetters[] = "abcdefghijkmnpqrstuvwxyz23456789";  // 32: no l, o, 0, 1
    std::string out;
    while (out.size() < length) {
        unsigned char bytes[64];
        ssize_t got = getrandom(bytes, sizeof bytes, 0);
        if (got <= 0) {
            // A signal can interrupt the call before it delivers anything; asking again is enough.
            // Other failures throw, so no secret is made from bytes that were not filled.
            if (got < 0 && errno == EINTR) continue;
            throw ServerError("", "no random source for a new password");
        }
        // 256 is a multiple of 32, so the remainder favours no letter: each comes from exactly 8
        // byte values. A table of another length would need a different draw. Only the got bytes
        // are read, and the outer loop asks for more if they fall short.
        for (ssize_t i = 0; i < got && out.size() < length; ++i) out += kLetters[bytes[i] % 32];
    }
    return out;
}

// The database function creates the class row and both login roles in one statement, so they
// appear together or not at all. A class name already taken breaks the UNIQUE constraint and
// throws. The script withdraws add_class from PUBLIC, so the numi_machine and numi_teacher roles
// cannot call it.
ClassRoles AddClass(ServerConnection& server, const NewClass& c) {
    ServerRows added = server.Exec("SELECT numi.add_class($1, $2, $3, $4)",
                                   {c.name, c.joinCode, c.machinePassword, c.teacherPassword});
    // add_class returns only the id, and the role names are built on the server, so they are read
    // back. For class 7 in a database with oid 16384 they are numi_16384_class_7_machine and
    // numi_16384_class_7_teacher.
    ServerRows rows = server.Exec("SELECT id, machine_role, teacher_role FROM numi.classes WHERE id = $1", {added.Text(0, 0)});
    return {static_cast<int>(rows.Int(0, 0)), rows.Text(0, 1), rows.Text(0, 2)};
}

}  // namespace numi
