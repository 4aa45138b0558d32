-- The board's schema on PostgreSQL. Each "-- version N" starts the step that brings the
-- schema from version N-1 to N; the server runs the steps it has not run yet, each in a
-- transaction with the new number in schema_version. Never edit a step once released:
-- add the next one. sqlite.sql holds the same schema in SQLite's types.

-- version 1
CREATE TABLE names (
  name TEXT PRIMARY KEY,
  token_sha256 TEXT NOT NULL,
  claimed_ms BIGINT NOT NULL
);
CREATE TABLE flights (
  id BIGSERIAL PRIMARY KEY,
  name TEXT NOT NULL,
  replay BYTEA NOT NULL,
  replay_sha256 TEXT NOT NULL UNIQUE,
  state TEXT NOT NULL CHECK (state IN ('waiting', 'verifying', 'exact', 'refused')),
  reason TEXT NOT NULL DEFAULT '',
  centiseconds BIGINT NOT NULL DEFAULT 0,
  atoms INTEGER NOT NULL DEFAULT 0,
  flowers INTEGER NOT NULL DEFAULT 0,
  fractals INTEGER NOT NULL DEFAULT 0,
  caught INTEGER NOT NULL DEFAULT 0,
  frames BIGINT NOT NULL DEFAULT 0,
  received_ms BIGINT NOT NULL,
  verified_ms BIGINT,
  lease_owner TEXT,
  lease_until_ms BIGINT,
  checks_run INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX flights_queue ON flights (state, id);
CREATE INDEX flights_board ON flights (state, centiseconds DESC, caught DESC, id);
CREATE INDEX flights_name ON flights (name, state);
