// Tests of the HTTP request built-in: Lumra lines through the engine against a loopback
// server that records the raw requests, transport failures and limits, endless and
// compressed bodies (memory checked in a child process), a trickled body (heap checked),
// a redirect, the test routine, and Debian's python3 http.server as a server we did not write.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QWidget>

#include <QTimer>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <limits>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "connectors/localNetwork.h"
#include "support/dialogRecorder.h"
#include "support/httpTestServer.h"
#include "support/shellTestSupport.h"
#include "support/test_stringSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define NETWORK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NETWORK_TEST_ASAN 1
#endif
#endif

#ifdef NETWORK_TEST_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes(); // the sanitizer's own heap
#endif

using namespace shellTest;

namespace {

#ifdef NETWORK_TEST_ASAN
const bool addressSanitized = true;
#else
const bool addressSanitized = false;
#endif

// Numbered words, some 16 KB: a piece lost or out of order shows in the text.
QByteArray trickledBody()
{
    QByteArray body;
    for (int i = 0; body.size() < 16000; ++i) body += QByteArray::number(i) + ' ';
    return body;
}

const QByteArray cyrillicReply = "ответ сервера";

// The answers of the loopback server by path.
std::map<QByteArray, httpTestServer::answer> answers()
{
    using server = httpTestServer;
    return {
        {"/text", {server::reply(200, "OK", "plain reply")}},
        {"/cyr", {server::reply(200, "OK", cyrillicReply, "Content-Type: text/plain; charset=utf-8\r\n")}},
        {"/missing", {server::reply(404, "Not Found", "no such page")}},
        {"/zero", {server::reply(200, "OK", QByteArray("ab\0cd", 5))}},
        {"/moved", {server::reply(302, "Found", "moved: see /text", "Location: /text\r\n")}},
        {"/big", {server::reply(200, "OK", QByteArray(5000, 'x'))}},
        {"/short", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part of it"}},
        {"/silent", {QByteArray(), true}},
        {"/trickle", {server::reply(200, "OK", trickledBody()), false, QByteArray(), 64}},
    };
}

// A gzip body made by the gzip program from the output of a shell command.
QByteArray gzipOf(const std::string& command)
{
    int status = -1;
    const std::string bytes = textTest::commandRun(command + " | gzip -c; true", "", &status); // input goes to true
    EXPECT_EQ(status, 0) << command;
    return QByteArray::fromStdString(bytes);
}

// A gzip body whose compressed data is damaged past its header.
QByteArray gzipCorrupt()
{
    QByteArray body = gzipOf("echo a text that will not decode; echo a text that will not decode");
    for (qsizetype i = 12; i + 8 < body.size(); ++i) body[i] = static_cast<char>(body[i] ^ 0x5A);
    return body;
}

const char* const chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
const QByteArray gzipHeader = "Content-Encoding: gzip\r\n";

// Bodies that no size or content limit may let through.
std::map<QByteArray, httpTestServer::answer> endlessAnswers()
{
    using server = httpTestServer;
    return {
        {"/chunks1k", {chunkedHead, false, server::chunk(QByteArray(1024, 'k'))}},
        {"/chunks1m", {chunkedHead, false, server::chunk(QByteArray(1024 * 1024, 'm'))}},
        {"/raw", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", false, QByteArray(64 * 1024, 'r')}},
        {"/gzipBig", {server::reply(200, "OK", gzipOf("head -c 70000000 /dev/zero"), gzipHeader)}},
        {"/gzipBad", {server::reply(200, "OK", gzipCorrupt(), gzipHeader)}},
        {"/gzipBadMissing", {server::reply(404, "Not Found", gzipCorrupt(), gzipHeader)}},
        {"/gzipGood", {server::reply(200, "OK", gzipOf("echo сжатый ответ"), gzipHeader)}},
    };
}

// Resident memory of this process now.
long long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Bytes the heap has handed out and not taken back, all threads together.
long long heapInUse()
{
#ifdef NETWORK_TEST_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

// The most the heap grew by since construction, sampled each millisecond while this
// thread runs its events (a request's wait runs them).
class heapGrowthPeak {
public:
    heapGrowthPeak()
    {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] { sample(); });
        timer.start(1);
    }
    long long grown()
    {
        sample();
        return peak - start;
    }

private:
    void sample() { peak = std::max(peak, heapInUse()); }

    const long long start = heapInUse();
    long long peak = start;
    QTimer timer;
};

// Every program starts with an empty list l; {U} stands for the server's address.
std::string programMake(const std::string& lines, const QString& base)
{
    std::string program = "l = CREATEOBJECT('VALUELIST');\n" + lines;
    const std::string address = base.toStdString();
    for (size_t at; (at = program.find("{U}")) != std::string::npos;) program.replace(at, 3, address);
    return program;
}

class Network : public testing::Test {
protected:
    static void SetUpTestSuite() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
    void TearDown() override
    {
        localNetwork::timeLimitSet(timeLimit);
        localNetwork::replySizeLimitSet(sizeLimit);
        for (QWidget* widget : QApplication::topLevelWidgets()) EXPECT_FALSE(widget->isVisible()) << "left open";
    }

    runOutcome run(const std::string& lines) { return programRun(programMake(lines, server.url("")), context.get()); }
    // What "? l.VALUEGETBYPRESENTATION(key);" prints.
    std::string textOf(const std::string& key)
    {
        return programRun("? l.VALUEGETBYPRESENTATION('" + key + "');", context.get()).output;
    }

    const int timeLimit = localNetwork::timeLimitGet();
    const long long sizeLimit = localNetwork::replySizeLimitGet();

    httpTestServer server{answers()};
    std::unique_ptr<localContextUTF8> context = contextNew();
    testDialogRecorder boxes;
};

struct requestCase {
    const char* title;
    const char* lines;          // after "l = CREATEOBJECT('VALUELIST');"
    localReturnStateType state; // how the run ends
    std::string printed;        // compared when the run succeeds
    const char* requestLine;    // the one request the server sees, or null: no connection
    std::string body;           // its raw body
    const char* contentType;    // its Content-Type, or null: none
};

// A header's value in a raw request, or "none".
std::string headerShown(const QByteArray& request, const QByteArray& name)
{
    const QByteArray value = httpTestServer::header(request, name);
    return value.isNull() ? "none" : value.toStdString();
}

const localReturnStateType ranToEnd = localReturnStateReturn;

const requestCase requestCases[] = {
    {"a trimmed lower-case get is a GET without body headers",
     "? NETWORKREQUESTEXECSYNC(' get' + CHR(10), '{U}/text', l); ? l.VALUEGETBYPRESENTATION('replyText');", ranToEnd,
     "ИСТИНА\nplain reply\n", "GET /text HTTP/1.1", "", nullptr},
    {"post joins the requestText pieces in order, a number by its text, another case ignored",
     "l.VALUEADD('Привет, ', 'requestText'); l.VALUEADD('x', 'REQUESTTEXT'); l.VALUEADD(42, 'requestText');\n"
     "l.VALUEADD('text/plain', 'contentTypeHeader'); l.VALUEADD('text/plain; note=тест', 'contentTypeHeader');\n"
     "? NETWORKREQUESTEXECSYNC('post', '{U}/cyr', l); ? l.VALUEGETBYPRESENTATION('replyText');",
     ranToEnd, "ИСТИНА\nответ сервера\n", "POST /cyr HTTP/1.1", "Привет, 42", "text/plain; note=тест"},
    {"a GET with requestText and contentTypeHeader sends neither",
     "l.VALUEADD('not sent', 'requestText'); l.VALUEADD('text/plain', 'contentTypeHeader');\n"
     "? NETWORKREQUESTEXECSYNC('GET', '{U}/text', l);",
     ranToEnd, "ИСТИНА\n", "GET /text HTTP/1.1", "", nullptr},
    {"a carriage return is not trimmed",
     "? NETWORKREQUESTEXECSYNC('GET' + CHR(13), '{U}/text', l); ? l.VALUEGETBYPRESENTATION('errorText');", ranToEnd,
     "ЛОЖЬ\nIllegal method name \"GET\r\"\n", nullptr, "", nullptr},
    {"other methods are refused upper-cased, Cyrillic too",
     "? NETWORKREQUESTEXECSYNC('pUt', '{U}/text', l); ? l.VALUEGETBYPRESENTATION('errorText');\n"
     "? NETWORKREQUESTEXECSYNC(' пост ', '{U}/text', l); ? l.VALUEGETBYPRESENTATION('errorText'); ? l.SIZE();",
     ranToEnd, "ЛОЖЬ\nIllegal method name \"PUT\"\nЛОЖЬ\nIllegal method name \"ПОСТ\"\n1\n", nullptr, "", nullptr},
    {"an error status is a reply; the Russian name",
     "? СЕТЬЗАПРОСВЫПОЛНИТЬСИНХРОННО('GET', '{U}/missing', l); ? l.VALUEGETBYPRESENTATION('replyText');", ranToEnd,
     "ИСТИНА\nno such page\n", "GET /missing HTTP/1.1", "", nullptr},
    {"the reply text ends at a zero byte",
     "? NETWORKREQUESTEXECSYNC('GET', '{U}/zero', l); ? l.VALUEGETBYPRESENTATION('replyText');", ranToEnd,
     "ИСТИНА\nab\n", "GET /zero HTTP/1.1", "", nullptr},
    {"an old errorText stays beside a new replyText",
     "x = NETWORKREQUESTEXECSYNC('PUT', '{U}/text', l); ? NETWORKREQUESTEXECSYNC('GET', '{U}/text', l);\n"
     "? l.SIZE(); ? l.VALUEGETBYPRESENTATION('errorText'); ? l.VALUEGETBYPRESENTATION('replyText');",
     ranToEnd, "ИСТИНА\n2\nIllegal method name \"PUT\"\nplain reply\n", "GET /text HTTP/1.1", "", nullptr},
    {"two arguments change no list",
     "l.VALUEADD('a', 'b'); ? NETWORKREQUESTEXECSYNC('GET', '{U}/text'); ? NETWORKREQUESTEXECSYNC('PUT', '{U}/text');\n"
     "? l.SIZE(); ? l.VALUEGETBYPRESENTATION('b');",
     ranToEnd, "ИСТИНА\nЛОЖЬ\n1\na\n", "GET /text HTTP/1.1", "", nullptr},
    {"one argument", "x = NETWORKREQUESTEXECSYNC('GET');", localReturnStateArgCount, "", nullptr, "", nullptr},
    {"four arguments", "x = NETWORKREQUESTEXECSYNC('GET', '{U}/text', l, l);", localReturnStateArgCount, "", nullptr,
     "", nullptr},
    {"a method that is no string", "x = NETWORKREQUESTEXECSYNC(1, '{U}/text', l);", localReturnStateArgType, "",
     nullptr, "", nullptr},
    {"an address that is no string", "x = NETWORKREQUESTEXECSYNC('GET', l, l);", localReturnStateArgType, "", nullptr,
     "", nullptr},
    {"a number as the list", "x = NETWORKREQUESTEXECSYNC('GET', '{U}/text', 1);", localReturnStateArgType, "", nullptr,
     "", nullptr},
    {"a table as the list", "t = CREATEOBJECT('VALUETABLE'); x = NETWORKREQUESTEXECSYNC('GET', '{U}/text', t);",
     localReturnStateArgType, "", nullptr, "", nullptr},
};

TEST_F(Network, RequestsThroughTheEngine)
{
    for (const requestCase& c : requestCases) {
        SCOPED_TRACE(c.title);
        const size_t before = server.requests().size();
        const int connectionsBefore = server.connections();
        const runOutcome outcome = run(c.lines);
        EXPECT_EQ(outcome.state, c.state) << outcome.output;
        if (c.state == ranToEnd) {
            EXPECT_EQ(outcome.output, c.printed);
        }
        const std::vector<QByteArray> requests = server.requests();
        if (c.requestLine == nullptr) {
            EXPECT_EQ(server.connections(), connectionsBefore);
            continue;
        }
        ASSERT_EQ(requests.size(), before + 1);
        const QByteArray& request = requests.back();
        EXPECT_EQ(request.left(request.indexOf("\r\n")).toStdString(), c.requestLine);
        EXPECT_EQ(httpTestServer::body(request).toStdString(), c.body);
        EXPECT_EQ(headerShown(request, "Content-Length"), c.body.empty() ? "none" : std::to_string(c.body.size()))
            << request.toStdString();
        EXPECT_EQ(headerShown(request, "Content-Type"), c.contentType ? c.contentType : "none")
            << request.toStdString();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// A port that was bound and closed again: nobody listens there.
QString closedPortUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

struct failureCase {
    const char* title;
    QString url;         // a path of the server when it starts with "/"
    const char* extra;   // lines before the request
    std::string starts;  // how "errorText" begins
    int timeLimit;       // ms
    long long sizeLimit; // bytes
};

TEST_F(Network, FailuresGiveFalseTheirTextAndOneBox)
{
    const failureCase cases[] = {
        {"refused", closedPortUrl(), "", "Connection refused", 30000, sizeLimit},
        {"a server that never answers", "/silent", "", "Timeout: no reply within 0.3 s", 300, sizeLimit},
        {"a malformed address", "http://127.0.0.1:99999/", "", "Invalid port or port number out of range", 30000,
         sizeLimit},
        {"an address without scheme", "127.0.0.1/text", "", "Protocol \"\" is unknown", 30000, sizeLimit},
        {"a local file", "file:///etc/hostname", "", "Protocol \"file\" is unknown", 30000, sizeLimit},
        {"a reply cut short", "/short", "", "Connection closed", 30000, sizeLimit},
        {"a reply beyond the size limit", "/big", "", "Reply too large: more than 1000 bytes", 30000, 1000},
        {"a line break in the Content-Type", "/text",
         "l.VALUEADD('text/plain' + CHR(13) + CHR(10) + 'X-Injected: 1', 'contentTypeHeader');",
         "Illegal Content-Type header value", 30000, sizeLimit},
    };
    for (const failureCase& c : cases) {
        SCOPED_TRACE(c.title);
        localNetwork::timeLimitSet(c.timeLimit);
        localNetwork::replySizeLimitSet(c.sizeLimit);
        const QString url = c.url.startsWith('/') ? server.url(c.url) : c.url;
        const int connectionsBefore = server.connections();
        testDialogRecorder recorder;
        QElapsedTimer clock;
        clock.start();
        const runOutcome outcome =
            run(std::string(c.extra) + "? NETWORKREQUESTEXECSYNC('POST', '" + url.toStdString() + "', l);");
        EXPECT_LT(clock.elapsed(), 20000); // the failure itself, not the 30 s limit run out
        EXPECT_EQ(outcome.output, "ЛОЖЬ\n");
        const std::string error = textOf("errorText");
        ASSERT_GT(error.size(), 1u);
        EXPECT_EQ(error.substr(0, c.starts.size()), c.starts) << error;
        EXPECT_EQ(error.find(url.toStdString()), std::string::npos) << "the address is not echoed";
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindCritical);
        EXPECT_EQ(u8(recorder.shown[0].title), "serviceRequestNotFinish()");
        EXPECT_EQ(u8(recorder.shown[0].text) + "\n", error);
        if (std::string(c.extra).find("X-Injected") != std::string::npos) {
            EXPECT_EQ(server.connections(), connectionsBefore);
        }
    }
}

const std::string tooLarge = "Reply too large: more than 67108864 bytes";

// How much a bounded request may grow the process: under the address sanitizer its
// quarantine keeps up to 256 MB of freed blocks and its shadow adds an eighth.
const long long growthBound = (addressSanitized ? 700LL : 150LL) * 1024 * 1024;

// The child's part of the test below: 0 when the request failed as too large and the
// process grew by less than the bound.
int boundedChild(const httpTestServer& server, const char* method, const char* path)
{
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (residentBytes() < 1500LL * 1024 * 1024) return;
        std::cerr << "past 1.5 GB";
        std::_Exit(3);
    });
    watchdog.start(10);
    std::unique_ptr<localContextUTF8> context = contextNew();
    testDialogRecorder boxes;
    const long long before = residentBytes();
    const runOutcome outcome =
        programRun("l = CREATEOBJECT('VALUELIST'); ? NETWORKREQUESTEXECSYNC('" + std::string(method) + "', '" +
                       server.url(path).toStdString() + "', l); ? l.VALUEGETBYPRESENTATION('errorText');",
                   context.get());
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const long long grown = usage.ru_maxrss * 1024LL - before;
    std::cerr << outcome.output << "grown by " << grown / (1024 * 1024) << " MB";
    return outcome.output == "ЛОЖЬ\n" + tooLarge + "\n" && grown < growthBound ? 0 : 1;
}

// Endless bodies and one that decodes past the limit: false with the size text, and the
// process grows by less than 150 MB on the way (its peak read by getrusage in a child
// process; a watchdog ends the child before a runaway reply can take the machine's memory).
// A POST too: Qt starts it later than a GET, and the network thread once read its body
// with no bound at all.
TEST(NetworkLimits, EndlessAndExpandingRepliesStayBounded)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    httpTestServer server{endlessAnswers()};
    const std::pair<const char*, const char*> requests[] = {
        {"GET", "/chunks1k"},  {"GET", "/chunks1m"},  {"GET", "/raw"},  {"GET", "/gzipBig"},
        {"POST", "/chunks1k"}, {"POST", "/chunks1m"}, {"POST", "/raw"},
    };
    for (const auto& [method, path] : requests) {
        SCOPED_TRACE(std::string(method) + " " + path);
        const std::string style = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(std::_Exit(boundedChild(server, method, path)), testing::ExitedWithCode(0), "");
        GTEST_FLAG_SET(death_test_style, style);
    }
}

