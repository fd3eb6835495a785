// localCoutBuffer: std::cout's buffer in the GUI programs; turns the byte stream into one
// COUT(QString) signal per line. Any thread may write: each keeps its own open line, and
// events are processed after a line only on the GUI thread.
#pragma once
#include <QObject>
#include <QString>
#include <map>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>

class localCoutBuffer : public QObject, public std::basic_streambuf<char> {
    Q_OBJECT
public:
    localCoutBuffer();
    ~localCoutBuffer() override; // open lines are dropped unsent

signals:
    void COUT(QString line);

protected:
    // Takes one byte: a line feed emits the writing thread's line (read up to its first
    // zero byte, as UTF-8, without the line feed); any other byte joins that line.
    int overflow(int c) override;

private:
    std::mutex linesLock;
    std::map<std::thread::id, std::string> lines; // the open line of each writing thread
};
