// Tests of the dumps: the value line, the pool listing with its counters (also of
// an untouched pool, in a fresh process), the log form and the class listing.
#include "base/localStd.h"
#include "engine/localContextUTF8.h"
#include "support/test_valueHelpers.h"
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace valueTest;

namespace {

// Streams the address as a plain pointer, so that it can be compared with the addresses printed in
// the dumps.
std::string pointerText(const void* p)
{
    std::ostringstream s;
    s << p;
    return s.str();
}

} // namespace

TEST(dumps, ValueLineNamesEveryPart)
{
    // The lengths show that the dots and the cut have separate limits: 40 characters appear whole
    // but followed by dots, 100 are cut to 50, and 30 appear without dots.
    localValueDescription s = str(std::u16string(40, u'ж'));
    std::string line = u8s(s.coutStdWString());
    std::string forty = u8s(std::u16string(40, u'ж'));
    EXPECT_EQ(line, " address: [" + pointerText(&s) + "]  Type: [СТРОКА]  num: [0]  pointer: [" +
                        pointerText(s.object) + "]  wStr: [" + forty + "...]  Val: [" + forty + "...] ");
    // The change from a to b falls right at the cut, so one character more or less would break the
    // match.
    localValueDescription longer = str(std::u16string(50, u'a') + std::u16string(50, u'b'));
    EXPECT_NE(u8s(longer.coutStdWString()).find(" wStr: [" + std::string(50, 'a') + "...] "), std::string::npos);
    localValueDescription shortText = str(std::u16string(30, u'c'));
    EXPECT_NE(u8s(shortText.coutStdWString()).find(" wStr: [" + std::string(30, 'c') + "] "), std::string::npos);

    localValueDescription list = listNew();
    line = u8s(list.coutStdWString());
    EXPECT_NE(line.find(" Type: [СПИСОКЗНАЧЕНИЙ]  className: [VALUELIST]  num: [0]  pointer: [" +
                        pointerText(list.object) + "] "),
              std::string::npos);
    // Has the object type but was given no class; the dump must print a placeholder instead of a
    // class name.
    localValueDescription classless;
    classless.type = localValueDescription::typeObject;
    EXPECT_NE(u8s(classless.coutStdWString()).find(" Type: [ОБЪЕКТ]  className: [<unknown class>] "),
              std::string::npos);
    EXPECT_NE(u8s(boo(true).coutStdWString()).find(" Type: [БУЛЕВО]  num: [1] "), std::string::npos);

    // The comparison is exact, so COUT() may add nothing to the value line, not even a line end.
    testing::internal::CaptureStdout();
    list.COUT();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
}

TEST(dumps, PoolListingShowsTakenSlotsAndCounters)
{
    // A slot is handed out with one link, which the listing shows as [1] and the linkCounterDec()
    // below gives back.
    localValueDescription* plain = localMemoryManager::getUnusedValueValueDescription();
    plain->setValString(u"marker-text");
    localValueDescription* object = localMemoryManager::getUnusedValueValueDescription();
    localValueDescription list = listNew();
    // The slot now refers to the same list object as the local value, which raises the object's
    // links to 2.
    object->setVal(&list);
    std::ostringstream out;
    localMemoryManager::disp(&out);
    std::string text = out.str();
    // Searching backwards from position 0 can match only at the start, so this checks how the text
    // begins.
    EXPECT_EQ(text.rfind(" [num]  [addr]  [links] [obj-links]\n", 0), 0u);
    std::string plainLine = " [" + std::to_string(localMemoryManager::slotIndexGet(plain)) + "]  [" +
                            pointerText(plain) + "]  [1] " + u8s(plain->coutStdWString()) + "\n";
    EXPECT_NE(text.find(plainLine), std::string::npos);
    // Only the beginning of the line is compared, up to the object's link count; the value text
    // that follows was covered by the plain line.
    std::string objectLine = " [" + std::to_string(localMemoryManager::slotIndexGet(object)) + "]  [" +
                             pointerText(object) + "]  [1]  [2] "; // the list is held by list and the slot
    EXPECT_NE(text.find(objectLine), std::string::npos);
    // The expected end is built from the live counters, since their values depend on what else
    // exists in the process. Nothing may be created or released between disp() and this point, or
    // the numbers would differ.
    std::ostringstream tail;
    tail << "all reserved 102400\nused " << localMemoryManager::slotsUsedCount() << "\n"
         << "localContextUTF8::counterStaticTotal " << localContextUTF8::counterStaticTotal << "\n"
         << "localClassDeclaration::counterStaticTotal " << localClassDeclaration::counterStaticTotal << "\n"
         << "localValueDescription::counterStaticTotal " << localValueDescription::counterStaticTotal << "\n"
         << "localValueList::counterStaticTotal " << localValueList::counterStaticTotal << "\n"
         << "localValueTable::counterStaticTotal " << localValueTable::counterStaticTotal << "\n";
    EXPECT_EQ(text.substr(text.size() - tail.str().size()), tail.str());
    // Free slots are not listed.
    plain->linkCounterDec();
    // Empties the stream, so that the marker cannot be found in the first listing.
    out.str("");
    localMemoryManager::disp(&out);
    EXPECT_EQ(out.str().find("marker-text"), std::string::npos);
    object->linkCounterDec();
}

