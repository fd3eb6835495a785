// localVCL application functions: the application properties, the timed information box,
// the data-file and save-file names, and small printing and placing helpers.
#include "widgets/localVCL.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QTextEdit>
#include <QThread>
#include <QVariant>
#include <iostream>

#include "base/localDataFile.h"
#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "widgets/localCoutBuffer.h"

namespace {

const char* const component = "localVCL";
// Counted in UTF-16 units, the "..." included.
constexpr int boxTextLimit = 510;

// The address held in an application property, or null when unset or no number.
void* propertyPointer(const char* name)
{
    // Properties live on the application object, so before it is made, or after it is gone, the
    // answer is null.
    if (QCoreApplication::instance() == nullptr) return nullptr;
    bool ok = false;
    // An unset property is an invalid QVariant, whose conversion leaves ok false; that is how the
    // callers get null rather than a wild address.
    const qlonglong address = QCoreApplication::instance()->property(name).toLongLong(&ok);
    return ok ? reinterpret_cast<void*>(static_cast<quintptr>(address)) : nullptr;
}

// Maps the number of a QEvent::Type to the tail of the line eventCout prints; types outside the
// table share the default text.
const char* eventText(int type)
{
    switch (type) {
    case 2: return " == QEvent::MouseButtonPress";
    case 5: return " == QEvent::MouseMove";
    case 6: return " == QEvent::KeyPress";
    case 10: return " == QEvent::Enter";
    case 11: return " == QEvent::Leave (Mouse leaves widget's boundaries.)";
    case 12: return " == QEvent::Paint";
    case 13: return " == QEvent::Move";
    case 14: return " == QEvent::Resize";
    case 17: return " == QEvent::Show";
    case 24: return " == QEvent::WindowActivate";
    case 25: return " == QEvent::WindowDeactivate";
    case 51: return " == QEvent::ShortcutOverride";
    case 69: return " == QEvent::ChildPolished";
    case 70: return " == QEvent::ChildInserted";
    case 75: return " == QEvent::Polish";
    case 103: return " == QEvent::WindowBlocked";
    case 104: return " == QEvent::WindowUnblocked";
    case 105: return " == QEvent::WindowStateChange";
    case 183: return " == QEvent::CursorChange";
    default: return " unknown EVENT ";
    }
}

} // namespace

bool localVCL::guiThreadIs()
{
    // The cast fails for a plain QCoreApplication as well as for none, so a console program gets
    // false on each of its threads.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    return application != nullptr && QThread::currentThread() == application->thread();
}

// The cast from void* checks nothing: whoever publishes the property must store the address of the
// QMdiArea itself, and the number does not turn null when the area is destroyed.
QMdiArea* localVCL::mdiAreaGet() { return static_cast<QMdiArea*>(propertyPointer("localMdiArea")); }

QTextEdit* localVCL::messagePanelGet() { return static_cast<QTextEdit*>(propertyPointer("localMessagePanel")); }

void localVCL::coutBufferInstall()
{
    // std::cout keeps only the pointer and is still flushed while the program exits, so the buffer
    // has to outlive ordinary objects.
    localCoutBuffer* buffer = new localCoutBuffer();
    std::cout.rdbuf(buffer);
    // Needs the application object to exist. The address goes in as a qlonglong, the form
    // propertyPointer reads back.
    qApp->setProperty("localCoutBuffer", QVariant(static_cast<qlonglong>(reinterpret_cast<quintptr>(buffer))));
}

QString localVCL::applicationGetDataFullFileName() { return localDataFileNameGet(); }

void localVCL::messageBoxTimed(const std::u16string& text, const std::u16string& title, int seconds)
{
    localDialogRequest request;
    request.kind = localDialogRequest::kindInformation;
    request.title = title.empty() ? QCoreApplication::applicationName().toStdU16String() : title;
    // A text of exactly 510 is shown whole; one of 511 is cut to 507 plus three dots, 510 again.
    if (text.size() > boxTextLimit) {
        request.text = text.substr(0, boxTextLimit - 3) + u"...";
        request.detail = text;
    } else {
        request.text = text;
    }
    request.seconds = seconds;
    request.arrowCursor = true;
    localDialogSeam::ask(request);
}

std::u16string localVCL::saveFileNameGet(int codePage, const std::u16string& text, const std::u16string& caption,
                                         const std::u16string& directory, const std::u16string& filter)
{
    std::u16string name;
    if (!localDialogSeam::fileNameGet(true, caption, directory, filter, name)) return std::u16string();
    // A failed write gives the same empty name as a cancelled dialog, so the caller cannot tell
    // the two apart.
    if (!localString::save(0, static_cast<localString::possibleCodePage>(codePage), text, name))
        return std::u16string();
    return name;
}

void localVCL::qStringCout(const QString& text)
{
    std::cout << localString::wstringToStdStringMultibyte(text.toStdU16String()) << std::endl;
}

std::string localVCL::timeNowText()
{
    // In the pattern MM is the month and mm the minutes; HH counts hours from 0 to 23.
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toStdString();
}

void localVCL::eventCout(QEvent* event)
{
    const int type = static_cast<int>(event->type());
    // A mouse move starts the line with "5 == QEvent::MouseMove", followed by the time and the
    // trace position.
    std::cout << type << eventText(type) << ' ' << timeNowText()
              << localStd::tracePos("localVCL::eventCout", component, __LINE__) << std::endl;
}

// The label hides the frame's top line behind its own background, being made the
// container's child after the frame.
QWidget* localVCL::captionedFrameCreate(const std::string& caption, int x, int y, int width, int height)
{
    QWidget* container = new QWidget();
    QLabel* label = new QLabel(QString::fromUtf8(caption.c_str()));
    // No layout manages the label, so it takes its hinted size here, before its width and height
    // are read for placing it and the frame.
    label->resize(label->sizeHint());
    const int labelWidth = label->width();
    const int labelHeight = label->height();
    label->setGeometry(6, 0, labelWidth, labelHeight);
    label->setAlignment(Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    QFrame* frame = new QFrame(container);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setLineWidth(1);
    // The frame's top line runs through the middle of the caption: with height 100 and a label 16
    // high it starts at 8 and is 84 high, ending at 92.
    frame->setGeometry(0, labelHeight / 2, width, height - labelHeight);
    label->setParent(container);
    container->setGeometry(x, y, width, height);
    // The caller owns the container; deleting it deletes the frame and the label, its children.
    return container;
}

void localVCL::widgetVerticalCenterAlign(QWidget* reference, QWidget* moved)
{
    // Both positions count from the parent's corner, so the two widgets should share a parent.
    // Reference at y 10, 30 high, and moved 21 high: 10 + 15 - 10 gives y 15.
    moved->move(moved->x(), reference->y() + reference->height() / 2 - moved->height() / 2);
}
