// localClassV77: the V77 declaration, its method function and the calls each method makes
// on the automation server. V77 values count no references; every object is kept until
// exit by the process-lifetime owner of class objects, which then releases it.
#include "connectors/localClassV77.h"

#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localLoadableClasses.h"
#include "platform/localAxCall.h"
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localScriptClass.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

namespace {

using argsType = std::vector<localValueDescription*>;
using localClassMethodArgs::isNumber;
using localClassMethodArgs::isString;

const char* const component = "localInterpretatorUTF8";

using v77Call = localScriptClassBase<localClassV77>::call_t;

// A line with the method function's trace suffix.
void traceLine(const std::string& text, int line)
{
    std::cout << text << localStd::tracePos("classImplementationMethodFunction", component, line) << std::endl;
}

// Exactly count arguments, every one a string.
bool stringsOnly(v77Call& c, std::size_t count)
{
    if (!c.argsCount(count, count)) return false;
    for (const localValueDescription* v : c.args)
        if (!isString(v)) return c.fail(localReturnStateArgType);
    return true;
}

QString text(const localValueDescription* v) { return QString::fromStdU16String(v->wStr); }

// A Cyrillic member text as the server takes it.
QByteArray cp1251(const std::u16string& member) { return localAxCall::memberFromText(member); }

// Calls on the object's automation object; a released object answers nothing.
QVariant serverCall(localClassV77& self, const QByteArray& member, const QVariantList& args = {})
{
    return self.comObject ? self.comObject->dynamicCall(member.constData(), args) : QVariant();
}

localAxObject* serverSubObject(localClassV77& self, const QByteArray& member, const QVariantList& args = {})
{
    return self.comObject ? self.comObject->querySubObject(member.constData(), args) : nullptr;
}

void textResult(v77Call& c, const QVariant& answer) { c.result->setValString(answer.toString().toStdU16String()); }

void v77Delete(void* object) { delete static_cast<localClassV77*>(object); }

localClassV77* v77Keep(localClassV77* object)
{
    localClassDeclaration::keepObjectForProcess(object, v77Delete);
    return object;
}

// A V77 object on a server object obtained through c.self; it counts as connected.
void subObjectResult(v77Call& c, localAxObject* sub)
{
    localClassV77* made = v77Keep(new localClassV77(sub, c.self.comObject));
    made->connected = true;
    c.result->setVal(made, localClassV77::getClassDeclaration());
}

bool toStringMethod(v77Call& c)
{
    if (!c.argsCount(0, 0)) return false;
    c.result->setValString(u"объект класса [V77] ");
    return true;
}

// CONNECT (path [, exclusive [, user [, password]]]): connected is set before the attempt
// and cleared when the probe object does not come back; the answer is the outcome.
bool connectMethod(v77Call& c)
{
    if (!c.argsCount(1, 4)) return false;
    const argsType& a = c.args;
    if (!isString(a[0])) return c.fail(localReturnStateArgType);
    if (a.size() > 1 && !isNumber(a[1]) && a[1]->type != localValueDescription::typeBoolean)
        return c.fail(localReturnStateArgType);
    for (std::size_t i = 2; i < a.size(); ++i)
        if (!isString(a[i])) return c.fail(localReturnStateArgType);
    const bool exclusive = a.size() > 1 && a[1]->num > 0;
    const std::u16string user = a.size() > 2 ? a[2]->wStr.str() : u"";
    const std::u16string password = a.size() > 3 ? a[3]->wStr.str() : u"";

    const std::string mode = exclusive ? "в МОНОПОЛЬНОМ режиме" : "";
    const std::string where = " к БД по адресу :[" + u8(a[0]->wStr) + "]";
    traceLine("Пытаемся подключиться " + mode + where, __LINE__);
    c.self.connected = true;
    std::u16string command = u"/D " + a[0]->wStr;
    if (exclusive) command += u" /M ";
    if (!user.empty()) command += u" /N" + user;
    if (!password.empty()) command += u" /P" + password;

    const QVariant token = serverCall(c.self, "RMTrade");
    serverCall(c.self, "Initialize(const QVariant&, const QVariant&, const QVariant&)",
               {token, QString::fromStdU16String(command), QStringLiteral("")});
    const bool made = serverSubObject(c.self, "CreateObject(const QVariant&)", {QStringLiteral("Text")}) != nullptr;
    if (made) {
        traceLine("Удачно подключился " + mode + where, __LINE__);
    } else {
        traceLine("Не получилось подключиться " + mode + where, __LINE__);
        c.self.connected = false;
    }
    c.result->setValBool(made);
    return true;
}

// Disconnects and deletes the automation object with the objects made from it.
void serverRelease(localClassV77& self)
{
    self.connected = false;
    delete self.comObject.data(); // the guard reads null from here on
}

// Connected while the flag is set and the automation object is still there.
bool connectedNow(const localClassV77& self) { return self.connected && !self.comObject.isNull(); }

bool isConnectedMethod(v77Call& c)
{
    if (!c.argsCount(0, 0)) return false;
    c.result->setValBool(connectedNow(c.self));
    return true;
}

bool createObjectMethod(v77Call& c)
{
    if (!stringsOnly(c, 1)) return false;
    localAxObject* sub = serverSubObject(c.self, "CreateObject(const QVariant&)", {text(c.args[0])});
    if (!sub) return c.fail(localReturnStateObjectCreate);
    subObjectResult(c, sub);
    return true;
}

bool evaluateMethod(v77Call& c)
{
    if (!stringsOnly(c, 1)) return false;
    textResult(c, serverCall(c.self, "EvalExpr(const QVariant&)", {text(c.args[0])}));
    return true;
}

bool executeBatchMethod(v77Call& c)
{
    if (!stringsOnly(c, 1)) return false;
    textResult(c, serverCall(c.self, "ExecuteBatch(const QVariant&)", {text(c.args[0])}));
    return true;
}

bool getAttribMethod(v77Call& c)
{
    if (!stringsOnly(c, 1)) return false;
    textResult(c, serverCall(c.self, cp1251(u"ПолучитьАтрибут(/const QString&/)"), {text(c.args[0])}));
    return true;
}

// GETATTRIBASOBJ77 (name): the attribute's text, then the server object of that name
// (28 when none comes back; the result keeps the text).
bool getAttribAsObjectMethod(v77Call& c)
{
    if (!getAttribMethod(c)) return false;
    localAxObject* sub = serverSubObject(c.self, cp1251(c.args[0]->wStr));
    if (!sub) return c.fail(localReturnStateObjectCreate);
    subObjectResult(c, sub);
    return true;
}

// GETITEM and SELECTITEMS ([number]): "0" for the number 0, else "1"; the answer as an integer.
bool itemsCall(v77Call& c, const std::u16string& member)
{
    if (!c.argsCount(0, 1)) return false;
    if (c.args.size() == 1 && !isNumber(c.args[0])) return c.fail(localReturnStateArgType);
    const bool zero = c.args.size() == 1 && c.args[0]->num == 0;
    c.result->setVal(serverCall(c.self, cp1251(member), {QString(zero ? "0" : "1")}).toInt());
    return true;
}

bool getItemMethod(v77Call& c) { return itemsCall(c, u"ПолучитьЭлемент(/const QString&/)"); }

bool selectItemsMethod(v77Call& c) { return itemsCall(c, u"ВыбратьЭлементы(/const QString&/"); }

bool findByCodeMethod(v77Call& c)
{
    if (!stringsOnly(c, 1)) return false;
    c.result->setVal(serverCall(c.self, cp1251(u"НайтиПоКоду(/const QString&/"), {text(c.args[0])}).toInt());
    return true;
}

// The second argument of METHODCALL as the server takes it: a text, a number, the
// automation object of a V77 value; anything else is an empty argument.
QVariant methodCallArgument(const localValueDescription* v)
{
    if (isString(v)) return text(v);
    if (isNumber(v)) return v->num;
    if (v->type == localValueDescription::typeObject && v->object &&
        v->objectClass == localClassV77::getClassDeclaration()) {
        const localClassV77* other = static_cast<const localClassV77*>(v->object);
        return other->comObject ? other->comObject->asVariant() : QVariant();
    }
    return QVariant();
}

bool methodCallMethod(v77Call& c)
{
    if (!c.argsCount(1, 2)) return false;
    if (!isString(c.args[0])) return c.fail(localReturnStateArgType);
    if (c.args.size() == 1) {
        textResult(c, serverCall(c.self, cp1251(c.args[0]->wStr + u"()")));
        return true;
    }
    const QVariant argument = methodCallArgument(c.args[1]);
    textResult(c, serverCall(c.self, cp1251(c.args[0]->wStr + u"(/const QVariant&/)"), {argument}));
    return true;
}

// QUIT: a connected object asks the server to exit and keeps everything when it refuses;
// otherwise, or once it has exited, the automation object is released. Answers true then.
bool quitMethod(v77Call& c)
{
    traceLine(u8(c.name), __LINE__);
    if (!c.argsCount(0, 0)) return false;
    if (connectedNow(c.self)) {
        bool ok = false;
        const int answer =
            serverCall(c.self, "ExecuteBatch(const QVariant&)", {QStringLiteral("ExitSystem()")}).toInt(&ok);
        if (!ok || answer != 1) {
            c.result->setValBool(false);
            return true;
        }
    }
    serverRelease(c.self);
    c.result->setValBool(true);
    return true;
}

// YYYYMMDD as DD.MM.YY; any other length gives "" and the doubtful-parameter line.
std::u16string dateConvert(const std::u16string& date, const std::string& label)
{
    const std::string tail = "] для функции BOOKKEEPINGTOTALSDOQUERY215 ";
    if (date.size() != 8) {
        traceLine("Сомнительный параметр " + label + " [" + u8(date) + tail, __LINE__);
        return u"";
    }
    const std::u16string converted = date.substr(6, 2) + u"." + date.substr(4, 2) + u"." + date.substr(2, 2);
    traceLine(label + " [" + u8(converted) + tail, __LINE__);
    return converted;
}

// __BOOKKEEPINGTOTALSDOQUERY215 (date1, date2, account): the fixed accounting query;
// state 16 for an empty account, after the first server call.
bool bookkeepingQueryMethod(v77Call& c)
{
    if (!stringsOnly(c, 3)) return false;
    std::u16string date1 = dateConvert(c.args[0]->wStr, "date1");
    std::u16string date2 = dateConvert(c.args[1]->wStr, "date2");
    const std::u16string& account = c.args[2]->wStr;
    serverCall(c.self,
               cp1251(u"использоватьСубконто(/const QVariant&/,/const QVariant&/,/const QVariant&/,/const QVariant&/)"),
               {QStringLiteral("Товары"), 0, 1, 1});
    if (date1.empty()) date1 = u"01.01.20";
    if (date2.empty()) date2 = u"31.01.20";
    if (account.empty()) {
        traceLine("Расчет по группе счетов пока не реализован!! ", __LINE__);
        return c.fail(localReturnStateCodeError);
    }
    traceLine("Счет [" + u8(account) + "] для функции BOOKKEEPINGTOTALSDOQUERY215 ", __LINE__);
    textResult(c, serverCall(c.self, cp1251(u"ВыполнитьЗапрос(/const QString&/,/const QString&/,/const QString&/,,2)"),
                             {QString::fromStdU16String(date1), QString::fromStdU16String(date2),
                              QString::fromStdU16String(account)}));
    return true;
}

// "~" (and the empty name on an object): releases the automation object; the V77 object
// itself stays with its process-lifetime owner.
bool comObjectRelease(v77Call& c)
{
    std::cout << localStd::tracePos("classImplementationMethodFunction", component, __LINE__).substr(1) << std::endl;
    std::cout << localStd::tracePos("~localClassV77", component, __LINE__).substr(1) << std::endl;
    serverRelease(c.self);
    c.result->setValBool(true);
    return true;
}

using v77Method_t = localScriptClassBase<localClassV77>::method_t;

// The methods in declaration order; the declaration and the dispatch both read this table.
const localClassMethodTable<v77Method_t>& v77Methods()
{
    static const localClassMethodTable<v77Method_t> table{
        {u"TOSTRING", u"СТРОКА", toStringMethod},
        {u"__BOOKKEEPINGTOTALSDOQUERY215", u"__БУХГАЛТЕРСКИЕИТОГИВЫПОЛНИТЬЗАПРОС215", bookkeepingQueryMethod},
        {u"CONNECT", u"ПОДКЛЮЧИТЬ", connectMethod},
        {u"CREATEOBJECT", u"СОЗДАТЬОБЪЕКТ", createObjectMethod},
        {u"EVALUATE", u"ВЫЧИСЛИТЬ", evaluateMethod},
        {u"EXECUTEBATCH", u"ВЫПОЛНИТЬКОМАНДУ", executeBatchMethod},
        {u"ISCONNECTED", u"ПОДКЛЮЧЕН", isConnectedMethod},
        {u"GETATTRIB", u"ПОЛУЧИТЬАТРИБУТ", getAttribMethod},
        {u"GETATTRIBASOBJ77", u"ПОЛУЧИТЬАТРИБУТКАКОБЪЕКТ77", getAttribAsObjectMethod},
        {u"GETITEM", u"ПОЛУЧИТЬЭЛЕМЕНТ", getItemMethod},
        {u"FINDBYCODE", u"НАЙТИПОКОДУ", findByCodeMethod},
        {u"METHODCALL", u"МЕТОДВЫЗВАТЬ", methodCallMethod},
        {u"QUIT", u"ЗАВЕРШИТЬРАБОТУСИСТЕМЫ", quitMethod},
        {u"SELECTITEMS", u"ВЫБРАТЬЭЛЕМЕНТЫ", selectItemsMethod},
    };
    return table;
}

// V77 values count no references; "" and "~" on an object release its server object.
struct v77Class : localScriptClassBase<localClassV77> {
    static constexpr const char16_t* nameLat = u"V77";
    static constexpr const char16_t* nameRus = u"V77";
    static constexpr const char16_t* description = u"класс доступа к базам данных 1C версии 7.7";
    static constexpr const char16_t* slotOwner = u"localClassV77::classImplementationMethodFunction";
    static constexpr bool destructorMember = false;
    static const table_t& methods() { return v77Methods(); }
    static bool releasedBy(const std::u16string& name) { return name.empty() || name == u"~"; }
    static bool release(call_t& call) { return comObjectRelease(call); }
    static void membersBefore(localClassDeclaration* d, classImplementationMethodFunction_t)
    {
        d->memberAdd(u"SELF", nullptr, nullptr, localClassV77::classImplementationAttribGetFunction);
    }
    static bool construct(localReturnStateType&, localContextUTF8*, localValueDescription* result)
    {
        result->setVal(v77Keep(new localClassV77()), localClassV77::getClassDeclaration());
        return true;
    }
};

} // namespace

localClassV77::localClassV77(localAxObject* object, localAxObject* parentObject)
{
    if (!object) {
        object = new localAxObject(QStringLiteral("V77.Application"));
        parentObject = object;
    } else if (!parentObject) {
        std::cout << "Error!!! exit(EXIT_FAILURE)" << localStd::tracePos("localClassV77", component, __LINE__)
                  << std::endl;
    }
    comObject = object;
    parent = parentObject;
}

localClassV77::~localClassV77() { delete comObject.data(); }

localClassDeclaration* localClassV77::getClassDeclaration() { return localScriptClass<v77Class>::declaration(); }

const classImplementationMethodFunction_t localClassV77::classImplementationMethodFunction =
    localScriptClass<v77Class>::methodFunction;

bool localClassV77::classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8*, void const*&,
                                                         const std::u16string&, localValueDescription*& result)
{
    localMemoryManager::resultNullCheck(result, u"localClassV77::classImplementationAttribGetFunction");
    state = localReturnStateMethodUnknown;
    return false;
}

void localClassV77::loadableAdd()
{
    localLoadableClasses::add(u"V77", u"",
                              [] { return std::vector<localClassDeclaration*>{localClassV77::getClassDeclaration()}; });
}
