// local1CV77: the wrapper's calls on the automation server; Cyrillic member texts go as
// code page 1251 bytes.
#include "local1CV77.h"

#include <QCoreApplication>

#include "platform/localAxCall.h"

namespace {

// The calls take the member as a char pointer, so Cyrillic has to become bytes first; ASCII
// literals such as "RMTrade" go directly.
QByteArray cp1251(const QString& member) { return localAxCall::memberFromText(member); }

} // namespace

local1CV77::local1CV77() : localAxObject(QStringLiteral("V77.Application")) {}

local1CV77::local1CV77(localAxObject*) : localAxObject(QStringLiteral("V77.Application")) {}

local1CV77::~local1CV77() = default;

QString local1CV77::dataPathDefault()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/test1Csmal/");
}

bool local1CV77::connect(const QString& path)
{
    const QString command = QStringLiteral("/D ") + (path.isEmpty() ? dataPathDefault() : path);
    // Read before Initialize, which takes this value as its first argument.
    const QVariant token = dynamicCall("RMTrade");
    dynamicCall("Initialize(const QVariant&, const QVariant&, const QVariant&)", token, command, QStringLiteral(""));
    // Initialize's own answer is dropped; being able to create this object is what counts as
    // connected.
    return querySubObject("CreateObject(const QVariant&)", QStringLiteral("Текст")) != nullptr;
}

bool local1CV77::connect() { return connect(dataPathDefault()); }

QString local1CV77::evalExpr(const QString& expression)
{
    return dynamicCall("EvalExpr(const QVariant&)", expression).toString();
}

local1CV77::object_t local1CV77::catalogCreate(const QString& catalogName)
{
    // "Товары" asks for "Справочник.Товары"; the name travels as an argument, not in the member
    // text, so it skips cp1251.
    return object_t(this, querySubObject("CreateObject(const QVariant&)", QStringLiteral("Справочник.") + catalogName));
}

local1CV77::object_t::object_t(local1CV77* ownerGiven, localAxObject* objectGiven)
    : object(objectGiven), owner(ownerGiven)
{
}

QVariant local1CV77::object_t::call(const QString& member)
{
    // The temporary byte array lives until the call returns, which keeps constData valid. Without
    // an object the invalid QVariant turns into "" or 0 in the callers.
    return object ? object->dynamicCall(cp1251(member).constData()) : QVariant();
}

int local1CV77::object_t::findByCode(const QString& code)
{
    // The code is written into the member text in quotes: 15 gives НайтиПоКоду("15").
    return call(QStringLiteral("НайтиПоКоду(\"") + code + QStringLiteral("\")")).toInt();
}

QString local1CV77::object_t::methodCall(const QString& member) { return call(member).toString(); }

local1CV77::object_t* local1CV77::object_t::subObjectGet(const QString& member)
{
    // The caller owns the handle and gets one even when no object came back, so test its object
    // field, not the pointer.
    return new object_t(owner, object ? object->querySubObject(cp1251(member).constData()) : nullptr);
}

QString local1CV77::object_t::kind() { return call(QStringLiteral("Kind()")).toString(); }

int local1CV77::object_t::selected() { return call(QStringLiteral("Выбран()")).toInt(); }

// Starts the walk over the elements: call it once, then itemGet until that answers 0.
int local1CV77::object_t::itemsSelect() { return call(QStringLiteral("ВыбратьЭлементы()")).toInt(); }

// Moves to the next element, which code() and name() then read.
int local1CV77::object_t::itemGet() { return call(QStringLiteral("ПолучитьЭлемент()")).toInt(); }

QString local1CV77::object_t::code() { return call(QStringLiteral("Код")).toString(); }

QString local1CV77::object_t::name() { return call(QStringLiteral("Наименование")).toString(); }
