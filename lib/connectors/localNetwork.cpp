// localNetwork: the synchronous HTTP request behind NETWORKREQUESTEXECSYNC and its test
// routine. Each call owns a manager, a request and a reply; the wait is bounded by a time
// limit and a size limit (Qt buffers little: the body is read as it arrives and counted),
// and runs the calling thread's events without user input.
#include "connectors/localNetwork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaMethod>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iostream>
#include <vector>

#include "base/localDialogSeam.h"
#include "base/localString.h"
#include "values/localValueList.h"

namespace {

std::atomic<int> timeLimit{30000};
std::atomic<long long> sizeLimit{64LL * 1024 * 1024};

const char16_t* const failureTitle = u"serviceRequestNotFinish()";

// What the request list contributes: the Content-Type and the body pieces joined.
struct requestParts {
    bool contentTypeGiven = false;
    std::u16string contentType;
    std::u16string body;
};

// Reads "contentTypeHeader" (the last one holds) and "requestText" (joined in order), each
// element by its text.
requestParts requestPartsRead(localValueList* list)
{
    requestParts parts;
    if (list == nullptr) return parts;
    for (const localValueList::listElemtnt_t& element : list->elements) {
        if (element.presentation() == u"contentTypeHeader") {
            parts.contentTypeGiven = true;
            parts.contentType = element.valueToString();
        } else if (element.presentation() == u"requestText") {
            parts.body += element.valueToString();
        }
    }
    return parts;
}

// Stores text as a string under key (replacing or appending); nothing without a list.
void resultStore(localValueList* list, const std::u16string& key, const std::u16string& text)
{
    if (list == nullptr) return;
    localValueDescription value;
    value.setValString(text);
    list->valueSetByKey(&value, key);
}

QByteArray utf8Bytes(const std::u16string& text)
{
    return QByteArray::fromStdString(localString::wstringToStdStringMultibyte(text));
}

// Qt's reason for an invalid address, without the address (it may hold a password).
std::u16string urlErrorText(const QUrl& url)
{
    const QString text = url.errorString();
    const qsizetype echo = text.indexOf(QLatin1String("; source was"));
    return (echo < 0 ? text : text.left(echo)).toStdU16String();
}

// The reason a request is refused before anything is sent, or "" when it may go.
std::u16string requestRefusal(const QUrl& url, const requestParts& parts)
{
    if (QCoreApplication::instance() == nullptr) return u"No application: the request needs an event loop";
    if (!url.isValid()) return urlErrorText(url);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return (QStringLiteral("Protocol \"") + url.scheme() + QStringLiteral("\" is unknown")).toStdU16String();
    static const std::u16string lineBreaks(u"\r\n\0", 3); // a header value holds none: no header injection
    if (parts.contentType.find_first_of(lineBreaks) != std::u16string::npos)
        return u"Illegal Content-Type header value";
    return std::u16string();
}

// What Qt may buffer of a reply before we read it: the network thread reads no further.
const qint64 readBufferBytes = 1024 * 1024;

// Qt's network thread reads a body without bound until a reply's read buffer size reaches
// it, and that size goes there as a queued event: it can come after much of the body (the
// request starts before the size is set), or never (a POST starts later, and a size set
// before the start is dropped). So each of our requests gives the size to its part in the
// network thread itself, in that thread, when the headers arrive and before any body is
// read: on the part's move to that thread, a child of it is tied to its headers signal.
class readBufferOnHeaders : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void headersArrived()
    {
        QMetaObject::invokeMethod(parent(), "readBufferSizeChanged", Qt::DirectConnection,
                                  Q_ARG(qint64, readBufferBytes));
    }
};

// While it lives, ties each such part moved to the network thread from this thread to a
// readBufferOnHeaders. Application filters see the main thread's objects only: elsewhere the
// size comes as before, late.
class readBufferGiver : public QObject {
public:
    readBufferGiver()
    {
        QCoreApplication* application = QCoreApplication::instance();
        if (application != nullptr && QThread::currentThread() == application->thread())
            application->installEventFilter(this);
    }
    ~readBufferGiver() override
    {
        if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ThreadChange && watched->inherits("QHttpThreadDelegate")) tie(watched);
        return false;
    }

private:
    static void tie(QObject* part)
    {
        const QMetaObject* meta = part->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod signal = meta->method(i);
            if (signal.methodType() != QMetaMethod::Signal || signal.name() != "downloadMetaData") continue;
            auto* child = new readBufferOnHeaders(part); // moves with it, goes with it
            const QMetaObject* childMeta = child->metaObject();
            QObject::connect(part, signal, child, childMeta->method(childMeta->indexOfSlot("headersArrived()")),
                             Qt::DirectConnection);
            return;
        }
    }
};

