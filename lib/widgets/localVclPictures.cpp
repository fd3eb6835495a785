// localVCL pictures: Base64 text of picture files to pictures and back, tiles of a
// picture file, and the two built-in pictures kept as Base64 text.
#include "widgets/localVCL.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include "base/localString.h"

std::u16string localVCL::defaultIconAsBase64;
std::u16string localVCL::pictureAsBase64;

namespace {

std::u16string resourceAsBase64(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) return std::u16string();
    return localString::byteArrayToBase64StdWString(file.readAll());
}

} // namespace

void localVCL::picturesLoad()
{
    defaultIconAsBase64 = resourceAsBase64(":/icons/defaultIcon.png");
    pictureAsBase64 = resourceAsBase64(":/icons/picture.png");
}

QPixmap localVCL::pixmapFromBase64(const std::u16string& text)
{
    QPixmap picture;
    picture.loadFromData(localString::base64StdWStringToByteArray(text));
    return picture;
}

std::u16string localVCL::pixmapToBase64(const QPixmap& pixmap, const std::u16string&)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!pixmap.save(&buffer, "PNG")) return std::u16string(); // a null picture
    return localString::byteArrayToBase64StdWString(bytes);
}

QPixmap localVCL::pixmapTileGet(int row, int column, const std::string& fileName)
{
    return QPixmap(QString::fromUtf8(fileName.c_str())).copy(column * 16, row * 16, 16, 16);
}
