// Helpers of morvane's window tests: a main window whose "properties.ini" lies in a fresh
// folder (also the working directory) with standard output routed into its panel; the
// form built-ins replaced by recorders; the settings file read by a standard JSON parser.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTextEdit>
#include <QVariant>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/builtins/builtins.h"
#include "forms/localFormsInstall.h"
#include "mainWindow.h"
#include "support/shellTestSupport.h"
#include "support/test_stringSupport.h"
#include "support/widgetTestSupport.h"
#include "values/localValueList.h"
#include "widgets/localCoutBuffer.h"
#include "widgets/localVCL.h"

namespace morvaneTest {

// ---- FORMOPEN and FORMEDIT as recorders ----

struct formCall {
    std::u16string name; // the built-in's upper-case name
    std::u16string file; // its one argument
};

inline std::vector<formCall>& formCalls()
{
    static std::vector<formCall> calls;
    return calls;
}

// Keeps the call; its one argument must be a string (else state 31).
inline bool formRecord(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string& name,
                       std::vector<localValueDescription*>* args, localValueDescription*&)
{
    if (args->size() != 1 || (*args)[0]->type != localValueDescription::typeString) {
        state = localReturnStateArgCount;
        return false;
    }
    formCalls().push_back({name, (*args)[0]->wStr});
    return true;
}

inline void formRecordersTopic(localBuiltinTable& table)
{
    table.add(u"FORMOPEN", u"ФОРМАОТКРЫТЬ", formRecord, 1, 2);
    table.add(u"FORMEDIT", u"ФОРМАРЕДАКТИРОВАТЬ", formRecord, 1, 1);
}

inline void formsAbsentTopic(localBuiltinTable& table)
{
    table.add(u"FORMOPEN", u"ФОРМАОТКРЫТЬ", nullptr, 0, 0);
    table.add(u"FORMEDIT", u"ФОРМАРЕДАКТИРОВАТЬ", nullptr, 0, 0);
}

// While it lives FORMOPEN and FORMEDIT record their calls (or, absent, are missing as in a
// build without the forms layer); then the forms layer's own are back.
struct formBuiltinsReplaced {
    explicit formBuiltinsReplaced(bool recording = true)
    {
        formCalls().clear();
        localBuiltinTable::topicAdd(recording ? formRecordersTopic : formsAbsentTopic);
    }
    ~formBuiltinsReplaced()
    {
        localBuiltinTable::topicAdd(formsAbsentTopic);
        localFormsInstall();
    }
};

// ---- the settings file through a standard JSON parser ----

// The file's JSON object; the typed form's text escapes "\[", "\]", "\{", "\}" (inside strings
// only) are read as the brackets themselves.
inline QJsonObject settingsJson(const std::string& path)
{
    QByteArray bytes = QByteArray::fromStdString(textTest::fileBytesGet(path));
    for (const char* bracket : {"[", "]", "{", "}"})
        bytes.replace(QByteArray("\\") + bracket, QByteArray(bracket));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << bytes.toStdString();
    EXPECT_EQ(document.object().value(QStringLiteral("tN")).toString(), QStringLiteral("VALUELIST"));
    return document.object();
}

// The presentations of a list's elements, in order.
inline std::vector<std::string> settingsKeys(const QJsonObject& list)
{
    std::vector<std::string> keys;
    for (const QJsonValue& element : list.value(QStringLiteral("v")).toArray())
        keys.push_back(element.toObject().value(QStringLiteral("p")).toString().toStdString());
    return keys;
}

// The typed value under a key path ("MainWindow:geometry:x"); an empty object when none.
inline QJsonObject settingsAt(QJsonObject list, const QString& key)
{
    for (const QString& part : key.split(QLatin1Char(':'))) {
        QJsonObject found;
        for (const QJsonValue& element : list.value(QStringLiteral("v")).toArray())
            if (element.toObject().value(QStringLiteral("p")).toString() == part) {
                found = element.toObject().value(QStringLiteral("v")).toObject();
                break;
            }
        list = found;
    }
    return list;
}

inline double settingsNumber(const QJsonObject& root, const QString& key)
{
    const QJsonObject value = settingsAt(root, key);
    EXPECT_EQ(value.value(QStringLiteral("t")).toString(), QStringLiteral("NUM")) << key.toStdString();
    return value.value(QStringLiteral("v")).toString().toDouble();
}

// The history as (regim, file) pairs, newest first.
inline std::vector<std::pair<std::string, std::string>> settingsHistory(const QJsonObject& root)
{
    std::vector<std::pair<std::string, std::string>> history;
    for (const QJsonValue& element : settingsAt(root, QStringLiteral("FileHistory")).value(QStringLiteral("v")).toArray()) {
        const QJsonObject e = element.toObject();
        history.emplace_back(e.value(QStringLiteral("p")).toString().toStdString(),
                             e.value(QStringLiteral("v")).toObject().value(QStringLiteral("v")).toString().toStdString());
    }
    return history;
}

// ---- the window ----

// A folder of its own, the working directory, holding "properties.ini"; standard output
// goes to the window's panel (what the constructor prints goes nowhere).
class morvaneFixture : public testing::Test {
protected:
    textTest::tempFolder folder;
    std::string savedCwd;
    std::u16string savedIni;
    localCoutBuffer buffer;
    std::streambuf* savedBuffer = nullptr;
    mainWindow* window = nullptr;

