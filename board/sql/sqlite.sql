-- The board's schema on SQLite. Each "-- version N" starts the step that brings the
-- schema from version N-1 to N; the server runs the steps it has not run yet, each in a
-- transaction with the new number in schema_version. Never edit a step once released:
-- add the next one. postgres.sql holds the same schema in PostgreSQL's types.

-- version 1
CREATE TABLE names (
  name TEXT PRIMARY KEY,
  token_sha256 TEXT NOT NULL,
  claimed_ms INTEGER NOT NULL
);
CREATE TABLE flights (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  replay BLOB NOT NULL,
  replay_sha256 TEXT NOT NULL UNIQUE,
  state TEXT NOT NULL CHECK (state IN ('waiting', 'verifying', 'exact', 'refused')),
  reason TEXT NOT NULL DEFAULT '',
  centiseconds INTEGER NOT NULL DEFAULT 0,
  atoms INTEGER NOT NULL DEFAULT 0,
  flowers INTEGER NOT NULL DEFAULT 0,
  fractals INTEGER NOT NULL DEFAULT 0,
  caught INTEGER NOT NULL DEFAULT 0,
  frames INTEGER NOT NULL DEFAULT 0,
  received_ms INTEGER NOT NULL,
  verified_ms INTEGER,
  lease_owner TEXT,
  lease_until_ms INTEGER,
  checks_run INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX flights_queue ON flights (state, id);
CREATE INDEX flights_board ON flights (state, centiseconds DESC, caught DESC, id);
CREATE INDEX flights_name ON flights (name, state);
