// selkor's self-test functions. Their data files (cppInUTF8.txt, cppInDOS.txt,
// programm.prg) are looked up in the standard program folders (the working folder and
// its prgTest subfolder); a missing file is reported as such.
#include "selfTests.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/localStd.h"
#include "base/localString.h"
#include "cp866Buffer.h"
#include "engine/builtins/localClassForTest.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "platform/consoleEncoding.h"
#include "values/localClassDeclaration.h"
#include "values/localDateTime.h"
#include "values/localValueDescription.h"

namespace {

// The trace position " func: F file: ../selkor/main line: L".
std::string trace(const char* func, int line)
{
    // For example, trace("testFile", 5) gives " func: testFile file: ../selkor/main line: 5"; the
    // file part is fixed text. The leading space lets it follow other output directly, and
    // traceLeading cuts it off.
    return std::string(" func: ") + func + " file: ../selkor/main line: " + std::to_string(line);
}

// The trace position at the start of a line: "func: F file: ... line: L".
std::string traceLeading(const char* func, int line) { return trace(func, line).substr(1); }

// The path of a self-test data file: found in a standard program folder, else the bare name.
std::string dataFile(const char* name)
{
    // An empty folder means that the search found nothing; the bare name is then opened relative
    // to the working folder.
    const std::u16string folder = localStd::fileFindInStandartPath(u16(name));
    return folder.empty() ? std::string(name) : u8(folder) + "/" + name;
}

// The format receives six ints in the order year, month, day, hour, minute, second, so its
// conversions must be integer ones in that order. The result is cut at 127 characters.
std::string localTimeFormat(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char buffer[128];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    std::snprintf(buffer, sizeof buffer, format, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                  t.tm_sec);
    return buffer;
}

// Standard output through coutMainBufferClass while it lives, as main installs it.
class consoleBufferGuard {
public:
    // The old buffer is remembered even when nothing is replaced, so the destructor can restore it
    // without a test.
    consoleBufferGuard() : old(std::cout.rdbuf())
    {
        if (localConsoleEncoding::terminalIsCp866()) {
            buffer.reset(new coutMainBufferClass(old));
            std::cout.rdbuf(buffer.get());
        }
    }
    ~consoleBufferGuard()
    {
        // Flushing comes first, while the replacement is still installed, so pending text passes
        // through it. The old buffer is put back before the member buffer is destroyed, which
        // happens after this body; std::cout therefore never points at a dead buffer.
        std::cout.flush();
        std::cout.rdbuf(old);
    }

private:
    std::streambuf* old;
    std::unique_ptr<coutMainBufferClass> buffer;
};

// A new context; the first of the process also makes the global one.
std::unique_ptr<localContextUTF8> contextNew()
{
    return std::unique_ptr<localContextUTF8>(new localContextUTF8(nullptr));
}

// Reads a file line by line as UTF-8, each line followed by a line feed.
bool programRead(const std::string& fileName, std::u16string& text)
{
    std::ifstream in(fileName);
    // On a failed open the text stays as it was; an empty file counts as read and adds nothing.
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) text += localString::stdStringMultibyteToStdWstring(line) + u"\n";
    return true;
}

// Prints the program between an opening and a closing marker line, so that its text can be told
// from the output of the run that follows.
void programShow(const char* name, const std::u16string& text)
{
    std::cout << name << " wexpression (с новой строки) ************************************ " << std::endl;
    std::cout << u8(text) << std::endl;
    std::cout << name << " КОНЕЦ wexpression ************************************ " << std::endl;
}

// Reads the program file of the interpreter tests and reports whether it opened.
std::u16string programFileGet(const char* func)
{
    // The trace printed below combines the caller's function name with a line number from this
    // helper.
    const std::string name = dataFile("programm.prg");
    std::u16string text;
    if (programRead(name, text))
        std::cout << "exec file [" << name << "]" << trace(func, __LINE__) << std::endl;
    else
        std::cout << "file read ERROR!  filename =[" << name << "]" << trace(func, __LINE__) << std::endl;
    // The text is empty when the file did not open; the callers show and run it all the same.
    return text;
}

// Gives up one reference and clears the caller's pointer, so a null pointer or a second call does
// nothing.
void releaseValue(localValueDescription*& v)
{
    if (v) v->linkCounterDec();
    v = nullptr;
}

} // namespace

