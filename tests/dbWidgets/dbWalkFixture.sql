-- Tables the keyed grid walks, made by the sqlite3 CLI: keys named other than id, indexes
-- with more duplicates than the grid's buffer (and NULLs), a composite and a WITHOUT ROWID
-- key, a table named with a dot, quotes and spaces, 100,000 rows with only a rowid, columns
-- declared without a type holding values of several storage classes (and texts that start
-- with U+0000), and a table whose rowid names are all taken by columns. Column n numbers each table's rows.
BEGIN;
CREATE TABLE Track (TrackId INTEGER PRIMARY KEY, Name TEXT NOT NULL, GenreId INTEGER, n INTEGER);
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 900)
    INSERT INTO Track SELECT 1000 - i, 'song ' || (i % 7), CASE WHEN i % 10 = 0 THEN NULL WHEN i % 3 = 0 THEN 2
    ELSE 1 END, i FROM c;
CREATE INDEX Track_Genre ON Track (GenreId);
CREATE INDEX Track_Name ON Track (Name);

CREATE TABLE PlaylistTrack (PlaylistId INTEGER NOT NULL, TrackId INTEGER NOT NULL, n INTEGER,
    PRIMARY KEY (PlaylistId, TrackId));
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 900)
    INSERT INTO PlaylistTrack SELECT 900 - i, i % 3, i FROM c;
CREATE INDEX PlaylistTrack_Track ON PlaylistTrack (TrackId);

CREATE TABLE Wr (k TEXT, m INTEGER, grp INTEGER, n INTEGER, PRIMARY KEY (k, m)) WITHOUT ROWID;
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 600)
    INSERT INTO Wr SELECT 'k' || (i % 5), 600 - i, i % 2, i FROM c;
CREATE INDEX Wr_grp ON Wr (grp);

CREATE TABLE "v1.2 ""odd"" prices" ("Item No" INTEGER PRIMARY KEY, price NUMERIC(10,2), n INTEGER);
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 500)
    INSERT INTO "v1.2 ""odd"" prices" SELECT i * 7 % 503, (i % 3) + 0.5, i FROM c;
CREATE INDEX "v1.2 price" ON "v1.2 ""odd"" prices" (price);

CREATE TABLE plain (grp INTEGER, n INTEGER);
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 100000)
    INSERT INTO plain SELECT (i * 7919) % 3, i FROM c;
CREATE INDEX plain_grp ON plain (grp);

CREATE TABLE mixIT (v, n INTEGER);
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 600)
    INSERT INTO mixIT SELECT CASE WHEN i % 2 = 0 THEN i / 2 ELSE CAST((i + 1) / 2 AS TEXT) END, i FROM c;
CREATE INDEX mixIT_v ON mixIT (v);

CREATE TABLE mixIB (v, n INTEGER);
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 600)
    INSERT INTO mixIB SELECT CASE WHEN i % 2 = 0 THEN i / 2 ELSE CAST(printf('%d', (i + 1) / 2) AS BLOB) END, i
    FROM c;
CREATE INDEX mixIB_v ON mixIB (v);

CREATE TABLE mixN (v, n INTEGER);
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 600)
    INSERT INTO mixN SELECT CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN i % 50 WHEN 2 THEN CAST(i % 50 AS TEXT)
    ELSE '' END, i FROM c;
CREATE INDEX mixN_v ON mixN (v);

CREATE TABLE mixR (v, n INTEGER);
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 600)
    INSERT INTO mixR SELECT CASE WHEN i % 2 = 0 THEN i % 40 ELSE (i % 40) * 1.0 END, i FROM c;
CREATE INDEX mixR_v ON mixR (v);

CREATE TABLE mixZ (v, n INTEGER);
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 600)
    INSERT INTO mixZ SELECT CASE i % 4 WHEN 0 THEN CAST(x'00' AS TEXT) WHEN 1 THEN CAST(x'0069' AS TEXT) || (i % 7)
    WHEN 2 THEN NULL ELSE i % 7 END, i FROM c;
CREATE INDEX mixZ_v ON mixZ (v);

CREATE TABLE taken (rowid TEXT, oid TEXT, _rowid_ TEXT, v INTEGER, n INTEGER);
INSERT INTO taken VALUES ('a', 'b', 'c', 1, 1), ('a', 'b', 'c', 1, 2);
CREATE INDEX taken_v ON taken (v);
COMMIT;
