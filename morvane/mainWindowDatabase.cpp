// mainWindow's "База данных" menu: an SQLite file or a server opened as morvane's current
// database ("dbMain", remembered in the file history as "Database"), and the windows over it:
// the manager, the keyed browse grid of a chosen table, the structure dialog, the SQL window
// and the tree.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "database/localDataBase.h"
#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "dbWidgets/localDbConnectDialog.h"
#include "dbWidgets/localDbManagerTableView.h"
#include "dbWidgets/localDbSqlWindow.h"
#include "dbWidgets/localDbTree.h"
#include "dbWidgets/localModiStruDialog.h"
#include "dbWidgets/newLocalDbtBrowseWidget200123.h"
#include "mainWindow.h"

// Lets the user work with one current database, a file name or a server text kept in a single
// string, through the connection "dbMain". A source becomes current in databaseOpen, after
// mainOpen has succeeded, and the password is stored with it. Commands that need the database
// first pass databaseReady, directly or through tableChoose, which opens "dbMain" again on that
// source before a window is built over it. Both opening slots add what they opened to the file
// history and then refresh the enabled commands.
std::u16string mainWindow::databaseCurrent;
QString mainWindow::databasePassword;

namespace {

const QString openTitle = QStringLiteral("Открыть базу");

// Tells the two kinds of source apart: databaseCurrent holds a file name or a server text alike,
// and the way of opening, the start folder and the window title depend on which.
bool serverIs(const std::u16string& source)
{
    return localDbConnection::serverTextIs(QString::fromStdU16String(source));
}

const char16_t* const databaseFilter = u"Базы данных SQLite (*.sqlite *.sqlite3 *.db *.db3);;Все файлы (*)";

QAction* databaseAction(QWidget* window, QMenu* menu, const QString& text, const QString& tip,
                        const QKeySequence& key)
{
    QAction* action = new QAction(text, window);
    action->setStatusTip(tip);
    if (!key.isEmpty()) action->setShortcut(key);
    window->addAction(action);
    menu->addAction(action);
    return action;
}

} // namespace

