// The worker of a server statement: its thread owns a QPSQL connection; the GUI thread hands
// it a statement, waits serving its events, and stops it with libpq's cancel request sent
// from a thread of its own (a server that does not answer must not block the GUI), or as a
// last resort cuts the connection's socket.
#include "database/localDbStatementWorker.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <libpq-fe.h>
#include <sys/socket.h>
#include <thread>

namespace {

// What the worker's connection is opened with, read from the window's connection.
struct params_t {
    QString host;
    int port = -1;
    QString database;
    QString user;
    QString password; // in memory only
    QString options;

    bool operator==(const params_t& o) const
    {
        return host == o.host && port == o.port && database == o.database && user == o.user &&
               password == o.password && options == o.options;
    }
};

params_t paramsOf(const QSqlDatabase& db)
{
    return {db.hostName(), db.port(), db.databaseName(), db.userName(), db.password(), db.connectOptions()};
}

PGconn* connOf(const QSqlDatabase& db)
{
    if (db.driver() == nullptr) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0) return nullptr; // Qt names the struct
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace

struct localDbStatementWorker::shared_t {
    std::mutex mutex;
    std::condition_variable wake; // a job given, a job done, the end asked
    bool jobWaiting = false;
    bool ending = false;
    params_t params;
    QString sql;
    bool done = false;
    bool stopAsked = false;   // a cancel request went out for the running job
    bool inStatement = false; // the statement is with the server: a cancel reaches it
    int cancelsInFlight = 0;  // requests whose PQcancel has not returned
    bool cancelFailed = false;
    outcome_t outcome;
    // The worker's connection as the GUI thread may touch it: the cancel object (read-only
    // for PQcancel) and the socket to cut; null and -1 while none is open.
    std::shared_ptr<PGcancel> cancel;
    int socket = -1;
};

namespace {

using shared_t = localDbStatementWorker::shared_t;
using outcome_t = localDbStatementWorker::outcome_t;

// The worker's side of its connection: opened on the worker thread, used and closed there.
class workerConnection {
public:
    explicit workerConnection(shared_t& s) : shared(s)
    {
        static std::atomic<int> made{0};
        name = QStringLiteral("localDbStatementWorker") + QString::number(++made);
    }
    ~workerConnection()
    {
        close();
        QSqlDatabase::removeDatabase(name);
    }

    // The connection open on params; false with the driver's words.
    bool ready(const params_t& params, QString& error)
    {
        QSqlDatabase db = database();
        if (db.isOpen() && opened == params && PQstatus(connOf(db)) == CONNECTION_OK) return true;
        close();
        db.setHostName(params.host);
        db.setPort(params.port);
        db.setDatabaseName(params.database);
        db.setUserName(params.user);
        db.setPassword(params.password);
        db.setConnectOptions(params.options);
        if (!db.open()) {
            error = db.lastError().text();
            db.setPassword(QString());
            return false;
        }
        opened = params;
        PGconn* conn = connOf(db);
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.cancel = std::shared_ptr<PGcancel>(PQgetCancel(conn), [](PGcancel* c) {
            if (c != nullptr) PQfreeCancel(c);
        });
        shared.socket = PQsocket(conn);
        return true;
    }

    // Runs sql: its rows up to rowsLimit, or its count of changed rows, or its failure. A
    // stopped statement leaves no failed transaction behind; a lost connection is closed.
    outcome_t statementRun(const QString& sql)
    {
        outcome_t outcome;
        QSqlDatabase db = database();
        {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            inStatementSet(true);
            outcome.ran = query.exec(sql);
            if (outcome.ran && query.isSelect()) {
                outcome.select = true;
                outcome.columns = query.record();
                const int columns = outcome.columns.count();
                const std::size_t limit = localDbStatementWorker::rowsLimit;
                while (outcome.rows.size() < limit && query.next()) {
                    QVector<QVariant> row(columns);
                    for (int i = 0; i < columns; ++i) row[i] = query.value(i);
                    outcome.rows.push_back(std::move(row));
                }
                outcome.more = outcome.rows.size() == limit && query.next();
                outcome.ran = query.lastError().type() == QSqlError::NoError; // rows stream: a stop ends them
            } else if (outcome.ran) {
                outcome.changed = query.numRowsAffected();
            }
            if (!outcome.ran) {
                outcome.error = query.lastError().text();
                outcome.select = false;
                outcome.rows.clear();
            }
        }
        const bool stopped = inStatementSet(false);
        PGconn* conn = connOf(db);
        if (conn == nullptr || PQstatus(conn) != CONNECTION_OK) {
            close();
            return outcome;
        }
        if (stopped && PQtransactionStatus(conn) == PQTRANS_INERROR) QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return outcome;
    }