// Sends the request: redirects come back as they are; a GET carries no body and no body
// headers; a POST sends the body as UTF-8 with its own length. Qt's own check of compressed
// bodies is off: the size limit holds for the decoded body.
QNetworkReply* requestSend(QNetworkAccessManager& manager, int method, const QUrl& url, const requestParts& parts)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setDecompressedSafetyCheckThreshold(-1);
    QNetworkReply* reply = nullptr;
    if (method == localNetwork::methodGet) {
        reply = manager.get(request);
    } else {
        if (parts.contentTypeGiven) request.setHeader(QNetworkRequest::ContentTypeHeader, utf8Bytes(parts.contentType));
        reply = manager.post(request, utf8Bytes(parts.body));
    }
    reply->setReadBufferSize(readBufferBytes);
    return reply;
}

enum class waitEnd { finished, timedOut, tooLarge };

// The room of each piece of a body: a piece is filled before the next is begun.
const qsizetype bodyPieceBytes = 1024 * 1024;

// The body as it arrives, read straight into pieces of bodyPieceBytes (no copy grows with
// it, and however small the reads, the room held is the body and one piece), at most one
// byte past the size limit.
struct replyBody {
    std::vector<QByteArray> pieces;
    long long size = 0;

    // Takes what the reply holds; false once the body is past the limit.
    bool take(QNetworkReply* reply)
    {
        const long long limit = sizeLimit;
        for (qint64 available; size <= limit && (available = reply->bytesAvailable()) > 0;) {
            QByteArray& piece = pieceWithRoom();
            const qsizetype filled = piece.size();
            // At most the piece's room and one byte past the limit, without overflow at any limit.
            const qint64 room = bodyPieceBytes - filled;
            const qint64 wanted = std::min(available, std::min(room - 1, limit - size) + 1);
            piece.resize(filled + wanted);
            const qint64 got = reply->read(piece.data() + filled, wanted);
            piece.resize(filled + std::max<qint64>(got, 0));
            if (got <= 0) break;
            size += got;
        }
        return size <= limit;
    }
    // The last piece while it has room, else a new empty one with a piece's room.
    QByteArray& pieceWithRoom()
    {
        if (pieces.empty() || pieces.back().size() == bodyPieceBytes) {
            pieces.emplace_back();
            pieces.back().reserve(bodyPieceBytes);
        }
        return pieces.back();
    }
    QByteArray joined() const
    {
        QByteArray all;
        all.reserve(static_cast<qsizetype>(size));
        for (const QByteArray& piece : pieces) all += piece;
        return all;
    }
};

// Runs this thread's events, user input excluded, until the reply finishes, reading its
// body into body as it arrives; aborts it when the time limit passes or the body outgrows
// the size limit, whatever its transfer or content encoding. onPass runs before each pass.
waitEnd replyWait(QNetworkReply* reply, replyBody& body, const std::function<void(int)>& onPass = nullptr)
{
    waitEnd end = waitEnd::finished;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&end, reply] {
        end = waitEnd::timedOut;
        reply->abort();
    });
    const auto arrived = [&end, &body, reply] {
        if (end != waitEnd::finished || body.take(reply)) return;
        end = waitEnd::tooLarge;
        reply->abort();
    };
    const QMetaObject::Connection reading = QObject::connect(reply, &QNetworkReply::readyRead, reply, arrived);
    timer.start(timeLimit);
    QEventLoop loop;
    for (int pass = 0; !reply->isFinished(); ++pass) {
        if (onPass) onPass(pass);
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    QObject::disconnect(reading);
    arrived(); // what came with the end
    return end;
}

// One request sent and its reply waited for, with the read buffer size given to it.
struct exchange {
    exchange(int method, const QUrl& url, const requestParts& parts, const std::function<void(int)>& onPass = nullptr)
        : reply(requestSend(manager, method, url, parts)), end(replyWait(reply, body, onPass))
    {
    }
    readBufferGiver giver;         // first made, last gone
    QNetworkAccessManager manager; // the reply is its child and goes with it
    QNetworkReply* reply;
    replyBody body;
    waitEnd end;
};