TEST(dumps, UntouchedPoolListsNothing)
{
    // A fresh process: the pool has made no slot yet.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The "threadsafe" style starts the test program anew for the child. A merely forked child
    // would inherit the pool as earlier tests left it, and the zero counts would fail.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The listing goes to standard error because the pattern is matched there. Exit code 5 would
    // mean that slots had been reserved merely by listing the pool. The class counters are matched
    // as any digits, since static objects may already be counted.
    EXPECT_EXIT(
        {
            std::ostringstream out;
            localMemoryManager::disp(&out);
            std::cerr << out.str();
            std::exit(localMemoryManager::slotsReservedCount() == 0 ? 0 : 5);
        },
        ::testing::ExitedWithCode(0),
        "^ \\[num\\]  \\[addr\\]  \\[links\\] \\[obj-links\\]\nall reserved 0\nused 0\n"
        "localContextUTF8::counterStaticTotal [0-9]+\n");
    // The flag is global, so the tests that follow get their former style back.
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(dumps, PoolListingToTheLog)
{
    std::string saved = localStd::logFileNameFull;
    // The process id keeps test programs running at the same time from sharing one file.
    std::string log = ::testing::TempDir() + "dumps_log_" + std::to_string(getpid()) + ".log";
    std::remove(log.c_str());
    localStd::logFileNameFull = log;
    {
        // The line written beforehand proves that dispToLog() appends instead of overwriting. The
        // inner scope closes the file, so the line is on disk before the listing is added.
        std::ofstream f(log);
        f << "earlier line\n";
    }
    localMemoryManager::dispToLog();
    std::ifstream f(log);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str().rfind("earlier line\n [num]  [addr]  [links] [obj-links]\n", 0), 0u);
    // The last counter is there too, so the listing was written through to its end.
    EXPECT_NE(s.str().find("localValueTable::counterStaticTotal "), std::string::npos);
    std::remove(log.c_str());

    // The folder does not exist, so the file cannot be opened, and the error must appear on
    // standard output instead.
    localStd::logFileNameFull = "/nonexistent-folder-for-dumps/current.log";
    testing::internal::CaptureStdout();
    localMemoryManager::dispToLog();
    std::string out = testing::internal::GetCapturedStdout();
    // The expected text stops before the source line number, so moving code in that source does
    // not break the test.
    EXPECT_EQ(out.rfind("Logfile [/nonexistent-folder-for-dumps/current.log] open ERROR! func: dispToLog file: "
                        "lib\\localinterpretatorutf8 line: ",
                        0),
              0u);
    // The log name is shared by the whole process and must not keep pointing at the missing
    // folder.
    localStd::logFileNameFull = saved;
}

TEST(dumps, ClassListing)
{
    EXPECT_EQ(u8s(localValueList::getClassDeclaration()->coutStdWString()),
              "СПИСОКЗНАЧЕНИЙ (VALUELIST)  - класс СписокЗначений ");
    testing::internal::CaptureStdout();
    localValueList::getClassDeclaration()->membersCout(u"ignored");
    std::string out = testing::internal::GetCapturedStdout();
    // The constructor has an empty name, so the listing shows a placeholder for it.
    EXPECT_EQ(out.rfind(". члены класса СПИСОКЗНАЧЕНИЙ (VALUELIST)  - класс СписокЗначений \n"
                        "... 0 <конструктор>\n... 1 CLEAR() : метод \n",
                        0),
              0u);
    // The numbers are positions in the member list, so adding or moving a member changes these
    // expectations. Counting starts at 0: a last number of 29 means 30 members.
    EXPECT_NE(out.find("\n... 16 ~() : метод \n... 17 ЗНАЧЕНИЕВСТАВИТЬ() : метод \n"), std::string::npos);
    const std::string last = "\n... 29 РЯДВЫБРАТЬ() : метод \n";
    EXPECT_EQ(out.substr(out.size() - last.size()), last);

    // A member without an execute function is listed as an attribute; without read and write
    // functions it gets no marks either.
    localClassMember attribute(u"ATTR", nullptr, nullptr, nullptr);
    EXPECT_EQ(u8s(attribute.coutStdWString()), "ATTR : аттрибут ");
    localClassDeclaration d;
    // The functions are not called here; their presence alone brings the two marks.
    d.memberAdd(
        u"RW", nullptr,
        [](localReturnStateType&, localContextUTF8*, void const*&, const std::u16string&, localValueDescription&) {
            return true;
        },
        [](localReturnStateType&, localContextUTF8*, void const*&, const std::u16string&, localValueDescription*&) {
            return true;
        });
    EXPECT_EQ(u8s(d.members[0]->coutStdWString()), "RW : аттрибут  [readable]  [writeable] ");
    // Freed by hand, as the vector does not delete what its pointers refer to.
    delete d.members[0];
    localClassDeclaration empty;
    testing::internal::CaptureStdout();
    // Without members not even the heading is printed.
    empty.membersCout(u"");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
