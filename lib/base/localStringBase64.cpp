// Base64 of localString: the alphabet, and in the Qt build the conversions
// between bytes and Base64 text (done by QByteArray).
#include "base/localString.h"

#ifdef LOCAL_QT
#include <QByteArray>
#include <QString>
#endif

std::string localString::base64_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

#ifdef LOCAL_QT
std::u16string localString::byteArrayToBase64StdWString(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    return std::u16string(encoded.constBegin(), encoded.constEnd());
}

QByteArray localString::base64StdWStringToByteArray(const std::u16string& text)
{
    return QByteArray::fromBase64(QString::fromStdU16String(text).toUtf8());
}
#endif
