// Tests of selkor's self-test functions: each runs and prints what it exercises, with
// its data files found in the repository's prgTest folder or reported missing; selkor
// carries them and never calls them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <unistd.h>

#include "engine/builtins/localClassForTest.h"
#include "engine/localContextUTF8.h"
#include "selfTests.h"
#include "support/test_stringSupport.h"

namespace {

// The working folder for one test, restored afterwards.
struct workingFolder {
    // Holds "/" when the current folder cannot be read, so the destructor still has somewhere to
    // go.
    std::string old;
    explicit workingFolder(const std::string& path)
    {
        char buffer[4096];
        old = getcwd(buffer, sizeof buffer) ? buffer : "/";
        // A non-fatal check, because googletest's fatal ones return from the function and cannot
        // be used in a constructor. After a failure the test goes on in the old folder.
        EXPECT_EQ(chdir(path.c_str()), 0) << path;
    }
    ~workingFolder() { EXPECT_EQ(chdir(old.c_str()), 0); }
};

// Runs f with standard output redirected and returns the text. Captures do not nest, so f must not
// start another one. A check that fails inside f also prints into the captured text, which is one
// more reason to show that text when a later check fails.
template <typename F>
std::string printedBy(F f)
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Joined with "/prgTest/..." below and compared with the paths the functions print, so it has to
// be written without a slash at the end.
const std::string repository = LOCAL_SOURCE_DIR;

} // namespace

TEST(selfTests, interpretersRunTheProgramFile)
{
    // The context is process-wide and stays after the test. Creating it only when absent lets each
    // test run alone or in any order.
    if (!localContextUTF8::globalContext) new localContextUTF8();
    workingFolder here(repository);
    std::string out = printedBy([] { EXPECT_EQ(testInterpretator1(), 1); });
    EXPECT_TRUE(has(out, "exec file [" + repository +
                             "/prgTest/programm.prg] func: testInterpretator1 file: "
                             "../selkor/main line: "))
        << out;
    EXPECT_TRUE(has(out, "testInterpretator1 wexpression (с новой строки) ************************************ \n"));
    EXPECT_TRUE(has(out, "testInterpretator1 КОНЕЦ wexpression ************************************ \n"));
    // The variable dump proves that the program was executed, not merely read: the variable holds
    // the computed text "итог: 20!".
    EXPECT_TRUE(std::regex_search(out, std::regex("var \\[ПЕРЕМЕННАЯ4\\] : .*Val: \\[итог: 20!\\]"))) << out;

    out = printedBy([] { EXPECT_EQ(testInterpretator1VerBefor200331(), 1); });
    EXPECT_TRUE(has(out, "exec file [")) << out;
    EXPECT_TRUE(has(out, "testInterpretator1VerBefor200331 КОНЕЦ wexpression")) << out;
    EXPECT_TRUE(has(out, "] var [ПЕРЕМЕННАЯ4] : ")) << out;
}

TEST(selfTests, missingFilesAreReportedAndTheRunGoesOn)
{
    if (!localContextUTF8::globalContext) new localContextUTF8();
    // Declared before the workingFolder, since locals are destroyed in reverse order: the process
    // leaves this folder before the folder object itself goes.
    textTest::tempFolder empty;
    workingFolder here(empty.path);
    // The return value is 1 here as well, as in the run that finds its file, so only the printed
    // text tells the two apart.
    std::string out = printedBy([] { EXPECT_EQ(testInterpretator1(), 1); });
    EXPECT_TRUE(has(out, "file read ERROR!  filename =[programm.prg] func: testInterpretator1")) << out;
    EXPECT_TRUE(has(out, "variable [переменная4] not found!!! ")) << out;
    out = printedBy([] { EXPECT_EQ(testInterpretator1VerBefor200331(), 1); });
    EXPECT_TRUE(has(out, "file read ERROR!  filename =[programm.prg]")) << out;
    out = printedBy([] { EXPECT_EQ(testFile(), 0); });
    EXPECT_EQ(out, "Ошибка открытия файла cppInDOS.txt\n");
    out = printedBy([] { EXPECT_EQ(testFileWithStream(), 0); });
    EXPECT_EQ(out, "End of program\n");
    out = printedBy([] { EXPECT_EQ(testFileWithInt(nullptr), 0); });
    // Each group is four bytes: a zero byte, a blank, the digit 0 and a line end. The explicit
    // length is needed because a std::string made from a plain literal would stop at the zero
    // byte.
    EXPECT_EQ(out, std::string("\0 0\n", 4) + std::string("\0 0\n", 4) + std::string("\0 0\n", 4) +
                       std::string("\0 0\n", 4) + std::string("\0 0\n", 4) + std::string("\0 0\n", 4));
}

