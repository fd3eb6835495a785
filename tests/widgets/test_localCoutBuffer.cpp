// Tests of the output stream buffer: which lines the bytes give, events after a line on
// the GUI thread, and whole lines only when two threads print at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <regex>
#include <thread>

#include "widgets/localCoutBuffer.h"

namespace {

// Collects what the buffer emits, whatever thread emits it.
struct lineCollector {
    std::mutex lock;
    std::vector<std::string> lines;
    void attach(localCoutBuffer& buffer)
    {
        QObject::connect(
            &buffer, &localCoutBuffer::COUT, &buffer,
            [this](const QString& line) {
                std::lock_guard<std::mutex> hold(lock);
                lines.push_back(line.toStdString());
            },
            Qt::DirectConnection);
    }
};

struct bufferCase {
    const char* name;
    std::string bytes;
    bool oneByOne; // put byte by byte instead of one write
    std::vector<std::string> lines;
};

} // namespace

TEST(localCoutBuffer, bytesGiveLines)
{
    const std::vector<bufferCase> cases = {
        {"open line", "abc", false, {}},
        {"line", "abc\n", false, {"abc"}},
        {"bare line feed", "\n", false, {""}},
        {"two lines", "a\nb\n", false, {"a", "b"}},
        {"two lines and an open one", "a\nb\nc", false, {"a", "b"}},
        {"Cyrillic byte by byte", "Привет, мир\n", true, {"Привет, мир"}},
        {"carriage return kept", "x\r\n", false, {"x\r"}},
        {"line read up to its zero byte", std::string("a\0b\n", 4), false, {"a"}},
    };
    for (const bufferCase& c : cases) {
        lineCollector collected;
        auto buffer = std::make_unique<localCoutBuffer>();
        collected.attach(*buffer);
        std::ostream out(buffer.get());
        if (c.oneByOne)
            for (char b : c.bytes) out.put(b);
        else
            out.write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        out.flush();    // flushing sends nothing on
        buffer.reset(); // an open line dies with the buffer
        EXPECT_EQ(collected.lines, c.lines) << c.name;
    }
}

TEST(localCoutBuffer, lineEndingLaterCompletesTheOpenLine)
{
    lineCollector collected;
    localCoutBuffer buffer;
    collected.attach(buffer);
    std::ostream out(&buffer);
    out << "abc" << std::flush;
    EXPECT_TRUE(collected.lines.empty());
    out << '\n';
    EXPECT_EQ(collected.lines, std::vector<std::string>{"abc"});
}

// After each line on the GUI thread the buffer lets pending events run.
TEST(localCoutBuffer, eventsRunAfterEachLine)
{
    localCoutBuffer buffer;
    std::ostream out(&buffer);
    bool ran = false;
    QMetaObject::invokeMethod(
        &buffer, [&ran] { ran = true; }, Qt::QueuedConnection);
    out << "no line yet";
    EXPECT_FALSE(ran);
    out << '\n';
    EXPECT_TRUE(ran);
}

// Two threads printing through one buffer: every emitted line is one thread's whole line,
// and each thread's lines arrive in its own order.
TEST(localCoutBuffer, twoThreadsGiveWholeLines)
{
    lineCollector collected;
    localCoutBuffer buffer;
    collected.attach(buffer);
    const int count = 300;
    std::atomic<bool> go{false};
    auto writer = [&](char tag) {
        std::ostream out(&buffer);
        while (!go) std::this_thread::yield();
        for (int i = 0; i < count; ++i) out << tag << "-line-" << i << "-" << std::string(20, tag) << '\n';
    };
    std::thread a(writer, 'A'), b(writer, 'B');
    go = true;
    a.join();
    b.join();
    ASSERT_EQ(collected.lines.size(), static_cast<size_t>(2 * count));
    const std::regex whole("([AB])-line-([0-9]+)-(A{20}|B{20})");
    int next[2] = {0, 0};
    for (const std::string& line : collected.lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, whole)) << line;
        const int writerIndex = m[1] == "A" ? 0 : 1;
        EXPECT_EQ(m[3].str()[0], m[1].str()[0]) << line;
        EXPECT_EQ(std::stoi(m[2]), next[writerIndex]++) << line;
    }
}
