// Helpers of the older browse widget's tests: the statements sent while an object lives, a
// widget over a fixture's table "t", and a column of its buffer as text.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/localDbSql.h"
#include "dbWidgets/localDbtBrowseWidgetOldVersion.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"

namespace oldBrowseTest {

// The statements localDbStatementExec sends while the object lives, as shown.
struct statementsSeen {
    std::vector<std::string> shown;
    statementsSeen()
    {
        localDbStatementObserverSet([this](const QString& s) { shown.push_back(s.toStdString()); });
    }
    ~statementsSeen() { localDbStatementObserverSet(nullptr); }
};

// A widget over the fixture's table "t" and the index, with display columns added.
inline std::unique_ptr<localDbtBrowseWidgetOldVersion> widgetOn(const sqliteFixture& db, const std::u16string& index,
                                                                const std::vector<std::u16string>& columns = {},
                                                                bool selectMode = false)
{
    shellTest::coutCapture quiet;
    auto widget = std::make_unique<localDbtBrowseWidgetOldVersion>(selectMode, db.connection(), u"t", index);
    for (const std::u16string& c : columns) widget->columnAdd(c);
    return widget;
}

// One cell of every buffered row, joined by blanks.
inline std::string cells(const localDbtBrowseWidgetOldVersion& w, std::size_t cell)
{
    std::string text;
    for (const auto& row : w.buffer) text += (text.empty() ? "" : " ") + row.at(cell).toStdString();
    return text;
}

// 200 rows: codes c001.., groups a (1-19), b (20-22), c; title NULL in row 3.
inline const char* const numbered =
    "CREATE TABLE t (id INTEGER PRIMARY KEY, code TEXT, grp TEXT, title TEXT);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
    " INSERT INTO t SELECT i, printf('c%03d', i), CASE WHEN i BETWEEN 20 AND 22 THEN 'b'"
    " WHEN i < 20 THEN 'a' ELSE 'c' END, CASE WHEN i = 3 THEN NULL ELSE 'x' END FROM n;"
    "CREATE UNIQUE INDEX byCode ON t (code);"
    "CREATE INDEX byGrp ON t (grp, code);"
    "CREATE INDEX byId ON t (id);";

} // namespace oldBrowseTest
