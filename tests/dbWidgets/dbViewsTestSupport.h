// Helpers of the tests of the database tree, query view, structure dialog and manager: the
// SHA-256 of a file, and the windows of one kind that a test opened, deleted at its end.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

namespace dbViewsTest {

// The file's SHA-256 in hex; empty when it cannot be read.
inline std::string fileSha256(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::string();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

// The widgets of class T inside the top-level windows, in no particular order.
template <class T>
std::vector<T*> widgetsFind()
{
    std::vector<T*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (T* self = qobject_cast<T*>(top)) found.push_back(self);
        for (T* child : top->findChildren<T*>()) found.push_back(child);
    }
    return found;
}

// Top-level windows shown while the object lives; deleted (without their close questions)
// when it ends.
class windowsOpened {
public:
    windowsOpened()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) before.push_back(top);
    }
    ~windowsOpened()
    {
        std::vector<QPointer<QWidget>> opened;
        for (QWidget* top : windows()) opened.push_back(top);
        for (const QPointer<QWidget>& top : opened) delete top.data(); // a parent may have taken a child along
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    windowsOpened(const windowsOpened&) = delete;
    windowsOpened& operator=(const windowsOpened&) = delete;

    // The visible top-level windows opened since the object was made.
    std::vector<QWidget*> windows() const
    {
        std::vector<QWidget*> opened;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && std::find(before.begin(), before.end(), top) == before.end())
                opened.push_back(top);
        return opened;
    }

private:
    std::vector<QPointer<QWidget>> before;
};

} // namespace dbViewsTest