// Changes the locale of the whole process: first to the environment's, then to "C", which stays in
// force after the return.
void CodePageMessage()
{
    const char* name = std::setlocale(LC_ALL, "");
    // The name is copied because a later setlocale call may overwrite the string it points to;
    // null means that the environment's locale could not be set.
    const std::string locale = name ? name : "";
    std::cout << locale.substr(0, 20) << "\n" << std::endl;
    char line[300];
    std::snprintf(line, sizeof line, "Locale is: %s\n", locale.c_str());
    std::cout << line;
    // The buffer starts full of asterisks so that the part snprintf leaves untouched stays
    // visible.
    std::string outString(255, '*');
    const int written = std::snprintf(&outString[0], outString.size(), "outString Locale is: %s\n", locale.c_str());
    // snprintf returns the length it wanted, which may exceed the buffer, hence the bounds test
    // before the index. With the locale "C" the text takes 23 characters, the zero stands at index
    // 23 and 231 asterisks follow.
    if (written >= 0 && static_cast<size_t>(written) < outString.size()) outString[static_cast<size_t>(written)] = '\0';
    // All 255 bytes are written by count, the zero and the remaining asterisks included.
    std::cout.write(outString.data(), static_cast<std::streamsize>(outString.size()));
    std::cout << std::endl;
    name = std::setlocale(LC_ALL, "C");
    std::snprintf(line, sizeof line, "Locale is: %s\n", name ? name : "");
    std::cout << line << std::flush;
}

// Prints the first six bytes, each as a character and in hexadecimal: a byte 0x41 gives "A 41". A
// null name or a file that does not open is shown like an empty file, as six zero bytes.
int testFileWithInt(char* fileName)
{
    std::FILE* f = fileName ? std::fopen(fileName, "rb") : nullptr;
    // std::hex stays set on the stream after use, so the flags are saved before the loop.
    const std::ios::fmtflags flags = std::cout.flags();
    for (int i = 0; i < 6; ++i) {
        int c = f ? std::fgetc(f) : EOF;
        // EOF is replaced by zero, so a file shorter than six bytes still gives six lines.
        if (c == EOF) c = 0;
        std::cout << static_cast<char>(c) << ' ' << std::hex << c << std::endl;
    }
    std::cout.flags(flags); // later numbers are decimal again
    if (f) std::fclose(f);
    return 0;
}

// Prints the file twice: first decoded from UTF-8 by the library's reader and encoded again, then
// byte for byte through a standard stream. Differences between the two passes point to the
// conversion.
int testFileWithStream()
{
    const std::string name = dataFile("cppInUTF8.txt");
    localReturnStateType state = localReturnStateOk;
    std::u16string wide;
    if (localString::readFromFile(state, u16(name), wide, localString::possibleCodePageUtf8)) {
        size_t from = 0;
        // The test includes from == size, so text that ends in a line feed gives one last empty
        // line: "a\n" prints "a" and then an empty line. The getline pass below prints only "a".
        while (from <= wide.size()) {
            // Without a further line feed find returns npos, which min turns into the text's size;
            // from then becomes size + 1 and the loop ends.
            const size_t end = std::min(wide.find(u'\n', from), wide.size());
            std::cout << u8(wide.substr(from, end - from)) << std::endl;
            from = end + 1;
        }
    }
    std::ifstream narrow(name);
    std::string line;
    while (std::getline(narrow, line)) std::cout << line << std::endl;
    std::cout << "End of program" << std::endl;
    return 0;
}

int testStdTime1()
{
    std::cout << traceLeading("testStdTime1", __LINE__) << std::endl;
    const std::time_t now = std::time(nullptr);
    char ctimeText[64];
    // The text of ctime_r already ends in a line feed, so none is added.
    std::cout << (ctime_r(&now, ctimeText) ? ctimeText : "");
    std::cout << localTimeFormat("%04d/%02d/%02d %02d:%02d:%02d \n");
    std::cout << localTimeFormat("year=%04d month=%02d day=%02d hh=%02d mm=%02d ss=%02d \n");
    std::cout << localTimeFormat("%04d%02d%02d%02d%02d%02d") << std::endl;
    return 1;
}

int testStdTime2()
{
    // The date runs together and the time is set off by colons, as in 20240131:09:05:00.
    std::cout << localTimeFormat("%04d%02d%02d:%02d:%02d:%02d") << trace("testStdTime2", __LINE__) << std::endl;
    return 1;
}