// A body that cannot be decoded is no reply, an error status or not; a good one is.
TEST(NetworkLimits, CompressedBodies)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    httpTestServer server{endlessAnswers()};
    std::unique_ptr<localContextUTF8> context = contextNew();
    const auto request = [&](const char* path) {
        testDialogRecorder boxes;
        const runOutcome outcome = programRun(
            "l = CREATEOBJECT('VALUELIST'); ? NETWORKREQUESTEXECSYNC('GET', '" + server.url(path).toStdString() +
                "', l); ? l.VALUEGETBYPRESENTATION('errorText'); ? l.VALUEGETBYPRESENTATION('replyText');",
            context.get());
        EXPECT_EQ(boxes.shown.size(), outcome.output.rfind("ЛОЖЬ", 0) == 0 ? 1u : 0u) << path;
        return outcome.output;
    };
    EXPECT_EQ(request("/gzipGood"), "ИСТИНА\n\nсжатый ответ\n\n");
    for (const char* path : {"/gzipBad", "/gzipBadMissing"}) {
        const std::string printed = request(path);
        EXPECT_EQ(printed.rfind("ЛОЖЬ\n", 0), 0u) << path << ": " << printed;
        EXPECT_GT(printed.size(), std::string("ЛОЖЬ\n\n\n").size()) << path << ": the error has a text";
    }
}

