// mainWindow: construction with the stored geometry, the File and Help menus, the open
// dialog and the history actions, and the close that saves the geometry.
#include "mainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSignalMapper>
#include <QToolBar>
#include <climits>
#include <iostream>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "database/localDbConnection.h"
#include "startup/localHelpProgram.h"
#include "startup/localScreenPlace.h"
#include "startup/localSettingsFile.h"
#include "values/localValueList.h"
#include "widgets/localProgramRun.h"
#include "widgets/localUnsavedWork.h"

namespace {

constexpr int sizeLimit = 32767;          // the largest width or height a window takes
constexpr int coordinateLimit = 1000000; // beyond any screen: a stored coordinate further out is none

// The open dialog's filters and the regims they choose, in the dialog's order.
struct openMode {
    const char16_t* filter;
    const char16_t* regim;
};
const openMode openModes[] = {
    {u"Запустить программу (*.prg)", u"TextExec"},
    {u"Форма в режиме исполнения (*.xml *.json)", u"FormOpen"},
    {u"Форма в режиме редактирования (*.xml *.json)", u"FormEdit"},
    {u"Текст в режиме редактирования (*.txt *.json *.prg)", u"TextEdit"},
};

const char* const historyFileProperty = "localMenuFileHistoryPropertyFileName";
const char* const historyRegimProperty = "localMenuFileHistoryPropertyRegim";

std::string trace(const char* func, int line) { return morvaneTrace(func, line, "mainWindow"); }

int storedNumber(localValueList* settings, const char16_t* key, int low, int high, int fallback)
{
    return settingsNumberGet(settings->valueGetByKey(key), low, high, fallback);
}

void storedNumberSet(localValueList* settings, const char16_t* key, int number)
{
    localValueDescription value;
    value.setVal(static_cast<double>(number));
    settings->valueSetByKey(&value, key);
}

} // namespace

mainWindow::mainWindow()
{
    std::string notice; // before anything can write over a text that does not read
    settingsUnreadableKeep(iniFileName, notice);
    if (!notice.empty()) COUT(QString::fromStdString(notice));
    geometryRestore();
    localValueList* history = fileHistoryGet();
    historyHold(history);
    delete history;
    signalMapper = new QSignalMapper(this);
    connect(signalMapper, &QSignalMapper::mappedObject, this, &mainWindow::tmpSlotQObject);
    newMenuMake();
    mainWindow::menuFileFill();
    connect(menuFile, &QMenu::aboutToShow, this, &mainWindow::menuFile_UpdateSlot);
    langAct = new QAction(tr("Описание языка"), this);
    langAct->setStatusTip(tr("Описание языка"));
    connect(langAct, &QAction::triggered, this, &mainWindow::menuHelpActionLangSlot);
    menuHelp->addAction(langAct);
    stopActionsAdd();
    editMenuFill();
    toolBarFill();
    databaseMenuMake();
    mainWindow::menuWindowFill();
}

// The "Окна" tool bar: Open, Save and Run, Stop.
void mainWindow::toolBarFill()
{
    saveAct = new QAction(tr("Сохранить"), this);
    saveAct->setStatusTip(tr("Сохранить документ активного окна"));
    connect(saveAct, &QAction::triggered, this, &mainWindow::activeSaveSlot);
    runAct = new QAction(tr("Выполнить"), this);
    runAct->setStatusTip(tr("Выполнить программу активного редактора или инструкцию окна SQL (F9)"));
    runAct->setShortcut(QKeySequence(Qt::Key_F9));
    addAction(runAct);
    connect(runAct, &QAction::triggered, this, &mainWindow::activeRunSlot);
    QAction* openToolAct = new QAction(tr("Открыть…"), this); // the menu's own is made anew at each filling
    openToolAct->setStatusTip(tr("Открыть файл в режиме, который называет фильтр (Ctrl+O)"));
    connect(openToolAct, &QAction::triggered, this, &mainWindow::menuFileActionOpenSlot);
    windowsToolBar->addAction(openToolAct);
    windowsToolBar->addAction(saveAct);
    windowsToolBar->addAction(runAct);
    windowsToolBar->addAction(stopAct);
    localProgramRun::stopWidgetAdd(windowsToolBar->widgetForAction(stopAct));
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &mainWindow::activeActionsUpdate);
    activeActionsUpdate();
}