// Reads only the first line and prints each of its bytes as a number and as it is, without any
// conversion, so the file's own encoding shows. The result is 0 whether or not the file opened.
int testFile()
{
    const std::string name = dataFile("cppInDOS.txt");
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        std::cout << "Ошибка открытия файла " << name << std::endl;
        return 0;
    }
    std::string line;
    std::getline(in, line);
    std::cout << "line readed: " << line << std::endl;
    in.close();
    std::cout << "End of reading file " << name << std::endl;
    // The cast through unsigned char keeps bytes above 127 positive: 0x8F is shown as 143, where a
    // signed char would give -113.
    for (const char c : line)
        std::cout << "[" << static_cast<int>(static_cast<unsigned char>(c)) << "] " << c << std::endl;
    std::cout << std::endl << "**** end of expression:  " << line << std::endl;
    return 0;
}

int testInterpretator201116()
{
    // Declared before the context and so destroyed after it: the buffer stays installed until the
    // context is gone.
    consoleBufferGuard buffer;
    std::unique_ptr<localContextUTF8> context = contextNew();
    localReturnStateType state = localReturnStateOk;
    // The statements share one context and build on each other: the first sets list, the other two
    // read it.
    const std::u16string lines[] = {
        u"list= parseJson('{\"header\": \"SVG Viewer\", \"item1\": {\"id\": \"ViewSVG\", \"label\": \"View SVG\"}, "
        u"\"item2\": {\"id\": \"ViewSource\", \"label\": \"View Source\"}}'); ",
        u"? list;",
        u"? 'размер списка = '+строка(list.количество());",
    };
    for (const std::u16string& line : lines) {
        // Each line is a string of its own, so scanning starts again at 0.
        unsigned pos = 0;
        // The first statement that fails ends the run, as the later ones depend on it.
        if (!localInterpretatorUTF8::scanStringGetOperatorAndExec(state, line, pos, context.get(), false)) break;
    }
    return 0;
}

// Prints the 66 Russian letters, then for each its index, its two UTF-8 bytes in hexadecimal and
// its code in decimal. The first, А, is U+0410 and starts its line with "0-d0-90-1040".
int testCyrillic()
{
    std::u16string letters;
    for (char16_t c = u'А'; c <= u'Я'; ++c) letters += c;
    for (char16_t c = u'а'; c <= u'я'; ++c) letters += c;
    // Ё (U+0401) and ё (U+0451) lie outside the two contiguous ranges above, so they are added by
    // hand.
    letters += u"Ёё";
    const std::string utf8 = u8(letters);
    std::cout << "**** " << utf8 << std::endl;
    for (size_t i = 0; i < letters.size(); ++i) {
        // Each of these letters takes exactly two bytes in UTF-8, which the indexes 0 and 1 below
        // rely on.
        const std::string bytes = u8(letters.substr(i, 1));
        std::cout << i << "-" << std::hex << static_cast<int>(static_cast<unsigned char>(bytes[0])) << "-"
                  << static_cast<int>(static_cast<unsigned char>(bytes[1])) << std::dec << "-"
                  << static_cast<unsigned>(letters[i]) << " " << '\xD0' << static_cast<char>(0x90 + i) << " " << '\xD1'
                  << static_cast<char>(0x50 + i)
                  << " localContextUTF8::wcharToStdString = " << localString::wcharToStdStringMultibyte(letters[i])
                  << " " << std::endl;
    }
    return 1;
}

