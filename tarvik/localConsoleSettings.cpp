// localConsole settings: "localConsole.ini" (a value list in the typed JSON form with the
// width, height, x and y of the console's window), read at start and rewritten whole,
// through a save file, at every focus loss; placing the window on the screen.
#include <QFocusEvent>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localEngineToken.h"
#include "localConsole.h"
#include "startup/localScreenPlace.h"
#include "startup/localSettingsFile.h"
#include "values/localMemoryManager.h"
#include "values/localValueList.h"

int localConsole::storedNumber(localValueList* list, const char16_t* presentation, int low, int high, int fallback)
{
    return settingsNumberGet(list->valueGetByPresentationAsPointer(presentation), low, high, fallback);
}

// Sizes beyond what a window system takes are ignored, as are numbers that are none. The
// stored size is the window's, which takes the console's size when it shows it.
void localConsole::initFromFile()
{
    localMemoryManager::disp();
    localValueList* list = localValueList::getFromFile(iniFileName);
    localMemoryManager::disp();
    const int w = storedNumber(list, u"width", 1, 32767, width());
    const int h = storedNumber(list, u"height", 1, 32767, height());
    std::cout << "width: " << w << localConsoleTrace("initFromFile", __LINE__) << '\n';
    std::cout << "height: " << h << localConsoleTrace("initFromFile", __LINE__) << '\n';
    resize(w, h);
    localMemoryManager::disp();
    delete list;
    localMemoryManager::disp();
}

void localConsole::focusOutEvent(QFocusEvent* event)
{
    localEngineToken::tryHolder engine; // the list is script values: not while a debugged program runs
    if (event != nullptr && engine.taken) settingsSave();
}

// Writes the window's width, height, x and y, the geometry start-up gives the window back;
// the file is replaced only once the new text is complete.
void localConsole::settingsSave()
{
    localValueList* list = new localValueList();
    list->valueAdd(static_cast<double>(window()->width()), u"width");
    list->valueAdd(static_cast<double>(window()->height()), u"height");
    list->valueAdd(static_cast<double>(window()->x()), u"x");
    list->valueAdd(static_cast<double>(window()->y()), u"y");
    const bool saved = settingsFileSave(iniFileName, list);
    delete list;
    if (!saved)
        std::cout << "Error!!! Не удалось записать файл настроек!" << localConsoleTrace("focusOutEvent", __LINE__)
                  << std::endl;
}

void localConsole::windowPlace(QWidget* window, int x, int y)
{
    const QSize frame = window->frameGeometry().size();
    const QRect placed = windowGeometryPlace(QRect(QPoint(x, y), frame), screenAreasGet());
    if (placed.size() != frame) window->resize(window->size() - (frame - placed.size()));
    window->move(placed.topLeft());
}
