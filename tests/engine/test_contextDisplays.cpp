// The context and memory displays: headings, sorting, masks and the chain of contexts.
#include "support/shellTestSupport.h"

#include <functional>

#include "engine/localNameMask.h"
#include "engine/localOperatorCompiled.h"
#include "values/localValueDescription.h"

using namespace shellTest;

namespace {

// The text comes back through masked, so expectations can write 0xADDR for an address and N for a
// line number, which change from run to run or edit to edit.
std::string captured(const std::function<void()>& display)
{
    coutCapture capture;
    display();
    return masked(capture.str());
}

// Starts with a space and ends without a newline, so a caller adds "\n" where the trace closes a
// line.
std::string trace(const std::string& func) { return " func: " + func + " file: ../lib/localInterpretatorUTF8 line: N"; }

} // namespace

TEST(NameMask, MatchingRule)
{
    struct Case {
        const char16_t* mask;
        const char16_t* name;
        bool expected;
    };
    // The rows fix the rules: an empty mask takes every name, ? stands for exactly one character
    // (AB? refuses both AB and ABCD), and * takes the rest, even nothing. Whatever follows * is
    // not compared, so A*Z matches ABC.
    const Case cases[] = {
        {u"", u"ANY", true},    {u"AB?", u"ABC", true}, {u"AB?", u"AB", false},  {u"AB?", u"ABCD", false},
        {u"AB*", u"AB", true},  {u"AB*", u"ABC", true}, {u"AB*", u"ABCD", true}, {u"*", u"X", true},
        {u"*", u"", true},      {u"A*Z", u"ABC", true}, {u"ABC", u"ABC", true},  {u"ABC", u"ABD", false},
        {u"ABC", u"AB", false}, {u"A", u"", false},     {u"??", u"XY", true},    {u"НУ*", u"НУЛЬ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localNameMatchesMask(c.mask, c.name), c.expected)
            << localString::wstringToStdStringMultibyte(c.mask) << " / "
            << localString::wstringToStdStringMultibyte(c.name);
}

TEST(Displays, MemoryListsTheChainSortedAndMasked)
{
    auto context = contextNew();
    // The child holds a raw pointer to its parent; being declared later, it is destroyed first.
    std::unique_ptr<localContextUTF8> child(new localContextUTF8(context.get()));
    context->varSetValueNum(u"beta", 2);
    context->varSetValueWStr(u"alpha", u"текст");
    // NU2 is made before NU1, and beta before alpha, so a listing in order of creation would fail
    // the order checks below.
    child->varSetValueNum(u"NU2", 1);
    child->varCreateInThisContext(u"NU1");
    child->varCreateInThisContext(u"OTHER");

    // The mask is typed in lower case but finds NU1 and NU2, while the heading repeats it as
    // typed.
    std::string text = captured([&] { child->dispMemo(u"nu*"); });
    std::string expectedStart = "\nСПИСОК ПЕРЕМЕННЫХ *************** с шаблоном имени [nu*]\n"
                                "в том числе список переменных с шаблоном имени [nu*] для  контекста [0xADDR]  "
                                "потомка контекста [0xADDR] \n0 [0xADDR] var [NU1] : ";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_LT(text.find("var [NU1]"), text.find("var [NU2]"));
    EXPECT_EQ(text.find("OTHER"), std::string::npos);
    // The listing climbs from the child through its parent up to the global context.
    EXPECT_NE(text.find(" ГЛОБАЛЬНОГО  контекста [0xADDR] \n"), std::string::npos);
    EXPECT_NE(text.find("\nAccessible RAM:"), std::string::npos);
    EXPECT_NE(text.find(trace("dispMemo") + "\n"), std::string::npos);

    std::string all = captured([&] { child->dispMemo(u""); });
    std::string heading = "\nСПИСОК ПЕРЕМЕННЫХ *************** \n";
    EXPECT_EQ(all.substr(0, heading.size()), heading);
    size_t alpha = all.find("var [ALPHA]"), beta = all.find("var [BETA]"), other = all.find("var [OTHER]");
    // A missing name gives npos, the largest size_t, and the next comparison would then pass
    // without ALPHA being listed.
    ASSERT_NE(alpha, std::string::npos);
    // By name alone OTHER would come after ALPHA and BETA; its place in front shows that sorting
    // happens within each context, not across the chain.
    EXPECT_LT(other, alpha) << "the child's variables come first";
    EXPECT_LT(alpha, beta) << "sorted by name";
    EXPECT_NE(all.find("Val: [текст]"), std::string::npos);
}

TEST(Displays, CaseSensitiveContextMatchesNamesAsStored)
{
    auto context = contextNew();
    // Set before the variables are made: by default names are stored in upper case (x is shown as
    // [X] in OneVariable), so Name and NAME would become one variable.
    context->caseSensitive = true;
    context->varSetValueNum(u"Name", 1);
    context->varSetValueNum(u"NAME", 2);
    std::string text = captured([&] { context->dispMemo(u"Na*"); });
    EXPECT_NE(text.find("для  регистрозависимого  контекста"), std::string::npos);
    EXPECT_NE(text.find("var [Name]"), std::string::npos);
    EXPECT_EQ(text.find("var [NAME]"), std::string::npos);
}

TEST(Displays, FunctionsOfEachContext)
{
    auto context = contextNew();
    localReturnStateType state = localReturnStateOk;
    {
        // Swallows whatever the definitions print; the inner scope ends this capture before
        // captured opens its own.
        coutCapture quiet;
        ASSERT_TRUE(localInterpretatorUTF8::textExec(
            state, u"FUNCTION zeta() ENDFUNCTION; FUNCTION Alpha() ENDFUNCTION; FUNCTION beta() ENDFUNCTION;",
            context.get()));
    }
    std::string text = captured([&] { context->dispFunc(u"a*"); });
    // The heading appears twice, first closed by the trace and then joined to the context's
    // description. Numbering counts the functions that match, from 0.
    std::string expectedStart = "\nСПИСОК ФУНКЦИЙ с шаблоном имени [a*]" + trace("dispFunc") +
                                "\nСПИСОК ФУНКЦИЙ с шаблоном имени [a*]для  контекста [0xADDR]  потомка "
                                "контекста [0xADDR] \n0 ALPHA() \n\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);

    std::string all = captured([&] { context->dispFunc(u""); });
    // Defined as zeta, Alpha, beta, they are listed sorted and in upper case; the empty line right
    // after ZETA ends this context's list.
    EXPECT_NE(all.find("\n0 ALPHA() \n1 BETA() \n2 ZETA() \n\n"), std::string::npos);
    EXPECT_NE(all.find("для  ГЛОБАЛЬНОГО  контекста [0xADDR] \n"), std::string::npos);
    EXPECT_NE(all.find(" STRING() \n"), std::string::npos) << "the built-ins of the global context";
}

TEST(Displays, ClassesSortedByRussianName)
{
    auto context = contextNew();
    // The mask has no effect here: both classes are still listed and the heading doesn't mention
    // it.
    std::string text = captured([&] { context->dispClasses(u"ignored*"); });
    std::string heading = "СПИСОК КЛАССОВ \n\n";
    ASSERT_EQ(text.substr(0, heading.size()), heading);
    size_t list = text.find("0 СПИСОКЗНАЧЕНИЙ (VALUELIST)");
    size_t table = text.find("1 ТАБЛИЦАЗНАЧЕНИЙ (VALUETABLE)");
    EXPECT_NE(list, std::string::npos);
    EXPECT_NE(table, std::string::npos);
    EXPECT_EQ(text.find("ignored"), std::string::npos);
}

TEST(Displays, OneVariable)
{
    auto context = contextNew();
    context->varSetValueNum(u"x", 1.5);
    // An unknown name yields a message with the name as typed, not in upper case.
    EXPECT_EQ(localString::wstringToStdStringMultibyte(context->varCoutStdWString(u"nope")),
              "variable [nope] not found!!! ");
    std::string line = masked(localString::wstringToStdStringMultibyte(context->varCoutStdWString(u"x")));
    // Only the first 25 characters are compared, which cuts the line inside a word and leaves the
    // address details after it open.
    EXPECT_EQ(line.substr(0, 25), "[0xADDR] var [X] :  addre");
    EXPECT_NE(line.find(" num: [1.5] "), std::string::npos);
    EXPECT_EQ(captured([&] { context->varCout(u"x"); }), line + "\n");
    // Without a name varCout prints a trace, a heading and then the same line for the context's
    // only variable.
    EXPECT_EQ(captured([&] { context->varCout(); }),
              "func: varCout file: ../lib/localInterpretatorUTF8 line: N\nСПИСОК ПЕРЕМЕННЫХ: \n" + line + "\n");
}