// Registers a date class by hand, runs a four-statement program through textExecVerBefor200331 and
// prints the program's three variables.
int testInterpretator2VerBefor200331()
{
    const std::u16string program = u"переменная1=Pi;\n"
                                   u"переменная2=СоздатьОбъект('Дата');\n"
                                   u"переменная2=СоздатьОбъект('Справочник.Товары');\n"
                                   u"переменная3=строка(переменная2);\n";
    programShow("testInterpretator2VerBefor200331", program);
    std::unique_ptr<localContextUTF8> context = contextNew();
    localClassDeclaration* date = new localClassDeclaration;
    date->nameLat = u"DATE";
    date->nameRus = u"ДАТА";
    date->namePresentation = u"Дата";
    date->description = u"класс ДАТА";
    date->methodFunction = localDateTime::classImplementationMethodFunction;
    // The empty member name and TOSTRING are both served by the same function as the class itself.
    date->memberAdd(u"", localDateTime::classImplementationMethodFunction);
    date->memberAdd(u"TOSTRING", localDateTime::classImplementationMethodFunction);
    // The declaration is handed over for the life of the process, so it must not be deleted here
    // although it came from new.
    localClassDeclaration::keepForProcess(date);
    // Registration comes before the run because the program's second statement creates an object
    // by the name Дата.
    localContextUTF8::classReg(date);
    localReturnStateType state = localReturnStateOk;
    localInterpretatorUTF8::textExecVerBefor200331(state, program, context.get());
    std::cout << "testInterpretator2VerBefor200331"
              << " ************************************ " << std::endl;
    // The variables are printed whatever the run returned, so after a failure they show how far
    // the program got.
    for (const char16_t* name : {u"переменная1", u"переменная2", u"переменная3"}) context->varCout(name);
    return 1;
}

// Runs the program file through textExec and prints only переменная4; the next function runs the
// same file through textExecVerBefor200331 and prints four variables.
int testInterpretator1()
{
    const std::u16string program = programFileGet("testInterpretator1");
    programShow("testInterpretator1", program);
    std::unique_ptr<localContextUTF8> context = contextNew();
    localReturnStateType state = localReturnStateOk;
    localInterpretatorUTF8::textExec(state, program, context.get());
    context->varCout(u"переменная4");
    return 1;
}

int testInterpretator1VerBefor200331()
{
    const std::u16string program = programFileGet("testInterpretator1VerBefor200331");
    programShow("testInterpretator1VerBefor200331", program);
    std::unique_ptr<localContextUTF8> context = contextNew();
    localReturnStateType state = localReturnStateOk;
    localInterpretatorUTF8::textExecVerBefor200331(state, program, context.get());
    for (const char16_t* name : {u"переменная1", u"переменная2", u"переменная3", u"переменная4"})
        context->varCout(name);
    return 1;
}

int testExpressionEvaluate()
{
    std::cout << traceLeading("testExpressionEvaluate", __LINE__) << std::endl;
    // The inner quotes belong to the expression: what is evaluated is a string literal, not a
    // name.
    const std::u16string expression = u"\"sdfgsdfgds\"";
    std::unique_ptr<localContextUTF8> context = contextNew();
    localReturnStateType state = localReturnStateOk;
    localValueDescription* value = nullptr;
    unsigned pos = 0;
    bool ok;
    {
        // The block limits the guard to the evaluation; the messages below go through the buffer
        // that was there before.
        consoleBufferGuard buffer;
        ok = localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, expression, pos, value, context.get(),
                                                                        false);
    }
    if (!ok)
        std::cout << "Error wexpression=[" << u8(expression) << "]" << trace("testExpressionEvaluate", __LINE__)
                  << std::endl;
    else
        std::cout << "testExpressionEvaluate"
                  << " val1= " << u8(localContextUTF8::valuePresentation(*value)) << std::endl;
    // Reached after success and failure alike; releaseValue accepts a value that is still null.
    releaseValue(value);
    return 0;
}

namespace {

// Evaluates the expression in the context: the value by COUT, or the position and message.
bool expressionShow(const char* func, const std::u16string& expression, localContextUTF8* context)
{
    localReturnStateType state = localReturnStateOk;
    localValueDescription* value = nullptr;
    // The evaluator gets the position to scan from and moves it on, so after a failure it serves
    // as the place in the message.
    unsigned pos = 0;
    const bool ok =
        localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, expression, pos, value, context, false);
    if (!ok)
        std::cout << "Error in pos " << pos << "!!! " << u8(localString::returnStateAsString(state))
                  << trace(func, __LINE__) << std::endl;
    else
        value->COUT();
    // The reference is dropped only after COUT has used the value; on failure there may be none.
    releaseValue(value);
    return ok;
}

} // namespace

// Equal operands test the edge of >=. The result tells whether the expression could be evaluated,
// not whether it was true.
bool testBoolExpressionEvaluate()
{
    std::cout << trace("testBoolExpressionEvaluate", __LINE__) << std::endl;
    std::unique_ptr<localContextUTF8> context = contextNew();
    return expressionShow("testBoolExpressionEvaluate", u"(58>=58) ", context.get());
}

