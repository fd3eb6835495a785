// Tests of form files that attack the reader and the running form: pipes, devices and
// folders named as the form, files past the size limit, deep nesting and too many elements.
// Each case runs in a child process that an alarm ends, so a hang fails instead of stalling.
#include <gtest/gtest.h>

#include <QFile>
#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "base/localString.h"
#include "forms/localForm.h"
#include "forms/localFormMetadata.h"
#include "support/formTestSupport.h"
#include "support/shellTestSupport.h"

namespace {

long long peakResidentBytes()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024LL;
}

// Runs the body in a child that an alarm ends after 30 s and a watchdog past 1.5 GB; passes
// when the child exits with 0 (the body printed why it did not).
template <class Body> void inBoundedChild(Body body)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(30);
            std::thread([] {
                while (peakResidentBytes() < 1536LL * 1024 * 1024)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::cerr << "past 1.5 GB";
                std::_Exit(3);
            }).detach();
            std::_Exit(body() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// The model of the file, checked for the refusal that starts with failureStart and for
// the empty model; true when both hold.
bool refused(const std::u16string& path, const std::string& failureStart)
{
    shellTest::coutCapture quiet;
    localFormMetadata form(path);
    const std::string failure = u8(form.failure);
    const bool ok = failure.rfind(failureStart, 0) == 0 && form.width == 100 && form.height == 100 &&
                    form.widgets.empty() && form.moduleText.empty();
    if (!ok) std::cerr << "failure: [" << failure << "]";
    return ok;
}

std::string labels(int count)
{
    std::string text = "<FormMd><Form w=\"400\" h=\"300\"><Widgets>";
    for (int i = 0; i < count; ++i)
        text += "<Widget WidgetType=\"Label\" Caption=\"c\" x=\"" + std::to_string(i % 300) +
                "\" y=\"5\" w=\"50\" h=\"20\"/>";
    return text + "</Widgets></Form></FormMd>";
}

} // namespace

// A pipe blocked the open, /dev/zero was read until memory ran out: neither is read now.
TEST(localFormMetadataHostile, pipesDevicesAndFoldersAreRefusedUnread)
{
    formTest::formFolder folder;
    const std::u16string fifo = folder.path("fifo.xml");
    ASSERT_EQ(mkfifo(QFile::encodeName(QString::fromStdU16String(fifo)).constData(), 0600), 0);
    for (const std::u16string& path : {fifo, std::u16string(u"/dev/zero"), folder.path("")}) {
        SCOPED_TRACE(u8(path));
        inBoundedChild([&path] { return refused(path, "cannot open: not a regular file"); });
    }
}

// A file past the limit is refused before it is read: the process does not grow by it.
TEST(localFormMetadataHostile, aFileLargerThanTheLimitIsRefusedUnread)
{
    formTest::formFolder folder;
    const std::u16string path = folder.write("big.xml", "<FormMd><Module>");
    QFile file(QString::fromStdU16String(path));
    ASSERT_TRUE(file.resize(localFormMetadata::fileSizeLimit + 1)); // sparse
    inBoundedChild([&path] {
        const long long before = peakResidentBytes();
        const bool ok = refused(path, "the file is larger than 67108864 bytes");
        const long long grown = peakResidentBytes() - before;
        if (grown > 32LL * 1024 * 1024) std::cerr << "grown by " << grown;
        return ok && grown <= 32LL * 1024 * 1024;
    });
    const std::u16string fits = folder.write("fits.xml", "<FormMd><Module>m</Module></FormMd>");
    ASSERT_TRUE(QFile::resize(QString::fromStdU16String(fits), localFormMetadata::fileSizeLimit)); // NULs: no XML
    EXPECT_TRUE(refused(fits, "XML error at line "));
}

// 200,000 nested elements crashed the DOM parser after minutes; the limit is the first level
// past 256 in any part of the document, and 256 levels still read.
TEST(localFormMetadataHostile, nestingDeeperThanTheLimitIsRefused)
{
    formTest::formFolder folder;
    const auto nested = [](const std::string& outer, int depth) {
        std::string open;
        std::string close;
        for (int i = 0; i < depth; ++i) {
            open += "<a>";
            close += "</a>";
        }
        return "<FormMd><" + outer + ">" + open + close + "</" + outer + "></FormMd>";
    };
    const std::u16string deep = folder.write("deep.xml", nested("Module", 200000));
    inBoundedChild([&deep] { return refused(deep, "elements nested deeper than 256 levels"); });
    EXPECT_TRUE(refused(folder.write("past.xml", nested("Form", 255)), "elements nested deeper than 256 levels"));
    shellTest::coutCapture quiet;
    const localFormMetadata atLimit(folder.write("at.xml", nested("Form", 254)));
    EXPECT_EQ(u8(atLimit.failure), "");
}

// 100,000 labels took minutes and gigabytes to build; a file of more than 10,000 XML
// elements opens no element, and one at the limit still reads whole.
TEST(localFormMetadataHostile, moreElementsThanTheLimitAreRefused)
{
    formTest::formFolder folder;
    const std::u16string many = folder.write("many.xml", labels(100000));
    inBoundedChild([&many] {
        const long long before = peakResidentBytes();
        shellTest::coutCapture quiet;
        localForm form(many, nullptr);
        const long long grown = peakResidentBytes() - before;
        const bool ok = form.findChildren<QWidget*>().isEmpty() && grown < 200LL * 1024 * 1024;
        if (!ok) std::cerr << "grown by " << grown;
        return ok && refused(many, "more than 10000 elements");
    });
    const int frame = 3; // FormMd, Form, Widgets
    EXPECT_TRUE(refused(folder.write("past.xml", labels(localFormMetadata::elementLimit - frame + 1)),
                        "more than 10000 elements"));
    shellTest::coutCapture quiet;
    const localFormMetadata atLimit(folder.write("at.xml", labels(localFormMetadata::elementLimit - frame)));
    EXPECT_EQ(u8(atLimit.failure), "");
    EXPECT_EQ(atLimit.widgets.size(), static_cast<std::size_t>(localFormMetadata::elementLimit - frame));
}
