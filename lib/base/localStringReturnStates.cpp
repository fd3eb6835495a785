// Return-state messages: the Russian text of each code of localReturnStateType.
#include "base/localString.h"

namespace {

// The message of a code, or nullptr for a code that has none.
const char16_t* returnStateMessage(std::uint32_t code)
{
    // The cases have gaps: 0, 1, 5, 6, 25, 29, 38, 55 to 58 and everything above 59 reach the
    // default. Each message is a string literal with static storage, so the returned pointer stays
    // valid and nobody frees it. A repeated case value would not compile, so a new code needs a
    // number not yet listed here.
    switch (code) {
    case 2: return u"Непредвиденное использование зарезарвированного слова КонецЦикла (EndDo)";
    case 3: return u"Непредвиденное использование зарезарвированного слова КонецФункции (EndFunction)";
    case 4: return u"Непредвиденное использование зарезарвированного слова КонецЕсли (EndIf)";
    case 7: return u"Выход за границы массива.";
    case 8: return u"Атрибут не может быть прочитан. Возможно в декларации класса для него не установлена функция GET.";
    case 9:
        return u"Атрибут не может быть установлен. Возможно в декларации класса для него не установлена функция SET.";
    case 10: return u"Неверный атрибут.";
    case 11: return u"Не задан конструктор для каласса.";
    case 12: return u"Не задан статический метод для каласса.";
    case 13: return u"Не задан статический атрибут для каласса.";
    case 14: return u"Неизвестный класс.";
    case 15: return u"Встретился оператор ВОЗВРАТ (return) без возвращаемого значения.";
    case 16: return u"Ошибка кода. Проверьте консольный вывод. Обратитесь к разработчику.";
    case 17: return u"Неизвестная команда.";
    case 18: return u"Контекст не задан.";
    case 19: return u"Команда BREAK (ПРЕРВАТЬ) встретилась вне цикла.";
    case 20: return u"Команда CONTINUE (ПРОДОЛЖИТЬ) встретилась вне цикла.";
    case 21: return u"Деление на 0!";
    case 22: return u"Ошибка соединения с базой данных.";
    case 23: return u"Файл не найден.";
    case 24: return u"Неизвестная функция.";
    case 26: return u"Метод существует, но моожет быть применен только в графической версии.";
    case 27: return u"Метод не существует. Возможно в декларации класса для него не установлена функция EXEC.";
    case 28: return u"Ошибка при создании объекта.";
    case 30: return u"Объект неизвестного класса!";
    case 31: return u"Неверное количество параметров!";
    case 32: return u"Параметр неверен (недопустимое значение)!";
    case 33: return u"Неверный тип параметра (-ов)!";
    case 34: return u"Ошибка разбора формата JSON!";
    case 35:
        // The two adjacent literals are joined into one message at compile time; the space that
        // ends the first keeps "после" and "парсинга" apart.
        return u"Ошибка восстановления значения из строки JSON. В частности возникает когда в списке значений после "
               u"парсинга JSON не хватает информации для воззтановления ValueDescription. ";
    case 36: return u"Ошибка точности! Возможно, указано число сослишком большим количеством значащих символов";
    // The general syntax error; codes 39 to 48 narrow it to the one sign or keyword that was
    // expected.
    case 37: return u"Синтаксическая ошибка.";
    case 39: return u"Синтаксическая ошибка. Ожидается \"=\"";
    case 40: return u"Синтаксическая ошибка. Ожидается \"(\"";
    case 41: return u"Синтаксическая ошибка. Ожидается \")\"";
    case 42: return u"Синтаксическая ошибка. Ожидается \";\"";
    // The texts of codes 43 to 48 end in a space that is part of the message, so a caller that
    // compares or joins them gets it too.
    case 43: return u"Синтаксическая ошибка. Ожидается ключевое слово \"ЦИКЛ\" (\"do\") ";
    case 44: return u"Синтаксическая ошибка. Ожидается ключевое слово \"КОНЕЦЦИКЛА\" (\"enddo\") ";
    case 45: return u"Синтаксическая ошибка. Ожидается ключевое слово \"КОНЕЦЕСЛИ\" (\"endif\") ";
    case 46: return u"Синтаксическая ошибка. Ожидается ключевое слово \"КОНЕЦФУНКЦИИ\" (\"endfunction\") ";
    case 47: return u"Синтаксическая ошибка. Ожидается ключевое слово \"ТОГДА\" (\"then\") ";
    case 48: return u"Синтаксическая ошибка. Ожидается ключевое слово \"ПО\" (\"to\") ";
    case 49: return u"Неизвестный тип!";
    case 50: return u"Неверный тип операнда (-ов)!";
    case 51: return u"Значение не является объектом.";
    case 52: return u"Переменная не существует.";
    case 53: return u"Переменная не может быть задекларирована повторно.";
    // This one reports success, so having a message does not mean that a code is an error.
    case 54: return u"Ок. Ошибки отсутствуют";
    case 59: return u"Прервано пользователем (Interrupted by the user)";
    // The null pointer is what tells returnStateAsString to build its numbered fallback text.
    default: return nullptr;
    }
}

} // namespace

// The message of the state; a code without one gives
// "Неизвестный статус возврата ном: " and the code as an unsigned number.
std::u16string localString::returnStateAsString(const localReturnStateType& state)
{
    // The conversion is modulo 2^32, so a state of -1 would be looked up and printed as
    // 4294967295.
    const std::uint32_t code = static_cast<std::uint32_t>(state);
    // The null test has to come before the conversion to std::u16string, which reads units up to
    // the terminating zero and must not be given a null pointer.
    if (const char16_t* message = returnStateMessage(code)) return message;
    // A double holds every 32-bit value exactly, and doubleToChars writes whole numbers below 1e15
    // as plain digits, so code 25 ends the text with "25", without a point or exponent.
    return u"Неизвестный статус возврата ном: " + doubleToStdWString(static_cast<double>(code));
}
