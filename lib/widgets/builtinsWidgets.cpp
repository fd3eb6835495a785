// Built-ins of the graphical programs: MESSAGEBOX, STRINGSHOW, COLOR, FILES, the three
// PIXMAPASBASE64 functions, DATECHOOSEASSTRING and the hidden text-browser tests ___TEST and
// ___TEST__TEXTBROWSER; registered over the engine's defaults by localWidgetsInstall.
#include "widgets/builtinsWidgets.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextEdit>
#include <climits>
#include <cmath>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/builtins/builtins.h"
#include "values/localValueList.h"
#include "widgets/localVCL.h"
#include "widgets/localVclTextBrowser.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

// The number truncated toward zero; false (state 32) for NaN, infinities and values
// outside int.
bool intGet(localReturnStateType& state, double number, int& value)
{
    if (!std::isfinite(number) || number <= static_cast<double>(INT_MIN) - 1 ||
        number >= static_cast<double>(INT_MAX) + 1) {
        state = localReturnStateArgValue;
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// MESSAGEBOX (text, [seconds]): the timed box titled "Сообщение"; the number 1.
bool messageBox(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 2) || !argTypeIs(state, args, 0, localValueDescription::typeString)) return false;
    int seconds = 0;
    if (args->size() == 2 &&
        (!argTypeIs(state, args, 1, localValueDescription::typeNumber) || !intGet(state, (*args)[1]->num, seconds)))
        return false;
    localVCL::messageBoxTimed((*args)[0]->wStr, u"Сообщение", seconds);
    result->setVal(1);
    return true;
}

// STRINGSHOW (v): the value's text in a plain-text window titled "Текст"; the number 1.
bool stringShow(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1)) return false;
    QTextEdit* edit = new QTextEdit();
    edit->setAcceptRichText(false);
    edit->setPlainText(QString::fromStdU16String((*args)[0]->toString()));
    localVCL::showWidgetTitled(edit, QCoreApplication::translate("builtinsWidgets", "Текст").toStdU16String(), false);
    result->setVal(1);
    return true;
}

// COLOR (name): (red × 65536) + (green × 256) + blue, 0 for an unknown name.
bool color(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
           localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 1, 1)) return false;
    result->setVal(localVCL::colorNameToRgb((*args)[0]->wStr));
    return true;
}

// FILES (mask, [folder]): a value list of the matching names in the folder (default ".").
bool files(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
           localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 1, 2)) return false;
    std::vector<std::u16string> names;
    filesListGet(names, (*args)[0]->wStr, args->size() == 2 ? (*args)[1]->wStr : std::u16string(u"."));
    localValueList* list = new localValueList();
    for (const std::u16string& name : names) list->valueAdd(name, std::u16string());
    result->setVal(list, localValueList::getClassDeclaration());
    return true;
}

// PIXMAPASBASE64FROMFILEGET (file): the picture file as PNG in Base64; state 23 without it.
bool pixmapFromFileGet(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                       localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 1, 1)) return false;
    if (!localStd::fileExist((*args)[0]->wStr)) {
        state = localReturnStateFileNotFound;
        return false;
    }
    const QPixmap picture(QString::fromStdU16String((*args)[0]->wStr));
    result->setValString(localVCL::pixmapToBase64(picture, u"PNG"));
    return true;
}

// The size argument at index (width or height of the part): state 32 below 0; it shrinks
// the size when smaller.
bool partSizeApply(localReturnStateType& state, argsType* args, std::size_t index, int& size)
{
    if (args->size() <= index) return true;
    const double wanted = (*args)[index]->toNum();
    if (wanted < 0 || std::isnan(wanted)) {
        state = localReturnStateArgValue;
        return false;
    }
    if (wanted < size) size = static_cast<int>(wanted);
    return true;
}

// PIXMAPASBASE64PARTGET (picture, x, y, [width, [height]]): the part from the corner (x, y)
// as PNG in Base64 (empty for an empty part); state 32 for a negative value or a corner
// outside the picture.
bool pixmapPartGet(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                   localValueDescription*& result)
{
    if (!argCountIs(state, args, 3, 5) || !argTypeIs(state, args, 0, localValueDescription::typeString) ||
        !argTypeIs(state, args, 1, localValueDescription::typeNumber))
        return false;
    int x = 0, y = 0;
    if (!intGet(state, (*args)[1]->toNum(), x) || !intGet(state, (*args)[2]->toNum(), y)) return false;
    if (x < 0 || y < 0) {
        state = localReturnStateArgValue;
        return false;
    }
    const QPixmap picture = localVCL::pixmapFromBase64((*args)[0]->wStr);
    if (x > picture.width() || y > picture.height()) {
        state = localReturnStateArgValue;
        return false;
    }
    int width = picture.width() - x, height = picture.height() - y;
    if (!partSizeApply(state, args, 3, width) || !partSizeApply(state, args, 4, height)) return false;
    if (width == 0 || height == 0) { // an empty part: Qt's copy would give the whole picture
        result->setValString(std::u16string());
        return true;
    }
    result->setValString(localVCL::pixmapToBase64(picture.copy(x, y, width, height), u"PNG"));
    return true;
}