void mainWindow::menuWindowFill()
{
    localMdiMainWindow::menuWindowFill();
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    int number = 0;
    for (QMdiSubWindow* sub : windows) {
        ++number;
        const QString text = (number < 10 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("%1 ").arg(number)) +
                             sub->windowTitle();
        QAction* action = new QAction(text, this);
        action->setCheckable(true);
        action->setChecked(sub == mdiArea->activeSubWindow());
        action->setStatusTip(tr("Сделать окно активным"));
        QPointer<QMdiSubWindow> target = sub;
        connect(action, &QAction::triggered, this, [this, target] {
            if (!target.isNull()) mdiArea->setActiveSubWindow(target);
        });
        menuWindow->addAction(action);
    }
}

// "Остановить" in its own menu and on a tool bar, Ctrl+Break and Ctrl+Pause: the running
// program stops at its next statement. The tool-bar button takes clicks while a program runs.
void mainWindow::stopActionsAdd()
{
    stopAct = new QAction(tr("Остановить программу"), this);
    stopAct->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Pause), QKeySequence(Qt::CTRL | Qt::Key_Cancel)});
    stopAct->setStatusTip(tr("Остановить выполняемую программу (Ctrl+Break)"));
    connect(stopAct, &QAction::triggered, this, [] { localProgramRun::stop(); });
    QMenu* menuRun = new QMenu(tr("&Программа"), this);
    menuRun->addAction(stopAct);
    menuBar()->insertMenu(menuHelp->menuAction(), menuRun);
    QToolBar* bar = addToolBar(tr("Программа"));
    bar->setObjectName(QStringLiteral("programToolBar"));
    bar->addAction(stopAct);
    localProgramRun::stopWidgetAdd(bar->widgetForAction(stopAct));
}

// The application, the clipboard and the MDI area stop calling the window, whose teardown
// changes the focus and closes the sub-windows.
mainWindow::~mainWindow()
{
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(mdiArea, nullptr, this, nullptr);
    disconnect(QApplication::clipboard(), nullptr, this, nullptr);
    for (const QMetaObject::Connection& c : editConnections) disconnect(c);
}

// Half the available width by three tenths of its height, centred on the available size;
// then what "properties.ini" holds, numbers no window takes counting as missing, kept on
// the screens.
void mainWindow::geometryRestore()
{
    localValueList* settings = localValueList::getFromFile(iniFileName);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const int W = available.width(), H = available.height();
    resize(static_cast<int>(W * 0.5), static_cast<int>(H * 0.3));
    move((W - width()) / 2, (H - height()) / 2);
    const int w = storedNumber(settings, u"MainWindow:geometry:width", 1, sizeLimit, width());
    const int h = storedNumber(settings, u"MainWindow:geometry:height", 1, sizeLimit, height());
    const int x = storedNumber(settings, u"MainWindow:geometry:x", -coordinateLimit, coordinateLimit, this->x());
    const int y = storedNumber(settings, u"MainWindow:geometry:y", -coordinateLimit, coordinateLimit, this->y());
    const bool maximized = storedNumber(settings, u"MainWindow:isMaximized", INT_MIN, INT_MAX, 0) == 1;
    const localValueDescription* folder = settings->valueGetByKey(u"FileLastFolder");
    fileLastFolder = folder != nullptr ? folder->toString() : localStd::binaryPathAsStdWString();
    delete settings;
    std::cout << "width: " << w << ' ' << trace("mainWindow", __LINE__) << '\n';
    std::cout << "height: " << h << ' ' << trace("mainWindow", __LINE__) << std::endl;
    setGeometry(windowGeometryPlace(QRect(x, y, w, h), screenAreasGet()));
    if (maximized) showMaximized();
}

void mainWindow::menuFileFill()
{
    localMdiMainWindow::menuFileFill();
    disconnect(newAct, nullptr, this, nullptr); // no trace line: the submenu
    newAct->setMenu(menuNew);
    menuFile->insertSeparator(separatorAct);
    QAction* trtAct = new QAction(tr("Пробная &команда"), this);
    trtAct->setStatusTip(tr("Для отладки: ничего не делает"));
    connect(trtAct, &QAction::triggered, this, &mainWindow::trySlot);
    menuFile->insertAction(separatorAct, trtAct);
    QAction* tryMappedAct = new QAction(tr("Пробная команда через со&поставитель"), this);
    tryMappedAct->setStatusTip(tr("Для отладки: проверка сопоставителя сигналов; ничего не делает"));
    menuFile->insertAction(separatorAct, tryMappedAct);
    connect(tryMappedAct, &QAction::triggered, signalMapper, qOverload<>(&QSignalMapper::map));
    signalMapper->setMapping(tryMappedAct, this);
    menuFile->insertSeparator(separatorAct);
    historyActionsInsert();
    menuFile->insertSeparator(separatorAct);
}

