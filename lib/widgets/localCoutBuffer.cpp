// localCoutBuffer: collects each thread's bytes up to a line feed and emits the line.
#include "widgets/localCoutBuffer.h"

#include <QCoreApplication>
#include <QThread>

// No put area is ever set, so each byte written reaches overflow, which gathers it in the writing
// thread's map entry and sends the line out as a signal at its line feed.
localCoutBuffer::localCoutBuffer() : QObject(nullptr) {}

localCoutBuffer::~localCoutBuffer() = default;

int localCoutBuffer::overflow(int c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    std::string line;
    {
        std::lock_guard<std::mutex> hold(linesLock);
        std::string& open = lines[std::this_thread::get_id()];
        if (c != '\n') {
            open.push_back(static_cast<char>(c));
            return c;
        }
        // Taking the text out under the lock lets the emit below run unlocked, so a slot that
        // writes to this stream does not deadlock.
        line.swap(open);
        lines.erase(std::this_thread::get_id());
    }
    emit COUT(QString::fromUtf8(line.c_str()));
    QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && QThread::currentThread() == application->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return c;
}
