// The words of Lumra's statements, Latin and Russian, with what each one means: the compiler
// reads statements by them, the console finds open blocks and completes names with them.
#pragma once
#include <string>

enum class localKeyword {
    none,
    print,
    breakLoop,
    elseBranch,
    elseIf,
    endDo,
    endFunction,
    endIf,
    ifStatement,
    forLoop,
    function,
    whileLoop,
    returnValue,
    thenWord, // IF condition THEN
    doWord,   // WHILE condition DO, FOR ... DO
    toWord    // FOR name = first TO last
};

struct localKeywordSpelling {
    const char16_t* text; // upper case
    localKeyword keyword;
};

// Every spelling, in the order in which a word is compared with them.
const localKeywordSpelling* localKeywordsBegin();
const localKeywordSpelling* localKeywordsEnd();
// The meaning of an upper-case word; none for any other word.
localKeyword localKeywordOf(const std::u16string& wordUpper);