// One action per held history entry, "REGIM FILE", carrying both in its properties.
void mainWindow::historyActionsInsert()
{
    for (const auto& [regimText, fileText] : historyHeld) {
        const QString regim = QString::fromStdU16String(regimText);
        const QString file = QString::fromStdU16String(fileText);
        QAction* action = new QAction(regim + QLatin1Char(' ') + file, this);
        action->setProperty(historyFileProperty, file);
        action->setProperty(historyRegimProperty, regim);
        menuFile->insertAction(separatorAct, action);
        connect(action, &QAction::triggered, signalMapper, qOverload<>(&QSignalMapper::map));
        signalMapper->setMapping(action, action);
    }
}

void mainWindow::menuFile_UpdateSlot() { menuFileFill(); }

// The mode follows the filter chosen, not the file's extension.
void mainWindow::menuFileActionOpenSlot()
{
    std::u16string filter;
    for (const openMode& mode : openModes) filter += std::u16string(mode.filter) + u";;";
    std::u16string file;
    std::u16string selected = u"*.jpg";
    if (!localDialogSeam::fileNameGet(false,
                                      QString(QT_TRANSLATE_NOOP("localDialogSeam", "Открыть файл")).toStdU16String(),
                                      fileLastFolder, filter, file, selected))
        return;
    for (const openMode& mode : openModes) {
        if (selected != mode.filter) continue;
        if (fileOpenByRegim(file, mode.regim)) fileHistoryAdd(file, mode.regim);
        return;
    }
}

void mainWindow::tmpSlotQObject(QObject* object)
{
    const QVariant file = object->property(historyFileProperty);
    const QVariant regim = object->property(historyRegimProperty);
    if (!file.isValid() || !regim.isValid()) return; // the window itself, from the test command through the mapper
    const std::u16string fileName = file.toString().toStdU16String();
    const std::u16string regimName = regim.toString().toStdU16String();
    if (fileOpenByRegim(fileName, regimName)) {
        fileHistoryAdd(fileName, regimName);
    } else if (regimName == u"Database" && localDbConnection::serverTextIs(file.toString())) {
        databaseConnectSlot(file.toString()); // refused: the dialog, filled from the entry, asks for a password
    }
}

// The help program is not added to the history.
void mainWindow::menuHelpActionLangSlot()
{
    const std::u16string help = helpProgramPathGet();
    if (!help.empty()) fileOpenByRegim(help, u"TextExec");
}

void mainWindow::trySlot() {}

void mainWindow::tmpSlot(QWidget* widget)
{
    std::cout << "QWidget = [" << widget->metaObject()->className() << "]  " << trace("tmpSlot", __LINE__)
              << std::endl;
}

void mainWindow::closeEvent(QCloseEvent* event)
{
    std::cout << trace("closeEvent", __LINE__) << std::endl;
    if (!localUnsavedWork::get()->allCloseAsk()) {
        event->ignore();
        return;
    }
    localValueList* settings = localValueList::getFromFile(iniFileName);
    if (isMaximized()) {
        storedNumberSet(settings, u"MainWindow:isMaximized", 1); // the last normal geometry stays
    } else {
        std::cout << "!maximized   " << trace("closeEvent", __LINE__) << std::endl;
        const QRect g = geometry();
        storedNumberSet(settings, u"MainWindow:geometry:x", g.x());
        storedNumberSet(settings, u"MainWindow:geometry:y", g.y());
        storedNumberSet(settings, u"MainWindow:geometry:width", g.width());
        storedNumberSet(settings, u"MainWindow:geometry:height", g.height());
        storedNumberSet(settings, u"MainWindow:isMaximized", 0);
    }
    iniFileSaveAsValueList(settings);
    delete settings;
    event->accept();
}
