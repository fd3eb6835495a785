// External connectors start-up: one call per connector.
#include "connectors/localConnectorsInstall.h"

#include "base/localString.h"
#include "connectors/builtinsNetwork.h"
#include "connectors/localClassV77.h"
#include "engine/builtins/builtins.h"
#include "platform/localAxCall.h"
#include "values/localClassDeclaration.h"

namespace {

// Member texts of the automation peer are code page 1251.
QString cp1251Decode(const QByteArray& bytes)
{
    return QString::fromStdU16String(localString::stdStringCp1251ToStdWstring(bytes.toStdString()));
}

QByteArray cp1251Encode(const QString& text)
{
    return QByteArray::fromStdString(localString::wstringToStdStringCp1251(text.toStdU16String()));
}

} // namespace

void localConnectorsInstall()
{
    localBuiltinTable::topicAdd(builtinsRegisterNetwork);
    localClassV77::getClassDeclaration()->guiThreadOnly = true; // its automation objects live there
    localAxCall::codePageSet(cp1251Decode, cp1251Encode);
    localClassV77::loadableAdd();
}