// Dereferences menuWindow and windowsToolBar, so both must exist before this is called.
void mainWindow::databaseMenuMake()
{
    menuDatabase = new QMenu(tr("&База данных"), this);
    menuBar()->insertMenu(menuWindow->menuAction(), menuDatabase);
    QMenu* m = menuDatabase;
    dbOpenAct = databaseAction(this, m, tr("&Открыть базу…"), tr("Открыть файл базы данных SQLite (Ctrl+Shift+O)"),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    dbConnectAct = databaseAction(this, m, tr("Подключиться к &серверу…"),
                                  tr("Открыть базу данных на сервере PostgreSQL"), QKeySequence());
    m->addSeparator();
    dbTablesAct = databaseAction(this, m, tr("&Таблицы"), tr("Таблицы текущей базы с числом строк (Ctrl+Shift+T)"),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    dbBrowseAct = databaseAction(this, m, tr("&Просмотр таблицы…"),
                                 tr("Выбрать таблицу и просмотреть её строки по первому индексу (Ctrl+Shift+B)"),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    dbStructureAct = databaseAction(this, m, tr("&Структура таблицы…"),
                                    tr("Выбрать таблицу и изменить её структуру"), QKeySequence());
    dbSqlAct = databaseAction(this, m, tr("&Выполнить SQL…"), tr("Окно SQL над текущей базой (Ctrl+Shift+E)"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    dbTreeAct = databaseAction(this, m, tr("&Дерево базы"), tr("Дерево таблиц и полей текущей базы"), QKeySequence());
    connect(dbOpenAct, &QAction::triggered, this, &mainWindow::databaseOpenSlot);
    // triggered brings a bool, which does not fit the slot's QString; the lambda calls it with the
    // default empty text instead, so the dialog starts from the current server, if there is one.
    connect(dbConnectAct, &QAction::triggered, this, [this] { databaseConnectSlot(); });
    connect(dbTablesAct, &QAction::triggered, this, [] {
        if (databaseReady()) dbManage(databaseCurrent);
    });
    connect(dbBrowseAct, &QAction::triggered, this, [] {
        // An empty name means either that the database did not open or that no table was chosen,
        // so one test covers both.
        const std::u16string table = tableChoose();
        if (!table.empty())
            localDbtBrowseTableShow(u"dbMain", table, "Просмотр таблицы", tr("Таблица %1").arg(QString::fromStdU16String(table)).toStdU16String());
    });
    connect(dbStructureAct, &QAction::triggered, this, [] {
        const std::u16string table = tableChoose();
        if (!table.empty()) dbtModiStru(u"dbMain", table);
    });
    connect(dbSqlAct, &QAction::triggered, this, [] {
        if (!databaseReady()) return;
        const QString current = QString::fromStdU16String(databaseCurrent);
        // A server text is shown whole, a file by its last part: "/data/shop.sqlite" gives the
        // title "SQL: shop.sqlite".
        const QString name = serverIs(databaseCurrent) ? current : QFileInfo(current).fileName();
        localDbSqlWindowShow(QStringLiteral("dbMain"), (QStringLiteral("SQL: ") + name).toStdU16String());
    });
    connect(dbTreeAct, &QAction::triggered, this, [] {
        if (!databaseReady()) return;
        localDataBase database; // the tree reads the tables and fields once, now
        database.connection = localDbConnection::mainGet();
        localReturnStateType state = localReturnStateOk;
        localDbTreeShow(state, &database);
    });
    // databaseOpen is static and leaves the actions alone, so their state is worked out again
    // whenever the menu is about to open.
    connect(menuDatabase, &QMenu::aboutToShow, this, &mainWindow::databaseActionsUpdate);
    for (QAction* a : {dbOpenAct, dbTablesAct, dbBrowseAct, dbSqlAct}) windowsToolBar->addAction(a);
    databaseActionsUpdate();
}

// Asks only whether a source is remembered; whether it still opens is found out by databaseReady
// when a command runs.
void mainWindow::databaseActionsUpdate()
{
    const bool open = !databaseCurrent.empty();
    for (QAction* a : {dbTablesAct, dbBrowseAct, dbStructureAct, dbSqlAct, dbTreeAct}) a->setEnabled(open);
}

// "dbMain" on a file or a server; the password goes to the driver alone.
static bool mainOpen(const std::u16string& source, const QString& password)
{
    QSqlDatabase db = localDbConnection::mainGet();
    const QString text = QString::fromStdU16String(source);
    return serverIs(source) ? localDbConnection::serverOpen(db, text, openTitle, password)
                            : localDbConnection::fileOpen(db, text, openTitle);
}

bool mainWindow::databaseOpen(const std::u16string& source, const QString& password)
{
    // An empty password for the source already current means the one held for it. With "A"
    // current, opening "A" without a password reuses the held one, while opening "B" without a
    // password passes none, so the held one does not go to another server.
    const QString used = password.isEmpty() && source == databaseCurrent ? databasePassword : password;
    if (!mainOpen(source, used)) return false;
    databaseCurrent = source;
    databasePassword = used;
    return true;
}

// "dbMain" on the current database again: a program may have opened it on another since.
bool mainWindow::databaseReady()
{
    return !databaseCurrent.empty() && mainOpen(databaseCurrent, databasePassword);
}

std::u16string mainWindow::tableChoose()
{
    if (!databaseReady()) return std::u16string();
    return localDb::dbtChooseFromList(u"dbMain");
}

void mainWindow::databaseOpenSlot()
{
    std::u16string file;
    // A server has no folder, so with one current, or with nothing open yet, the dialog starts in
    // the last folder used; a current "/data/shop.sqlite" gives "/data".
    const std::u16string folder = databaseCurrent.empty() || serverIs(databaseCurrent)
                                      ? fileLastFolder
                                      : QFileInfo(QString::fromStdU16String(databaseCurrent)).path().toStdU16String();
    if (!localDialogSeam::fileNameGet(false,
                                      QString(QT_TRANSLATE_NOOP("localDialogSeam", "Открыть базу данных")).toStdU16String(),
                                      folder, databaseFilter, file))
        return;
    if (databaseOpen(file)) fileHistoryAdd(file, u"Database");
    databaseActionsUpdate();
}

void mainWindow::databaseConnectSlot(const QString& text)
{
    // A text passed in wins. Without one the current source is offered, but only if it is a
    // server: a file name would not suit this dialog.
    QString source = text.isEmpty() && serverIs(databaseCurrent) ? QString::fromStdU16String(databaseCurrent) : text;
    QString password;
    if (!localDbConnectDialogAsk(source, password)) return;
    // The password goes to databaseOpen but is not handed to the history.
    if (databaseOpen(source.toStdU16String(), password)) fileHistoryAdd(source.toStdU16String(), u"Database");
    databaseActionsUpdate();
}
