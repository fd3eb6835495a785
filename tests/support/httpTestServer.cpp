// Loopback HTTP server of the connector tests: reads each request whole (headers, then
// Content-Length bytes of body), records it and answers from the table; an endless answer
// is written as fast as the client reads it, a trickled one in small pieces with pauses.
#include "support/httpTestServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

httpTestServer::httpTestServer(std::map<QByteArray, answer> answers) : table(std::move(answers))
{
    start();
    ready.acquire();
}

httpTestServer::~httpTestServer()
{
    quit();
    wait();
}

QString httpTestServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(portNumber).arg(path);
}

std::vector<QByteArray> httpTestServer::requests() const
{
    std::lock_guard<std::mutex> guard(lock);
    return seen;
}

int httpTestServer::connections() const
{
    std::lock_guard<std::mutex> guard(lock);
    return accepted;
}

QByteArray httpTestServer::reply(int status, const QByteArray& reason, const QByteArray& body,
                                 const QByteArray& headers)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reason +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" +
           body;
}

QByteArray httpTestServer::chunk(const QByteArray& data)
{
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

QByteArray httpTestServer::header(const QByteArray& request, const QByteArray& name)
{
    const qsizetype end = request.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = request.left(end < 0 ? request.size() : end).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0 && lines[i].left(colon).trimmed().toLower() == name.toLower())
            return lines[i].mid(colon + 1).trimmed();
    }
    return QByteArray();
}

QByteArray httpTestServer::body(const QByteArray& request)
{
    const qsizetype end = request.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : request.mid(end + 4);
}

namespace {

// Writes bytes piece bytes at a time, one piece each millisecond (no delay of small
// segments, so each goes out alone), then closes the connection.
void trickleWrite(QTcpSocket* socket, const QByteArray& bytes, qsizetype piece)
{
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto* timer = new QTimer(socket);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, piece, at = qsizetype(0)]() mutable {
        if (socket->state() == QAbstractSocket::ConnectedState && at < bytes.size()) {
            socket->write(bytes.mid(at, piece));
            socket->flush();
            at += piece;
            if (at < bytes.size()) return;
        }
        timer->stop();
        socket->disconnectFromHost();
    });
    timer->start(1);
}

} // namespace

// Records the request once it is whole and writes the table's answer for its path.
void httpTestServer::bytesArrived(QByteArray& buffer, QTcpSocket* socket)
{
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0 || buffer.size() < end + 4 + header(buffer, "Content-Length").toLongLong()) return;
    {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(buffer);
    }
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    const auto found = table.find(requestLine.value(1));
    buffer.clear();
    if (found != table.end() && found->second.silent) return;
    if (found != table.end() && found->second.piece > 0) {
        trickleWrite(socket, found->second.bytes, found->second.piece);
        return;
    }
    if (found != table.end() && !found->second.repeat.isEmpty()) {
        const QByteArray repeat = found->second.repeat;
        const auto feed = [socket, repeat] { // a little ahead of the client, never more
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024)
                socket->write(repeat);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
        socket->write(found->second.bytes);
        feed();
        return;
    }
    socket->write(found != table.end() ? found->second.bytes : reply(404, "Not Found", "not in the table"));
    socket->disconnectFromHost();
}

void httpTestServer::run()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    portNumber = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            {
                std::lock_guard<std::mutex> guard(lock);
                ++accepted;
            }
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket, buffer] { bytesArrived(*buffer, socket); });
        }
    });
    ready.release();
    exec();
}
