// The console's two stream buffers, which the program does not install: coutBufferClass
// writes each line into a console, c1outMainBufferClass emits it as COUT. GUI thread.
#pragma once
#include <QObject>
#include <QString>
#include <streambuf>
#include <string>

class localConsole;

class coutBufferClass : public std::basic_streambuf<char> {
public:
    explicit coutBufferClass(localConsole* console) : console(console) {}

protected:
    // A line feed appends the collected line (UTF-8) to the console as a gray line and
    // processes pending events; any other byte joins the line.
    int overflow(int c) override;

private:
    localConsole* console;
    std::string line;
};

class c1outMainBufferClass : public QObject, public std::basic_streambuf<char> {
    Q_OBJECT
public:
    c1outMainBufferClass() = default;

signals:
    void COUT(QString line);

protected:
    // A line feed emits the collected line (UTF-8) and processes pending events.
    int overflow(int c) override;

private:
    std::string line;
};