    void SetUp() override
    {
        char* cwd = getcwd(nullptr, 0);
        savedCwd = cwd != nullptr ? cwd : "/";
        std::free(cwd);
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
        savedIni = mainWindow::iniFileName;
        mainWindow::iniFileName = localString::stdStringMultibyteToStdWstring(ini());
        savedBuffer = std::cout.rdbuf(&buffer);
        windowOpen();
    }

    void TearDown() override
    {
        windowDrop();
        std::cout.rdbuf(savedBuffer);
        mainWindow::iniFileName = savedIni;
        ASSERT_EQ(chdir(savedCwd.c_str()), 0);
    }

    std::string ini() const { return folder / "properties.ini"; }

    void windowOpen()
    {
        window = new mainWindow();
        QObject::connect(&buffer, &localCoutBuffer::COUT, window, &mainWindow::COUT);
    }

    // The window deleted without its close (which would save); the properties it published
    // taken back.
    void windowDrop()
    {
        delete window;
        window = nullptr;
        widgetTest::deferredDeletesRun();
        qApp->setProperty("localMdiArea", QVariant());
        qApp->setProperty("localMessagePanel", QVariant());
    }

    void windowReopen()
    {
        windowDrop();
        windowOpen();
    }

    // The panel's lines, line numbers and addresses masked.
    std::vector<std::string> panelLines() const
    {
        std::vector<std::string> lines;
        const QString text = localVCL::messagePanelGet()->toPlainText();
        if (text.isEmpty()) return lines;
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines.push_back(shellTest::masked(line.toStdString()));
        return lines;
    }

    // The sub-windows open in the MDI area (closed ones are deleted first).
    std::vector<QMdiSubWindow*> subWindows() const
    {
        widgetTest::deferredDeletesRun();
        std::vector<QMdiSubWindow*> open;
        for (QMdiSubWindow* s : window->mdiArea->subWindowList())
            if (!s->isHidden()) open.push_back(s);
        return open;
    }

    // The widget shown in the newest sub-window.
    QWidget* newestShown() const
    {
        const std::vector<QMdiSubWindow*> open = subWindows();
        if (open.empty()) return nullptr;
        QWidget* shown = open.back()->widget();
        if (auto* scroll = qobject_cast<QScrollArea*>(shown)) shown = scroll->widget();
        return shown;
    }

    // A program file in the folder; its full name.
    std::string programPut(const std::string& name, const std::string& text) const
    {
        textTest::fileBytesPut(folder / name, text);
        return folder / name;
    }

    static std::u16string w(const std::string& utf8) { return localString::stdStringMultibyteToStdWstring(utf8); }

    // The history as fileHistoryGet gives it: (regim, file) pairs, newest first.
    static std::vector<std::pair<std::string, std::string>> history()
    {
        localValueList* list = mainWindow::fileHistoryGet();
        std::vector<std::pair<std::string, std::string>> pairs;
        for (unsigned i = 1; i <= list->size(); ++i)
            pairs.emplace_back(u8(list->valueGetPresentation(i)), u8(list->valueGetAsPointer(i)->toString()));
        delete list;
        return pairs;
    }
};

} // namespace morvaneTest