// A body that comes in many tiny pieces is taken whole at the size limit (and at the
// largest) and refused one byte below it, and while it comes the heap holds little more
// than the body: a piece read keeps no more room than its bytes fill.
TEST_F(Network, TrickledBodyHoldsLittleMoreThanItsBytes)
{
    const std::string body = trickledBody().toStdString();
    const long long limit = static_cast<long long>(body.size());
    const struct {
        long long limit;
        std::string printed; // the result, "replyText" and "errorText"
    } cases[] = {
        {limit, "ИСТИНА\n" + body + "\n\n"},
        {std::numeric_limits<long long>::max(), "ИСТИНА\n" + body + "\n\n"},
        {limit - 1, "ЛОЖЬ\n\nReply too large: more than " + std::to_string(limit - 1) + " bytes\n"},
    };
    ASSERT_EQ(run("? NETWORKREQUESTEXECSYNC('GET', '{U}/text', l);").output, "ИСТИНА\n"); // Qt's first-use costs
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        localNetwork::replySizeLimitSet(c.limit);
        testDialogRecorder recorder;
        heapGrowthPeak heap;
        const runOutcome outcome =
            run("? NETWORKREQUESTEXECSYNC('GET', '{U}/trickle', l);\n"
                "? l.VALUEGETBYPRESENTATION('replyText'); ? l.VALUEGETBYPRESENTATION('errorText');");
        EXPECT_LT(heap.grown(), 8LL * 1024 * 1024) << "the body, a piece's room and Qt's buffers";
        EXPECT_EQ(outcome.output, c.printed);
    }
}

