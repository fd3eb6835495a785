// A statement run on a server connection of its own, in a worker thread that owns that
// connection, so that the GUI thread stays free to repaint and take the Stop; the Stop
// reaches the server as its cancel request. One worker per SQL window: its session (an open
// transaction included) lasts from statement to statement. Called on the GUI thread.
#pragma once
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class localDbStatementWorker {
public:
    // A result grid holds at most this many rows of a server statement.
    static constexpr int rowsLimit = 100000;
    // How long a statement may go on after the cancel request before the worker's
    // connection is cut and the statement reported as failed (tests shorten it).
    static inline int cancelWaitMilliseconds = 10000;

    struct outcome_t {
        bool ran = false;
        bool cut = false;       // the statement outlived cancelWaitMilliseconds; the connection was cut
        QString error;          // the driver's words when it did not run
        bool select = false;
        QSqlRecord columns;
        std::vector<QVector<QVariant>> rows;
        bool more = false; // rows beyond rowsLimit left unread
        qlonglong changed = -1;
    };

    localDbStatementWorker();
    // Ends the worker's session (an open transaction rolls back on the server) and its thread.
    ~localDbStatementWorker();
    localDbStatementWorker(const localDbStatementWorker&) = delete;
    localDbStatementWorker& operator=(const localDbStatementWorker&) = delete;

    // Runs sql on the worker's connection, opened like db (same driver, server, user,
    // password and options; opened again when db names another). Until it ends, stopAsked is
    // called every few tens of milliseconds (it serves the GUI's events); once it gives true
    // the server is asked to cancel the statement. A statement stopped inside a transaction
    // rolls the transaction back; a lost connection is opened again by the next run.
    outcome_t run(const QSqlDatabase& db, const QString& sql, bool (*stopAsked)());

    struct shared_t; // what the two threads hand over, under its mutex

private:
    std::shared_ptr<shared_t> shared;
    std::thread thread;
};
