// The console's two stream buffers: collect bytes up to a line feed, then hand the line on.
#include "coutBufferClass.h"

#include <QCoreApplication>

#include "localConsole.h"

// No put area is set, so the stream hands over every byte singly, and text without its line feed
// stays collected here, unseen.
int coutBufferClass::overflow(int c)
{
    // An end-of-file argument carries no byte: it is answered as success and adds nothing to the
    // line.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (c != '\n') {
        line.push_back(static_cast<char>(c));
        return c;
    }
    console->outputAppend(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    line.clear();
    console->scrollToEnd();
    // Runs after the clear, since a handler run here may write to this stream again.
    QCoreApplication::processEvents();
    return c;
}

int c1outMainBufferClass::overflow(int c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (c != '\n') {
        line.push_back(static_cast<char>(c));
        return c;
    }
    emit COUT(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    line.clear();
    QCoreApplication::processEvents();
    return c;
}
