// The statement words of Lumra in both languages (localKeywords.h).
#include "engine/localKeywords.h"

#include <iterator>

namespace {

// Ties each upper-case statement word, English or Russian, to a keyword value, so that code using
// the keywords need not know the language of a script. A word is found by a linear scan of the
// table, and two pointers let callers walk the same rows. Spellings may share a keyword: FUNCTION,
// PROCEDURE and their Russian forms all give function, so the keyword alone cannot tell them
// apart.
const localKeywordSpelling spellings[] = {
    {u"PRINT", localKeyword::print},
    {u"BREAK", localKeyword::breakLoop},
    {u"ПРЕРВАТЬ", localKeyword::breakLoop},
    {u"ELSE", localKeyword::elseBranch},
    {u"ИНАЧЕ", localKeyword::elseBranch},
    {u"ELSEIF", localKeyword::elseIf},
    {u"ИНАЧЕЕСЛИ", localKeyword::elseIf},
    {u"ENDDO", localKeyword::endDo},
    {u"КОНЕЦЦИКЛА", localKeyword::endDo},
    {u"ENDFUNCTION", localKeyword::endFunction},
    {u"КОНЕЦФУНКЦИИ", localKeyword::endFunction},
    {u"ENDPROCEDURE", localKeyword::endFunction},
    {u"КОНЕЦПРОЦЕДУРЫ", localKeyword::endFunction},
    {u"ENDIF", localKeyword::endIf},
    {u"КОНЕЦЕСЛИ", localKeyword::endIf},
    {u"IF", localKeyword::ifStatement},
    {u"ЕСЛИ", localKeyword::ifStatement},
    {u"FOR", localKeyword::forLoop},
    {u"ДЛЯ", localKeyword::forLoop},
    {u"FUNCTION", localKeyword::function},
    {u"ФУНКЦИЯ", localKeyword::function},
    {u"PROCEDURE", localKeyword::function},
    {u"ПРОЦЕДУРА", localKeyword::function},
    {u"WHILE", localKeyword::whileLoop},
    {u"ПОКА", localKeyword::whileLoop},
    {u"RETURN", localKeyword::returnValue},
    {u"ВОЗВРАТ", localKeyword::returnValue},
    {u"THEN", localKeyword::thenWord},
    {u"ТОГДА", localKeyword::thenWord},
    {u"DO", localKeyword::doWord},
    {u"ЦИКЛ", localKeyword::doWord},
    {u"TO", localKeyword::toWord},
    {u"ПО", localKeyword::toWord},
};

} // namespace

const localKeywordSpelling* localKeywordsBegin() { return std::begin(spellings); }
// Points one past the last row, so it must not be dereferenced.
const localKeywordSpelling* localKeywordsEnd() { return std::end(spellings); }

// The comparison is exact, so the word must already be in upper case: "IF" gives ifStatement, "if"
// gives none.
localKeyword localKeywordOf(const std::u16string& wordUpper)
{
    for (const localKeywordSpelling& s : spellings)
        if (wordUpper == s.text) return s.keyword;
    return localKeyword::none;
}