TEST(selfTests, filesAreReadByteByByteAndLineByLine)
{
    workingFolder here(repository);
    std::string out = printedBy([] { EXPECT_EQ(testFile(), 0); });
    // The carriage return belongs to the expected line: the file has DOS line ends, and reading up
    // to the line feed leaves it in place.
    const std::string line = "x = 1 + 2; // \x8f\xe0\xa8\xa2\xa5\xe2\r";
    EXPECT_TRUE(has(out, "line readed: " + line + "\n")) << out;
    EXPECT_TRUE(has(out, "End of reading file " + repository + "/prgTest/cppInDOS.txt\n"));
    EXPECT_TRUE(has(out, "[120] x\n[32]  \n[61] =\n"));
    // Bytes are shown as unsigned numbers: 0x8f is 143, where a signed char would give -113.
    EXPECT_TRUE(has(out, "[143] \x8f\n"));
    EXPECT_TRUE(has(out, "\n\n**** end of expression:  " + line + "\n"));

    out = printedBy([] { EXPECT_EQ(testFileWithStream(), 0); });
    // The two lines are expected twice, since the function reads the file through in two passes.
    EXPECT_EQ(out, "Первая строка в UTF-8\nsecond line\nПервая строка в UTF-8\nsecond line\nEnd of program\n");

    std::string name = repository + "/prgTest/cppInUTF8.txt";
    out = printedBy([&] {
        EXPECT_EQ(testFileWithInt(&name[0]), 0);
        std::cout << 255 << std::endl;
    });
    // These are the first six bytes of the file, three Cyrillic letters of two bytes each. The 255
    // would come out as "ff" if the function left the stream in hexadecimal.
    EXPECT_EQ(out, "\xD0 d0\n\x9f 9f\n\xD0 d0\n\xB5 b5\n\xD1 d1\n\x80 80\n255\n"); // decimal again afterwards
}

TEST(selfTests, expressionsAndTheTestClass)
{
    if (!localContextUTF8::globalContext) new localContextUTF8();
    std::string out = printedBy([] { EXPECT_EQ(testExpressionEvaluate(), 0); });
    EXPECT_TRUE(has(out, "testExpressionEvaluate val1= sdfgsdfgds\n")) << out;
    // rfind with position 0 can match only at the very start, so this is a "begins with" test.
    EXPECT_EQ(out.rfind("func: testExpressionEvaluate file: ../selkor/main line: ", 0), 0u) << out;

    out = printedBy([] { EXPECT_TRUE(testBoolExpressionEvaluate()); });
    EXPECT_TRUE(has(out, "Val: [ИСТИНА]")) << out;

    out = printedBy([] { EXPECT_EQ(testInterpretator201116(), 0); });
    EXPECT_TRUE(has(out, "размер списка = 3\n")) << out;

    out = printedBy([] { EXPECT_EQ(testInterpretatorOOP1(), 1); });
    EXPECT_TRUE(has(out, "объект тестового класса [ТЕСТ] c числом 12121212 func: testInterpretatorOOP1")) << out;
    EXPECT_TRUE(has(out, "SELF = объект тестового класса [ТЕСТ] c числом 12121212")) << out;
    EXPECT_TRUE(has(out, "attribint = 99 func: ")) << out;
    EXPECT_TRUE(has(out, "getIntPlusOne = 100 func: ")) << out;
    EXPECT_TRUE(has(out, "getIntPlus = 1098 func: ")) << out;
}