TEST_F(Network, RedirectIsTheReply)
{
    const runOutcome outcome =
        run("? NETWORKREQUESTEXECSYNC('GET', '{U}/moved', l); ? l.VALUEGETBYPRESENTATION('replyText');");
    EXPECT_EQ(outcome.output, "ИСТИНА\nmoved: see /text\n");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].startsWith("GET /moved "));
}

TEST_F(Network, TestRoutineTracesAndShowsTheReply)
{
    boxes.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
    coutCapture capture;
    EXPECT_TRUE(HttpRequestExecSycTestFunction(server.url("/cyr").toStdU16String()));
    const std::string printed = masked(capture.str());
    const std::string suffix = " HttpRequestExecSycTestFunction file: ../lib/localNetwork line: N\n";
    EXPECT_EQ(printed.substr(0, 1 + suffix.size()), "0" + suffix) << printed;
    const std::string tail = std::to_string(cyrillicReply.size()) + suffix + "13" + suffix;
    ASSERT_GE(printed.size(), tail.size());
    EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail) << printed;
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindAbout);
    EXPECT_EQ(u8(boxes.shown[0].title), "serviceRequestFinish()");
    EXPECT_EQ(u8(boxes.shown[0].text), "ответ сервераUnknown error");

    EXPECT_FALSE(HttpRequestExecSycTestFunction(closedPortUrl().toStdU16String()));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(u8(boxes.shown[1].title), "serviceRequestNotFinish()");
}

