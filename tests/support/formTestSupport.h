// Helpers of the form tests: form files written into a temporary folder, form texts
// compared line by line with each line's attributes sorted, and the engine held by another
// thread.
#pragma once
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "engine/localEngineToken.h"

namespace formTest {

// A temporary folder for form files.
struct formFolder {
    QTemporaryDir dir;
    // Writes the bytes to NAME in the folder; its path.
    std::u16string write(const std::string& name, const std::string& bytes)
    {
        const QString path = dir.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path.toStdU16String();
    }
    std::u16string path(const std::string& name) const
    {
        return dir.filePath(QString::fromStdString(name)).toStdU16String();
    }
};

// The line with its attributes (name="value") in name order: what QDom writes in any order.
inline QString attributesSorted(const QString& line)
{
    static const QRegularExpression attribute(QStringLiteral(" [A-Za-z_][A-Za-z0-9_]*=\"[^\"]*\""));
    QStringList found;
    QRegularExpressionMatchIterator it = attribute.globalMatch(line);
    qsizetype first = -1;
    qsizetype end = -1;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (first < 0) first = m.capturedStart();
        end = m.capturedEnd();
        found.append(m.captured());
    }
    if (first < 0) return line;
    std::sort(found.begin(), found.end());
    return line.left(first) + found.join(QString()) + line.mid(end);
}

// Compares two documents line by line, attributes sorted.
inline void sameSortedLines(const QString& a, const QString& b)
{
    const QStringList la = a.split(u'\n');
    const QStringList lb = b.split(u'\n');
    ASSERT_EQ(la.size(), lb.size()) << a.toStdString() << "\n----\n" << b.toStdString();
    for (qsizetype i = 0; i < la.size(); ++i)
        EXPECT_EQ(attributesSorted(la[i]).toStdString(), attributesSorted(lb[i]).toStdString()) << "line " << i + 1;
}

// While it lives another thread owns the engine, as the step debugger's worker while it runs.
struct engineHeldElsewhere {
    std::atomic<int> phase{0};
    std::thread worker;
    engineHeldElsewhere()
        : worker([this] {
              localEngineToken::holder running;
              phase.store(1);
              while (phase.load() != 2) std::this_thread::yield();
          })
    {
        while (phase.load() != 1) std::this_thread::yield();
    }
    ~engineHeldElsewhere()
    {
        phase.store(2);
        worker.join();
    }
};

} // namespace formTest