    // Marks the statement as with the server or back. Back, it first waits for the cancel
    // requests on their way (a late one must not reach the next statement), at most
    // cancelWaitMilliseconds; whether a stop was asked.
    bool inStatementSet(bool on)
    {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.inStatement = on;
        if (!on)
            shared.wake.wait_for(lock, std::chrono::milliseconds(localDbStatementWorker::cancelWaitMilliseconds),
                                 [this] { return shared.cancelsInFlight == 0; });
        return shared.stopAsked;
    }

    void close()
    {
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.cancel.reset();
            shared.socket = -1; // never cut once closed: the number may name another file
        }
        if (!QSqlDatabase::contains(name)) return;
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
        db.setPassword(QString());
        opened = params_t();
    }

private:
    QSqlDatabase database()
    {
        if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name, false);
        return QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    }

    shared_t& shared;
    QString name;
    params_t opened;
};

void workerLoop(const std::shared_ptr<shared_t>& s)
{
    workerConnection connection(*s);
    for (;;) {
        params_t params;
        QString sql;
        {
            std::unique_lock<std::mutex> lock(s->mutex);
            s->wake.wait(lock, [&] { return s->jobWaiting || s->ending; });
            if (s->ending) return;
            s->jobWaiting = false;
            params = std::move(s->params);
            s->params = params_t();
            sql = s->sql;
        }
        outcome_t outcome;
        if (connection.ready(params, outcome.error)) outcome = connection.statementRun(sql);
        std::lock_guard<std::mutex> lock(s->mutex);
        s->outcome = std::move(outcome);
        s->done = true;
        s->wake.notify_all();
    }
}

// Sends the cancel request from a thread of its own: PQcancel connects to the server and
// waits for it, however long that takes. Called under the mutex.
void cancelSend(const std::shared_ptr<shared_t>& s)
{
    ++s->cancelsInFlight;
    s->stopAsked = true;
    std::thread([s, cancel = s->cancel] {
        char error[256];
        const bool sent = PQcancel(cancel.get(), error, sizeof error) != 0;
        std::lock_guard<std::mutex> lock(s->mutex);
        --s->cancelsInFlight;
        if (!sent) s->cancelFailed = true;
        s->wake.notify_all();
    }).detach();
}

} // namespace

localDbStatementWorker::localDbStatementWorker() : shared(std::make_shared<shared_t>())
{
    thread = std::thread(workerLoop, shared);
}

localDbStatementWorker::~localDbStatementWorker()
{
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->ending = true;
    }
    shared->wake.notify_all();
    thread.join();
}

localDbStatementWorker::outcome_t localDbStatementWorker::run(const QSqlDatabase& db, const QString& sql,
                                                              bool (*stopAsked)())
{
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->params = paramsOf(db);
        shared->sql = sql;
        shared->done = false;
        shared->stopAsked = false;
        shared->cancelFailed = false;
        shared->jobWaiting = true;
    }
    shared->wake.notify_all();
    using clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds turn(20);
    constexpr std::chrono::milliseconds resend(250); // one sent before the statement reached the server is lost
    bool stopWanted = false;
    bool cut = false;
    clock::time_point stopAt;
    clock::time_point sentAt;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            if (shared->wake.wait_for(lock, turn, [this] { return shared->done; })) break;
        }
        if (stopAsked() && !stopWanted) { // serves the GUI's events every turn
            stopWanted = true;
            stopAt = clock::now();
        }
        if (!stopWanted || cut) continue;
        std::lock_guard<std::mutex> lock(shared->mutex);
        const clock::time_point now = clock::now();
        if (shared->cancelFailed || now - stopAt > std::chrono::milliseconds(cancelWaitMilliseconds)) {
            if (shared->socket >= 0) ::shutdown(shared->socket, SHUT_RDWR); // the worker's wait ends
            cut = true;
        } else if (shared->inStatement && shared->cancel && shared->cancelsInFlight == 0 &&
                   (!shared->stopAsked || now - sentAt >= resend)) {
            cancelSend(shared);
            sentAt = now;
        }
    }
    std::lock_guard<std::mutex> lock(shared->mutex);
    outcome_t outcome = std::move(shared->outcome);
    shared->outcome = outcome_t();
    outcome.cut = cut;
    shared->cancelFailed = false;
    return outcome;
}
