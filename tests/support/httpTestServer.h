// Loopback HTTP server of the connector tests: a QTcpServer on 127.0.0.1 (port 0) in a
// thread of its own that keeps the raw bytes of every request and answers from a table
// by path. The server and its sockets belong to its thread; the accessors lock.
#pragma once
#include <QByteArray>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <map>
#include <mutex>
#include <vector>

class QTcpSocket;

class httpTestServer : public QThread {
public:
    // An answer: the raw bytes written before the connection is closed, or silence; with
    // repeat, the bytes and then repeat again and again while the client reads, without end;
    // with piece, the bytes piece bytes at a time, each sent on its own a millisecond apart.
    struct answer {
        answer(QByteArray b = QByteArray(), bool s = false, QByteArray r = QByteArray(), qsizetype p = 0)
            : bytes(std::move(b)), silent(s), repeat(std::move(r)), piece(p)
        {
        }
        QByteArray bytes;
        bool silent;
        QByteArray repeat;
        qsizetype piece;
    };

    // Starts listening; a path missing from the table gets a 404.
    explicit httpTestServer(std::map<QByteArray, answer> table);
    ~httpTestServer() override;

    quint16 port() const { return portNumber; }
    QString url(const QString& path) const;
    // Complete requests seen so far (headers and body, raw), and connections accepted.
    std::vector<QByteArray> requests() const;
    int connections() const;

    // A whole reply with its Content-Length and "Connection: close".
    static QByteArray reply(int status, const QByteArray& reason, const QByteArray& body,
                            const QByteArray& headers = QByteArray());
    // One chunk of a chunked body.
    static QByteArray chunk(const QByteArray& data);
    // A header's value in a raw request (name compared without case), or a null array.
    static QByteArray header(const QByteArray& request, const QByteArray& name);
    // The body of a raw request.
    static QByteArray body(const QByteArray& request);

protected:
    void run() override;

private:
    void bytesArrived(QByteArray& buffer, QTcpSocket* socket);

    const std::map<QByteArray, answer> table;
    quint16 portNumber = 0;
    QSemaphore ready;
    mutable std::mutex lock;
    std::vector<QByteArray> seen;
    int accepted = 0;
};