// PIXMAPASBASE64SHOW (picture): the picture in a window titled "Картинка"; the number 1.
bool pixmapShow(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 1, 1)) return false;
    QLabel* label = new QLabel();
    label->setPixmap(localVCL::pixmapFromBase64((*args)[0]->wStr));
    localVCL::showWidgetTitled(label, QCoreApplication::translate("builtinsWidgets", "Картинка").toStdU16String(),
                               false);
    result->setVal(1);
    return true;
}

// DATECHOOSEASSTRING ([date]): the calendar, on the date when given as yyyyMMdd; the date
// chosen as yyyyMMdd, empty when the calendar was closed without one.
bool dateChooseAsString(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                        localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 0, 1)) return false;
    result->setValString(dateChooseAsStdWString(args->empty() ? std::u16string() : (*args)[0]->wStr));
    return true;
}

// ___TEST (v): the value's text, as plain text, in a text browser titled "Текст".
bool test(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
          localValueDescription*& result)
{
    std::cout << " метод ___test()"
              << localStd::tracePos("classImplementationMethodFunction", "localInterpretatorUTF8", __LINE__)
              << std::endl;
    if (!argCountIs(state, args, 1, 1)) return false;
    localVclTextBrowser* browser = new localVclTextBrowser();
    browser->setPlainText(QString::fromStdU16String((*args)[0]->toString()));
    localVCL::showWidgetTitled(browser, QCoreApplication::translate("builtinsWidgets", "Текст").toStdU16String(),
                               false);
    result->setVal(1);
    return true;
}

// ___TEST__TEXTBROWSER (list): a help browser over the list's elements (page name the
// presentation, HTML the value's text), opened on "main.htm", three quarters of the
// available screen, titled "Справка"; state 33 unless the argument holds a value list.
bool testTextBrowser(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                     localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1)) return false;
    localValueList* list = (*args)[0]->valueListGet();
    if (list == nullptr) {
        state = localReturnStateArgType;
        return false;
    }
    localVclTextBrowser* browser = new localVclTextBrowser();
    for (unsigned i = 1; i <= list->size(); ++i)
        browser->pages.push_back(
            {localString::wstringToUpper(list->valueGetPresentation(i)), list->valueGetAsPointer(i)->toString()});
    browser->pageOpen(u"main.htm");
    browser->history = {u"main.htm"};
    browser->historyIndex = 0;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        browser->resize(static_cast<int>((area.right() - area.left() + 1) * 0.75),
                        static_cast<int>((area.bottom() - area.top() + 1) * 0.75));
    }
    localValueList parameters;
    parameters.valueAdd(QCoreApplication::translate("builtinsWidgets", "Справка").toStdU16String(), u"title");
    parameters.valueAdd(localVCL::pictureAsBase64, u"iconAsBase64");
    localVCL::showWidget(browser, &parameters);
    result->setVal(1);
    return true;
}

} // namespace

std::u16string dateChooseAsStdWString(const std::u16string& date) { return localVCL::dateChoose(date); }

void filesListGet(std::vector<std::u16string>& names, const std::u16string& mask, const std::u16string& folder)
{
    names.clear();
    QDir dir(QString::fromStdU16String(folder));
    if (!dir.exists()) return;
    dir.setNameFilters(QStringList{QString::fromStdU16String(mask)});
    dir.setFilter(QDir::AllEntries);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& name : dir.entryList()) names.push_back(name.toStdU16String());
}

void builtinsRegisterWidgets(localBuiltinTable& table)
{
    table.add(u"MESSAGEBOX", u"ПРЕДУПРЕЖДЕНИЕ", messageBox, 1, 2);
    table.add(u"STRINGSHOW", u"СТРОКАПОКАЗАТЬ", stringShow, 1, 1);
    table.add(u"COLOR", u"ЦВЕТ", color, 1, 1);
    table.add(u"FILES", u"ФАЙЛЫ", files, 1, 2);
    table.add(u"PIXMAPASBASE64FROMFILEGET", u"", pixmapFromFileGet, 1, 1);
    table.add(u"PIXMAPASBASE64PARTGET", u"", pixmapPartGet, 3, 5);
    table.add(u"PIXMAPASBASE64SHOW", u"", pixmapShow, 1, 1);
    table.add(u"DATECHOOSEASSTRING", u"ДАТАВЫБРАТЬКАКСТРОКА", dateChooseAsString, 0, 1);
    table.add(u"___TEST", u"", test, 1, 1);
    table.add(u"___TEST__TEXTBROWSER", u"", testTextBrowser, 1, 1);
}