// Debian's python3 serving a temporary folder; ended by its process id.
class pythonServer {
public:
    explicit pythonServer(const std::string& folder)
    {
        process.setWorkingDirectory(QString::fromStdString(folder));
        process.start("/usr/bin/python3", {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1"});
        QByteArray first;
        while (!first.contains('\n') && process.waitForReadyRead(10000)) first += process.readAllStandardOutput();
        const QRegularExpressionMatch match = QRegularExpression(" port ([0-9]+) ").match(QString::fromUtf8(first));
        if (match.hasMatch()) port = match.captured(1).toInt();
    }
    ~pythonServer()
    {
        if (process.processId() > 0) ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        process.waitForFinished(5000);
    }
    int port = 0;

private:
    QProcess process;
};

TEST_F(Network, ServerWeDidNotWrite)
{
    textTest::tempFolder folder;
    const std::string page = "Съешь же ещё этих мягких французских булок\nda, i chaju";
    textTest::fileBytesPut(folder / "page.txt", page);
    pythonServer python(folder.path);
    ASSERT_GT(python.port, 0) << "python3 http.server did not start";
    const runOutcome outcome = run("? NETWORKREQUESTEXECSYNC('GET', 'http://127.0.0.1:" + std::to_string(python.port) +
                                   "/page.txt', l); ? l.VALUEGETBYPRESENTATION('replyText');");
    EXPECT_EQ(outcome.output, "ИСТИНА\n" + page + "\n");
}

} // namespace
