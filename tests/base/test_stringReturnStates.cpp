// Tests of the return-state messages.
#include <gtest/gtest.h>

#include "base/localString.h"

namespace {

// Turns a bare number into the message that returnStateAsString gives for it. The tests compare
// some messages in full, then the fallback text for codes without one, and at last sweep a range
// of codes to pin down which have a message and how it ends.
std::u16string message(std::uint32_t code)
{
    return localString::returnStateAsString(static_cast<localReturnStateType>(code));
}

// A text that starts with this is the fallback, which is how the sweep recognises a code without a
// message.
const std::u16string unknownPrefix = u"Неизвестный статус возврата ном: ";

} // namespace

TEST(localStringReturnStates, exactMessages)
{
    struct row {
        std::uint32_t code;
        std::u16string text;
    };
    // Compared character by character, so the blank that ends the texts of 43 and 48 counts too.
    const row rows[] = {
        {2, u"Непредвиденное использование зарезарвированного слова КонецЦикла (EndDo)"},
        {23, u"Файл не найден."},
        {26, u"Метод существует, но моожет быть применен только в графической версии."},
        {36, u"Ошибка точности! Возможно, указано число сослишком большим количеством значащих символов"},
        {39, u"Синтаксическая ошибка. Ожидается \"=\""},
        {42, u"Синтаксическая ошибка. Ожидается \";\""},
        {43, u"Синтаксическая ошибка. Ожидается ключевое слово \"ЦИКЛ\" (\"do\") "},
        {48, u"Синтаксическая ошибка. Ожидается ключевое слово \"ПО\" (\"to\") "},
        {53, u"Переменная не может быть задекларирована повторно."},
        {54, u"Ок. Ошибки отсутствуют"},
        {59, u"Прервано пользователем (Interrupted by the user)"},
    };
    for (const row& r : rows) EXPECT_EQ(message(r.code), r.text) << r.code;
}

TEST(localStringReturnStates, codesWithoutMessageGiveTheNumber)
{
    struct row {
        std::uint32_t code;
        std::u16string number;
    };
    // The largest code is 2^32 - 1 and must be printed as an unsigned number, not as -1.
    const row rows[] = {
        {0, u"0"},   {1, u"1"},   {5, u"5"},   {6, u"6"},   {25, u"25"},
        {29, u"29"}, {38, u"38"}, {55, u"55"}, {58, u"58"}, {4294967295u, u"4294967295"},
    };
    for (const row& r : rows) EXPECT_EQ(message(r.code), unknownPrefix + r.number) << r.code;
}

// Exactly the codes 2-54 but 5, 6, 25, 29 and 38, and 59, have a message; only 35 and
// 43-48 end with a blank.
TEST(localStringReturnStates, messageSetAndTrailingBlanks)
{
    // Runs past both ends of the known codes, so a message added at 0, 1, 55 to 58 or 60 is
    // noticed.
    for (std::uint32_t code = 0; code <= 60; ++code) {
        const std::u16string text = message(code);
        const bool hasMessage =
            (code >= 2 && code <= 54 && code != 5 && code != 6 && code != 25 && code != 29 && code != 38) ||
            code == 59;
        // compare gives 0 when the text starts with the prefix, so "not 0" means a real message.
        EXPECT_EQ(text.compare(0, unknownPrefix.size(), unknownPrefix) != 0, hasMessage) << code;
        if (!hasMessage) continue;
        const bool blank = code == 35 || (code >= 43 && code <= 48);
        EXPECT_EQ(text.back() == u' ', blank) << code;
        // Looks at the character before the permitted blank, or at the last one if none is
        // permitted. Code 43 ends in a bracket and one blank; a second blank would fail.
        EXPECT_NE(text[text.size() - (blank ? 2 : 1)], u' ') << code;
    }
}
