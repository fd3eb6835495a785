-- The test database of the database-widget tests, made by the engine's own CLI (sqlite3 or
-- psql): names with capitals are quoted, so that both engines keep their letter case.
-- Ref03: goods in three folder levels; Ref01: price elements of owners in Ref02;
-- Ref05: analogs pointing at two Ref01 rows through the low 48 bits of a reference;
-- Big: 2,000 rows with two indexes (descr repeats); Empty: no rows.
BEGIN;
CREATE TABLE "Ref03" (id INTEGER PRIMARY KEY, parentid INTEGER, isfolder INTEGER, code VARCHAR(10),
    descr VARCHAR(50), ismark INTEGER, "CenaK" NUMERIC(12,2), "CenaO" NUMERIC(12,2), "CenaM" NUMERIC(12,2),
    "CenaR" NUMERIC(12,2), "Art" VARCHAR(20), "KoefMin" NUMERIC(10,3));
INSERT INTO "Ref03" VALUES
    (1, 0, 1, 'F01', 'Напитки', 0, NULL, NULL, NULL, NULL, NULL, NULL),
    (2, 1, 1, 'F02', 'Чай', 0, NULL, NULL, NULL, NULL, NULL, NULL),
    (3, 2, 1, 'F03', 'Зелёный чай', 0, NULL, NULL, NULL, NULL, NULL, NULL),
    (4, 3, 0, 'E04', 'Ab', 0, 10.5, 11, 12, 13, 'A-4', 1.5),
    (5, 3, 0, 'E05', 'Abcd', 0, 20, 21, 22, 23, 'A-5', 2),
    (6, 2, 0, 'E06', 'Aa', 0, 30, 31, 32, 33, 'A-6', 0.25),
    (7, 1, 0, 'E07', 'Ac', 1, 40, 41, 42, 43, 'A-7', 1),
    (8, 0, 0, 'E08', 'O''Brien', 0, 50, 51, 52, 53, 'A''8', 3),
    (9, 0, 0, 'E09', 'Кофе', 0, 60, 61, 62, 63, 'A-9', 1),
    (10, 1, 0, 'E10', 'B', 0, 70, 71, 72, 73, 'A-10', 1);
CREATE INDEX "Ref03_ID" ON "Ref03" (id);
CREATE INDEX "Ref03_CODE" ON "Ref03" (code);
CREATE INDEX "Ref03_DESCR" ON "Ref03" (descr);
CREATE INDEX "Ref03_PCODE" ON "Ref03" (parentid, isfolder, code);
CREATE INDEX "Ref03_PDESCR" ON "Ref03" (parentid, isfolder, descr);

CREATE TABLE "Ref02" (id INTEGER PRIMARY KEY, code VARCHAR(10), descr VARCHAR(50));
INSERT INTO "Ref02" VALUES (1, 'O1', 'Поставщик один'), (2, 'O2', 'Supplier two');
CREATE INDEX "Ref02_CODE" ON "Ref02" (code);

CREATE TABLE "Ref01" (id INTEGER PRIMARY KEY, parentid INTEGER, isfolder INTEGER, code VARCHAR(10),
    "CodeInOwnerDb" VARCHAR(20), "DescriptionFull" VARCHAR(100), "Owner" BIGINT);
INSERT INTO "Ref01" VALUES
    (1, 0, 1, 'P01', 'X-01', 'Прайс: папка', 0),
    (2, 1, 0, 'P02', 'X-02', 'Tea green 100 g', 281474976710656 + 1),
    (3, 1, 0, 'P03', 'X-03', 'Tea black 100 g', 281474976710656 + 2),
    (4, 0, 0, 'P04', 'X-04', 'Coffee 250 g', 562949953421312 + 1);
CREATE INDEX "Ref01_CODE" ON "Ref01" (code);
CREATE INDEX "Ref01_PCODE" ON "Ref01" (parentid, isfolder, code);
CREATE INDEX "Ref01_CodeInOwnerDb" ON "Ref01" ("CodeInOwnerDb");
CREATE INDEX "Ref01_PCodeInOwnerDb" ON "Ref01" (parentid, isfolder, "CodeInOwnerDb");
CREATE INDEX "Ref01_DescriptionFull" ON "Ref01" ("DescriptionFull");
CREATE INDEX "Ref01_PDescriptionFull" ON "Ref01" (parentid, isfolder, "DescriptionFull");

CREATE TABLE "Ref05" (id INTEGER PRIMARY KEY, parentid INTEGER, isfolder INTEGER, code VARCHAR(10),
    "Element" BIGINT, "Analog" BIGINT);
INSERT INTO "Ref05" VALUES
    (1, 0, 0, 'A01', 281474976710656 + 2, 844424930131968 + 3),
    (2, 0, 0, 'A02', 281474976710656 + 3, 281474976710656 + 4),
    (3, 0, 0, 'A00', 4, 2);
CREATE INDEX "Ref05_ID" ON "Ref05" (id);
CREATE INDEX "Ref05_CODE" ON "Ref05" (code);
CREATE INDEX "Ref05_PCODE" ON "Ref05" (parentid, isfolder, code);

CREATE TABLE "Big" (id INTEGER PRIMARY KEY, code VARCHAR(10), descr VARCHAR(30));
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
    INSERT INTO "Big" SELECT i, 'C' || substr(CAST(102001 - i AS TEXT), 2), 'item ' || (i % 37) FROM n;
CREATE INDEX "Big_CODE" ON "Big" (code);
CREATE INDEX "Big_DESCR" ON "Big" (descr);

CREATE TABLE "Empty" (id INTEGER PRIMARY KEY, code VARCHAR(10));
CREATE INDEX "Empty_CODE" ON "Empty" (code);
COMMIT;
