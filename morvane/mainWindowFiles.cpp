// mainWindow's files: opening by mode, the file history and the settings writer.
#include <QDir>
#include <QFileInfo>
#include <iostream>
#include <set>

#include "base/localStd.h"
#include "base/localString.h"
#include "database/localDbConnection.h"
#include "formBuiltinRun.h"
#include "forms/localFormConstructor.h"
#include "mainWindow.h"
#include "startup/localSettingsFile.h"
#include "startup/programFileRun.h"
#include "values/localValueList.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localProgramRun.h"
#include "widgets/localUnsavedWork.h"
#include "widgets/localVCL.h"

// Opens files by regim and keeps the record of them in the settings file. fileOpenByRegim does not
// record what it opened; fileHistoryAdd is a separate call for a caller that got true. It reads
// the stored history afresh, moves the entry to the top, copies the result to historyHeld for the
// menu and writes the settings whole. Entries of a localValueList are counted from 1, while
// historyHeld is an ordinary vector.
std::u16string mainWindow::iniFileName =
    localStd::userFilePathGet(localStd::binaryPathAsStdWString(), u"properties.ini", localStd::userFileKind::settings);

// Names reach the program run and the form built-ins as arguments, whole.
bool mainWindow::fileOpenByRegim(const std::u16string& file, const std::u16string& regim)
{
    // Has to stand before the existence test, which would refuse a server text as a missing file.
    // A database file goes on to that test and is opened after it.
    if (regim == u"Database" && localDbConnection::serverTextIs(QString::fromStdU16String(file)))
        return databaseOpen(file);
    if (!localStd::fileExist(file)) {
        localVCL::messageBoxTimed(u"File [" + file + u"] does not exist!", u"", 0);
        return false;
    }
    if (regim == u"Database") return databaseOpen(file);
    localContextUTF8* context = programContextGet();
    localProgramRun running; // Stop stops it; input meanwhile is dropped
    if (regim == u"TextExec") {
        localReturnStateType state = localReturnStateOk;
        return programFileRun(state, file, context);
    }
    if (regim == u"FormOpen") return formBuiltinRun(u"FORMOPEN", file, context);
    if (regim == u"FormEdit") return formBuiltinRun(u"FORMEDIT", file, context);
    if (regim == u"TextEdit") {
        new localVclWidgetEditor(file, localString::possibleCodePageUtf8); // shows itself, owns itself
        return true;
    }
    return false;
}

// Reads past duplicates and stops at the limit: a long stored history costs one reading.
localValueList* mainWindow::fileHistoryGet()
{
    localValueList* history = new localValueList();
    localValueList* settings = localValueList::getFromFile(iniFileName);
    // Points into settings, which therefore is deleted only after the loop has copied the strings.
    const localValueDescription* stored = settings->valueGetByPresentationAsPointer(u"FileHistory");
    if (stored != nullptr && stored->isValueList()) {
        localValueList* entries = stored->valueListGet();
        std::set<std::pair<std::u16string, std::u16string>> seen;
        // The limit counts entries taken, not read: when entries 2 to 6 repeat the first and the
        // rest differ, entry 35 brings the thirtieth and ends the loop.
        for (unsigned i = 1; i <= entries->size() && history->size() < historyLimit; ++i) {
            std::u16string regim = entries->valueGetPresentation(i);
            std::u16string file = entries->valueGetAsPointer(i)->toString();
            // The pair is the key, so one file under two regims makes two entries.
            if (seen.emplace(regim, file).second) history->valueAdd(file, regim);
        }
    }
    delete settings;
    return history;
}

void mainWindow::historyHold(localValueList* history)
{
    historyHeld.clear();
    for (unsigned i = 1; i <= history->size(); ++i)
        historyHeld.emplace_back(history->valueGetPresentation(i), history->valueGetAsPointer(i)->toString());
}

void mainWindow::fileHistoryAdd(const std::u16string& file, const std::u16string& regim)
{
    if (!localDbConnection::serverTextIs(QString::fromStdU16String(file))) // a server has no folder
        fileLastFolder = QFileInfo(QString::fromStdU16String(file)).dir().absolutePath().toStdU16String();
    localValueList* history = fileHistoryGet();
    // Goes backwards because a removal shifts the entries after it; those still to be visited keep
    // their numbers. The test i >= 1 also stops the unsigned counter before it would wrap.
    for (unsigned i = static_cast<unsigned>(history->size()); i >= 1; --i)
        if (history->valueGetPresentation(i) == regim && history->valueGetAsPointer(i)->toString() == file)
            history->valueRemove(i);
    // Makes room for the insertion: 30 entries become 29 and then 30 again. If the loop above
    // removed one from a full list, nothing is dropped.
    if (history->size() == historyLimit) history->valueRemove(historyLimit);
    localValueDescription entry;
    entry.setValString(file);
    history->valueInsert(1, &entry, regim);
    // Comes before the settings take the list over, while it is still this function's to read.
    historyHold(history);
    localValueDescription historyValue;
    historyValue.setVal(history, localValueList::getClassDeclaration()); // the settings take it over below
    // The whole file is rewritten, so its present contents are read first to keep the other
    // settings.
    localValueList* settings = localValueList::getFromFile(iniFileName);
    settings->valueSetByKey(&historyValue, u"FileHistory");
    localValueDescription folder;
    folder.setValString(fileLastFolder);
    settings->valueSetByKey(&folder, u"FileLastFolder");
    iniFileSaveAsValueList(settings);
    delete settings;
    databaseActionsUpdate(); // a history entry may have opened one
}

void mainWindow::iniFileSaveAsValueList(localValueList* list)
{
    if (settingsFileSave(iniFileName, list)) return;
    localString::saveFailureReport(iniFileName);
    localStd::logWrite("NOT SAVED iniFileSaveAsValueList() to file " + u8(iniFileName) +
                       " iniFileSaveAsValueList mainWindow line: " + std::to_string(__LINE__));
}

void mainWindow::recoveryOffer()
{
    localUnsavedWork::get()->recoveryOffer([](const localRecoveryCopy& copy) -> localUnsavedDocument* {
        if (copy.kind == u"form") return localFormConstructor::documentRestore(copy.name, copy.text);
        if (copy.kind == u"text" || copy.kind == u"sql") // an SQL window's text comes back as text
            return localVclWidgetEditor::documentShow(copy.name, tr("Новый текст").toStdU16String(), copy.text, true);
        // A kind not known here opens no window.
        return nullptr;
    });
}
