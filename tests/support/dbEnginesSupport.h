// What the tests on both engines share: the schema of their cases and the boxes a recorder
// saw as text.
#pragma once
#include <string>

#include "base/localDialogSeam.h"
#include "base/localString.h"

namespace dbEnginesTest {

// goods with NULLs, a quote and Cyrillic; 250 numbers; a view; a table whose name has
// capitals and quotes; ids past 2^53.
inline const std::string engineSchema =
    "CREATE TABLE goods (id $KEY, name VARCHAR(50), price NUMERIC(10,2), qty INTEGER);"
    "INSERT INTO goods (id, name, price, qty) VALUES (1, 'Tea', 12.5, 3), (2, 'O''Brien', NULL, NULL),"
    " (3, 'Кофе', 7.25, 10);"
    "CREATE TABLE numbers (id INTEGER PRIMARY KEY, n INTEGER);"
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 250)"
    " INSERT INTO numbers SELECT x, x * 2 FROM c;"
    "CREATE VIEW cheap AS SELECT name FROM goods WHERE price < 10;"
    "CREATE TABLE \"Mixed \"\"Q\"\" Goods\" (id $KEY, \"Name\" VARCHAR(20));"
    "INSERT INTO \"Mixed \"\"Q\"\" Goods\" (id, \"Name\") VALUES (1, 'first'), (2, NULL);"
    "CREATE TABLE big (id $KEY, note TEXT);"
    "INSERT INTO big (id, note) VALUES (9007199254740993, 'past 2^53'), (9223372036854775807, 'largest');"
    "CREATE TABLE notes (id $KEY, body TEXT);"
    "WITH RECURSIVE s(t, n) AS (SELECT CAST('abcdefgh' AS TEXT), 0 UNION ALL SELECT t || t, n + 1 FROM s WHERE n < 17)"
    " INSERT INTO notes (id, body) SELECT 1, t FROM s WHERE n = 17;";

// The boxes shown, one "title: text" line each.
inline std::string boxesText(const localDialogRecorder& boxes)
{
    std::string text;
    for (const localDialogRequest& r : boxes.shown) text += u8(r.title) + ": " + u8(r.text) + "\n";
    return text;
}

} // namespace dbEnginesTest