// The error Qt gives a reply for its HTTP status alone (as its HTTP backend maps them).
QNetworkReply::NetworkError statusError(int status)
{
    switch (status) {
    case 400:
    case 418: return QNetworkReply::ProtocolInvalidOperationError;
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default: break;
    }
    if (status > 500) return QNetworkReply::UnknownServerError;
    if (status >= 400) return QNetworkReply::UnknownContentError;
    return QNetworkReply::NoError;
}

// True when a whole reply with an HTTP status came back: no error, or only the one its
// status gives. A body that could not be decoded, or any other content error, is a failure.
bool replyCameBack(QNetworkReply* reply, waitEnd end)
{
    if (end != waitEnd::finished) return false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return false;
    return reply->error() == statusError(status.toInt());
}

// "30" for 30000 ms, "0.3" for 300 ms.
std::u16string secondsText(int milliseconds) { return QString::number(milliseconds / 1000.0).toStdU16String(); }

std::u16string failureText(QNetworkReply* reply, waitEnd end)
{
    switch (end) {
    case waitEnd::timedOut: return u"Timeout: no reply within " + secondsText(timeLimit) + u" s";
    case waitEnd::tooLarge:
        return u"Reply too large: more than " + QString::number(sizeLimit).toStdU16String() + u" bytes";
    case waitEnd::finished: break;
    }
    return reply->errorString().toStdU16String();
}

// The reply body decoded from UTF-8 up to its first zero byte.
std::u16string replyTextRead(const replyBody& body)
{
    const QByteArray bytes = body.joined();
    const qsizetype zero = bytes.indexOf('\0');
    const qsizetype length = zero < 0 ? bytes.size() : zero;
    return localString::stdStringMultibyteToStdWstring(std::string(bytes.constData(), static_cast<size_t>(length)));
}

// Stores the reason under "errorText" and shows it in the failure box; false.
bool failureReport(localValueList* list, const std::u16string& text)
{
    resultStore(list, u"errorText", text);
    localDialogSeam::critical({failureTitle, u16(QT_TRANSLATE_NOOP("localDialogSeam", "Запрос не выполнен"))}, text);
    return false;
}

// A trace line of the test routine: the number, the routine and our position.
void testTrace(long long number, int line)
{
    std::cout << number << " HttpRequestExecSycTestFunction file: ../lib/localNetwork line: " << line << std::endl;
}

} // namespace

bool localNetwork::httpRequestExecSync(const std::u16string& method, const std::u16string& url, localValueList* list)
{
    const std::u16string name = localString::wstringToUpper(localString::trimR(localString::trimL(method)));
    if (name == u"GET") return httpRequestExec(methodGet, url, list);
    if (name == u"POST") return httpRequestExec(methodPost, url, list);
    resultStore(list, u"errorText", u"Illegal method name \"" + name + u"\"");
    return false;
}

bool localNetwork::httpRequestExec(int method, const std::u16string& url, localValueList* list)
{
    const QUrl address(QString::fromStdU16String(url));
    const requestParts parts = requestPartsRead(list);
    const std::u16string refusal = requestRefusal(address, parts);
    if (!refusal.empty()) return failureReport(list, refusal);
    const exchange done(method, address, parts);
    if (!replyCameBack(done.reply, done.end)) return failureReport(list, failureText(done.reply, done.end));
    resultStore(list, u"replyText", replyTextRead(done.body));
    return true;
}

void localNetwork::timeLimitSet(int milliseconds) { timeLimit = milliseconds > 0 ? milliseconds : 1; }

int localNetwork::timeLimitGet() { return timeLimit; }

void localNetwork::replySizeLimitSet(long long bytes) { sizeLimit = bytes > 0 ? bytes : 0; }

long long localNetwork::replySizeLimitGet() { return sizeLimit; }

bool HttpRequestExecSycTestFunction(const std::u16string& url)
{
    const QUrl address(QString::fromStdU16String(url));
    const std::u16string refusal = requestRefusal(address, requestParts());
    if (!refusal.empty()) return failureReport(nullptr, refusal);
    const exchange done(localNetwork::methodGet, address, requestParts(), [](int pass) { testTrace(pass, __LINE__); });
    testTrace(done.body.size, __LINE__);
    if (!replyCameBack(done.reply, done.end)) return failureReport(nullptr, failureText(done.reply, done.end));
    const std::u16string text = replyTextRead(done.body);
    testTrace(static_cast<long long>(text.size()), __LINE__);
    localDialogSeam::about({u"serviceRequestFinish()", u16(QT_TRANSLATE_NOOP("localDialogSeam", "Ответ сервера"))},
                           text + done.reply->errorString().toStdU16String());
    return true;
}

#include "localNetwork.moc"