// These change process-wide state (the class registry, the locale): they run in a child.
TEST(selfTestsDeathTest, registryAndLocaleChangesStayInAChild)
{
    // Only the exit code and standard error come back from the child, so its findings are gathered
    // in ok and turned into exit code 0 or 1. The order matters: testInterpretatorOOP2 must first
    // meet an unregistered class and report it, then run again after classReg. The empty pattern
    // accepts whatever the child writes to standard error.
    EXPECT_EXIT(
        {
            if (!localContextUTF8::globalContext) new localContextUTF8();
            std::string out = printedBy([] { testInterpretator2VerBefor200331(); });
            bool ok = has(out, "переменная1=Pi;\nпеременная2=СоздатьОбъект('Дата');") &&
                      localContextUTF8::classLoaded(u"ДАТА");
            out = printedBy([] { EXPECT_FALSE(testInterpretatorOOP2()); });
            ok = ok && has(out, "Неизвестный класс.");
            localContextUTF8::classReg(localClassForTest::getClassDeclaration());
            out = printedBy([] { EXPECT_FALSE(testInterpretatorOOP2()); });
            ok = ok && has(out, "объект тестового класса [ТЕСТ] c числом 12121212") && has(out, "Error in pos ");
            out = printedBy([] { CodePageMessage(); });
            ok = ok && has(out, "Locale is: C\n") && has(out, std::string("outString Locale is: ")) &&
                 has(out, std::string("\n\0***", 5));
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(selfTests, lettersAndTimes)
{
    std::string out = printedBy([] { EXPECT_EQ(testCyrillic(), 1); });
    EXPECT_EQ(out.rfind("**** АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё\n", 0), 0u) << out;
    // The fields are index, two UTF-8 bytes and code point. For d0 90 the code point is 16 * 64 +
    // 16 = 1040. The last of the 66 letters has index 65 and bytes d1 91, giving 17 * 64 + 17 =
    // 1105.
    EXPECT_TRUE(has(out, "\n0-d0-90-1040 \xD0\x90 \xD1\x50 localContextUTF8::wcharToStdString = А \n")) << out;
    EXPECT_TRUE(has(out, "\n65-d1-91-1105 ")) << out;

    out = printedBy([] { EXPECT_EQ(testStdTime1(), 1); });
    // The clock cannot be predicted, so only the shape is checked; the closing 14 digits are a
    // four-digit year and five two-digit fields.
    EXPECT_TRUE(
        std::regex_search(out, std::regex("\n[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \nyear=[0-9]{4} "
                                          "month=[0-9]{2} day=[0-9]{2} hh=[0-9]{2} mm=[0-9]{2} ss=[0-9]{2} \n"
                                          "[0-9]{14}\n$")))
        << out;
    out = printedBy([] { EXPECT_EQ(testStdTime2(), 1); });
    EXPECT_TRUE(std::regex_match(out, std::regex("[0-9]{8}:[0-9]{2}:[0-9]{2}:[0-9]{2} func: testStdTime2 file: "
                                                 "\\.\\./selkor/main line: [0-9]+\n")))
        << out;
}

TEST(selfTests, selkorCarriesThemAndCallsNone)
{
    int status = -1;
    // The -C option prints readable C++ names with their parameter types, which is why the names
    // below carry parentheses.
    const std::string symbols = textTest::commandRun(std::string("nm -C '") + LOCAL_SELKOR_PATH + "'", "", &status);
    if (status != 0) GTEST_SKIP() << "nm is not available";
    for (const char* name :
         {"testCyrillic()", "testInterpretatorOOP1()", "CodePageMessage()", "testFileWithInt(char*)"})
        EXPECT_TRUE(has(symbols, name)) << name;

    textTest::tempFolder folder;
    const std::string out = textTest::commandRun(
        "cd '" + folder.path + "' && LC_ALL=C.UTF-8 '" + std::string(LOCAL_SELKOR_PATH) + "'", "quit\n", &status);
    // Shows that the session really ran to its end. Without this the checks for absent text would
    // also pass on empty output.
    EXPECT_TRUE(has(out, "Good bye!")) << out;
    for (const char* printed : {"wexpression", "End of program", "**** ", "Locale is", "line readed", "val1="})
        EXPECT_FALSE(has(out, printed)) << printed;
}