bool testInterpretatorOOP2()
{
    std::cout << trace("testInterpretatorOOP2", __LINE__) << std::endl;
    std::unique_ptr<localContextUTF8> context = contextNew();
    context->dispMemo(u"ЦЕНА*");
    localReturnStateType state = localReturnStateOk;
    localValueDescription* object = nullptr;
    if (!context->createObj(state, u"ТЕСТ", object)) {
        std::cout << u8(localString::returnStateAsString(state)) << trace("testInterpretatorOOP2", __LINE__)
                  << std::endl;
        // A failed creation may leave the pointer null or set; both are handled.
        releaseValue(object);
        return false;
    }
    std::cout << u8(object->toString()) << trace("testInterpretatorOOP2", __LINE__) << std::endl;
    context->varSetValue(u"objTest", object);
    // This function's own reference is given up only after the object has been passed to the
    // variable objTest.
    releaseValue(object);
    std::u16string expression = u"'999'+'(123+78)'";
    expression = u" 'sdfgd'+строка(ценаК + ценаК / 2 )+'sdfgsdf'";
    return expressionShow("testInterpretatorOOP2", expression, context.get());
}

namespace {

// Prints the outcome of one call and releases its result, leaving the pointer null for the next
// call. The result must be set when ok is true. The line comes from the caller, so the trace names
// the call and not this helper.
void callShow(const char* what, bool ok, localReturnStateType state, localValueDescription*& result, int line)
{
    if (ok)
        std::cout << what << " = " << u8(result->toString()) << trace("testInterpretatorOOP1", line) << std::endl;
    else
        std::cout << what << " : " << u8(localString::returnStateAsString(state))
                  << trace("testInterpretatorOOP1", line) << std::endl;
    releaseValue(result);
}

// keepObjectForProcess receives the object as an untyped pointer; this function restores the type
// so that the right destructor runs.
void testObjectDelete(void* object) { delete static_cast<localClassForTest*>(object); }

} // namespace

// Drives an object of localClassForTest through values: reads SELF and attribint, sets attribint
// and reads it back, then calls one method without arguments and one with an argument.
int testInterpretatorOOP1()
{
    std::unique_ptr<localContextUTF8> context = contextNew();
    context->dispMemo(u"");
    localValueDescription text;
    text.setValString(u"Съешь же ещё этих мягких французских булок, да выпей чаю");
    std::cout << u8(text.toString()) << trace("testInterpretatorOOP1", __LINE__) << std::endl;

    localValueDescription first, second;
    for (localValueDescription* v : {&first, &second}) {
        localClassForTest* object = new localClassForTest;
        // The object is handed over for the life of the process before a value refers to it, so
        // the values on the stack are not its owners.
        localClassDeclaration::keepObjectForProcess(object, testObjectDelete);
        v->setVal(object, localClassForTest::getClassDeclaration());
        std::cout << u8(v->toString()) << trace("testInterpretatorOOP1", __LINE__) << std::endl;
    }

    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    bool ok = first.getAttr(state, context.get(), u"SELF", result);
    callShow("SELF", ok, state, result, __LINE__);
    ok = first.getAttr(state, context.get(), u"attribint", result);
    callShow("attribint", ok, state, result, __LINE__);
    // Two different numbers are written in turn, so the second reading must show a change and
    // cannot pass on the value left by the first.
    for (double n : {77.0, 99.0}) {
        localValueDescription value;
        value.setVal(n);
        ok = first.setAttr(state, context.get(), u"attribint", value);
        // After a failed setAttr no reading takes place; the result stays null and callShow prints
        // the state instead.
        result = nullptr;
        if (ok) ok = first.getAttr(state, context.get(), u"attribint", result);
        callShow("attribint", ok, state, result, __LINE__);
    }
    // A call without arguments still passes a list, an empty one, and not a null pointer.
    std::vector<localValueDescription*> none;
    ok = first.methodExec(state, context.get(), u"getIntPlusOne", &none, result);
    callShow("getIntPlusOne", ok, state, result, __LINE__);
    localValueDescription argument;
    argument.setVal(999.0);
    // The list holds the address of a local value, which must live until the call returns.
    std::vector<localValueDescription*> one{&argument};
    ok = first.methodExec(state, context.get(), u"getIntPlus", &one, result);
    callShow("getIntPlus", ok, state, result, __LINE__);
    return 1;
}
