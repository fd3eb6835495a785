// Tests of the built tarvik through QProcess on the offscreen platform: more than 1000
// arguments run the first as a program file (a Cyrillic name, ">" running nothing, a
// failure ending with 1, the same standard output under every locale); at 1000 (argc) the
// console starts, and is then ended.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "support/shellTestSupport.h"
#include "support/test_stringSupport.h"

using textTest::fileBytesPut;

namespace {

struct runResult {
    int code = -1;
    std::string output;
};

// The arguments that make argc (the program's path counted) as given.
QStringList argumentsWith(const QString& first, int argc)
{
    QStringList arguments{first};
    while (arguments.size() < argc - 1) arguments.append(QStringLiteral("x"));
    return arguments;
}

// Runs tarvik in the folder with the arguments; the exit code and standard output. A
// language, when given, is the only locale setting tarvik sees (LANG).
runResult tarvikRun(const std::string& folder, const QStringList& arguments, const char* language = nullptr)
{
    QProcess process;
    if (language != nullptr) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("LANG"), QLatin1String(language));
        process.setProcessEnvironment(environment);
    }
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(LOCAL_TARVIK_PATH), arguments);
    runResult result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput().toStdString();
    return result;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(TarvikProgram, argcAboveAThousandRunsTheFirstArgumentAsAProgram)
{
    textTest::tempFolder folder;
    const std::string name = folder / "программа с пробелом.prg";
    fileBytesPut(name, "итог = 6 * 7;\n? 'итог ' + STRING(итог);\nMESSAGEBOX(\"без окна\");\n");
    const runResult run = tarvikRun(folder.path, argumentsWith(QString::fromStdString(name), 1001));
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(has(run.output, "command: [do " + name + "]")) << run.output;
    EXPECT_TRUE(has(run.output, "итог 42\n")) << run.output;
    EXPECT_TRUE(has(run.output, "без окна")) << run.output; // the headless box, which waits for nobody
}

// What tarvik prints does not change with the locale: the headless boxes of a program keep
// the texts as written (the data-file dialog's title among them, which an English
// interface shows translated), so scripts and pipelines read the same lines everywhere.
TEST(TarvikProgram, standardOutputIsTheSameInEveryLocale)
{
    textTest::tempFolder folder;
    const std::string name = folder / "boxes.prg";
    // CONNECT without a data file asks for one, then fails the run: it comes last.
    fileBytesPut(name, "MESSAGEBOX(\"без окна\");\n? 'итог ' + STRING(1.5 * 2);\nCLASSLOAD(\"DATABASE\");\n"
                       "D = CREATEOBJECT(\"DATABASE\");\nD.CONNECT();\n");
    std::string russian;
    for (const char* language : {"ru_RU.UTF-8", "en_US.UTF-8", "C"}) {
        const runResult run = tarvikRun(folder.path, argumentsWith(QString::fromStdString(name), 1001), language);
        const std::string output = shellTest::masked(run.output);
        EXPECT_TRUE(has(output, "Открыть базу данных\n")) << language << "\n" << output;
        EXPECT_TRUE(has(output, "без окна\n")) << language << "\n" << output;
        if (russian.empty()) russian = output;
        EXPECT_EQ(output, russian) << language;
    }
}

TEST(TarvikProgram, aFirstArgumentBeginningWithGreaterThanRunsNothing)
{
    textTest::tempFolder folder;
    fileBytesPut(folder / ">run.prg", "? 'ran';\n");
    const runResult run = tarvikRun(folder.path, argumentsWith(QStringLiteral(">run.prg"), 1001));
    EXPECT_EQ(run.code, 0);
    EXPECT_FALSE(has(run.output, "command: [")) << run.output;
    EXPECT_FALSE(has(run.output, "ran")) << run.output;
}

TEST(TarvikProgram, aFailingRunEndsWithOne)
{
    textTest::tempFolder folder;
    fileBytesPut(folder / "broken.prg", "x = 1;\ny = x +;\n");
    struct row {
        std::string file;
        std::string message;
    };
    const std::vector<row> rows = {
        {folder / "broken.prg", "Синтаксическая ошибка."},
        {folder / "missing.prg", "Файл не найден."},
        {folder.path, "Файл не найден."}, // a folder is no program file
    };
    for (const row& r : rows) {
        const runResult run = tarvikRun(folder.path, argumentsWith(QString::fromStdString(r.file), 1001));
        EXPECT_EQ(run.code, 1) << r.file;
        EXPECT_TRUE(has(run.output, r.message)) << run.output;
    }
}

// With argc at 1000 the console is made (its size lines come before standard output is
// routed into it) and the program keeps running until it is ended.
TEST(TarvikProgram, argcOfAThousandStartsTheConsole)
{
    textTest::tempFolder folder;
    fileBytesPut(folder / "console_history.log", "");
    fileBytesPut(folder / "never.prg", "? 'ran';\n");
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder.path));
    process.start(QStringLiteral(LOCAL_TARVIK_PATH), argumentsWith(QStringLiteral("never.prg"), 1000));
    std::string output;
    while (!has(output, "height: ") && process.waitForReadyRead(20000))
        output += process.readAllStandardOutput().toStdString();
    EXPECT_TRUE(has(output, "height: ")) << output;
    EXPECT_FALSE(process.waitForFinished(300));
    EXPECT_EQ(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished();
    EXPECT_FALSE(has(output, "ran")) << output;
}
