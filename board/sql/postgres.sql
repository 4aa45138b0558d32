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

-- version 2
-- The board lists each name once, at its best exact flight. `bests` holds that flight per
-- name, kept in the same transaction as each verdict; `rank_tree` is a Fenwick tree over
-- the bests' times flown (node -> players), so that the number of players above a time is
-- a sum of at most 31 rows, never a count of the board; `board_counts` holds the board's
-- sizes as entries change. A time's position in the tree is 2147483648 - time (the longer
-- flight first), the rank_tree helpers in the server compute the same.
-- The board's rows carry what a page shows, and their index all of it: a page is one
-- run along the index, not a hundred reads scattered over the flights.
CREATE TABLE bests (
  name TEXT PRIMARY KEY,
  flight_id BIGINT NOT NULL,
  centiseconds BIGINT NOT NULL,
  caught BIGINT NOT NULL,
  atoms INTEGER NOT NULL,
  flowers INTEGER NOT NULL,
  fractals INTEGER NOT NULL,
  received_ms BIGINT NOT NULL
);
CREATE INDEX bests_order ON bests (centiseconds DESC, caught DESC, flight_id, name, atoms, flowers, fractals, received_ms);
CREATE TABLE rank_tree (
  node BIGINT PRIMARY KEY,
  players BIGINT NOT NULL
);
CREATE TABLE board_counts (
  one INTEGER PRIMARY KEY CHECK (one = 1),
  players BIGINT NOT NULL,
  exact BIGINT NOT NULL
);
-- A name's flights best first, read without sorting them.
CREATE INDEX flights_name_order ON flights (name, state, centiseconds DESC, caught DESC, id);
DROP INDEX flights_name;
-- The board is read from bests now.
DROP INDEX flights_board;
INSERT INTO bests (name, flight_id, centiseconds, caught, atoms, flowers, fractals, received_ms)
  SELECT name, id, centiseconds, caught, atoms, flowers, fractals, received_ms FROM (
    SELECT name, id, centiseconds, caught, atoms, flowers, fractals, received_ms,
           ROW_NUMBER() OVER (PARTITION BY name ORDER BY centiseconds DESC, caught DESC, id) AS place
    FROM flights WHERE state = 'exact') AS ranked
  WHERE place = 1;
WITH RECURSIVE up(node) AS (
  SELECT 2147483648 - LEAST(centiseconds, 2147483647) FROM bests
  UNION ALL
  SELECT node + (node & -node) FROM up WHERE node + (node & -node) <= 2147483648)
INSERT INTO rank_tree (node, players) SELECT node, COUNT(*) FROM up GROUP BY node;
INSERT INTO board_counts (one, players, exact)
  VALUES (1, (SELECT COUNT(*) FROM bests), (SELECT COUNT(*) FROM flights WHERE state = 'exact'));
-- The planner's figures for the tables made and filled above, so that the first reads
-- after the upgrade already go through their indexes.
ANALYZE flights;
ANALYZE bests;
ANALYZE rank_tree;

-- version 3
-- Boards by day: each flight of the day ranks on its date's board (`day` YYYYMMDD), every
-- other flight on the all-time board (day 0). The bests, the rank tree and the counts are
-- kept per board and led by the day, so that a day's board is read exactly as the
-- all-time one is: its page one run along its own part of the index, its ranks a sum of
-- at most 31 of its own tree's rows, its size one row. Every flight before is all-time.
-- The three tables are made anew with their new keys (as SQLite must) and keep their
-- names and their keys' names.
ALTER TABLE flights ADD COLUMN day INTEGER NOT NULL DEFAULT 0;
-- A name's flights on one board best first (its own view, and its next best at a removal).
CREATE INDEX flights_name_day_order ON flights (name, day, state, centiseconds DESC, caught DESC, id);
DROP INDEX flights_name_order;
CREATE TABLE bests_by_day (
  day INTEGER NOT NULL,
  name TEXT NOT NULL,
  flight_id BIGINT NOT NULL,
  centiseconds BIGINT NOT NULL,
  caught BIGINT NOT NULL,
  atoms INTEGER NOT NULL,
  flowers INTEGER NOT NULL,
  fractals INTEGER NOT NULL,
  received_ms BIGINT NOT NULL,
  PRIMARY KEY (name, day)
);
INSERT INTO bests_by_day (day, name, flight_id, centiseconds, caught, atoms, flowers, fractals, received_ms)
  SELECT 0, name, flight_id, centiseconds, caught, atoms, flowers, fractals, received_ms FROM bests;
DROP TABLE bests;
ALTER TABLE bests_by_day RENAME TO bests;
ALTER INDEX bests_by_day_pkey RENAME TO bests_pkey;
CREATE INDEX bests_order ON bests (day, centiseconds DESC, caught DESC, flight_id, name, atoms, flowers, fractals, received_ms);
CREATE TABLE rank_tree_by_day (
  day INTEGER NOT NULL,
  node BIGINT NOT NULL,
  players BIGINT NOT NULL,
  PRIMARY KEY (day, node)
);
INSERT INTO rank_tree_by_day (day, node, players) SELECT 0, node, players FROM rank_tree;
DROP TABLE rank_tree;
ALTER TABLE rank_tree_by_day RENAME TO rank_tree;
ALTER INDEX rank_tree_by_day_pkey RENAME TO rank_tree_pkey;
CREATE TABLE board_counts_by_day (
  day INTEGER PRIMARY KEY,
  players BIGINT NOT NULL,
  exact BIGINT NOT NULL
);
INSERT INTO board_counts_by_day (day, players, exact) SELECT 0, players, exact FROM board_counts;
DROP TABLE board_counts;
ALTER TABLE board_counts_by_day RENAME TO board_counts;
ALTER INDEX board_counts_by_day_pkey RENAME TO board_counts_pkey;
-- The planner's figures for the tables made and filled above.
ANALYZE flights;
ANALYZE bests;
ANALYZE rank_tree;
ANALYZE board_counts;
