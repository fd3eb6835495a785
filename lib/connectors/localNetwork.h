// localNetwork: one synchronous HTTP request (GET or POST) with Qt's network access
// manager; the request list carries "contentTypeHeader" and "requestText" pieces and
// receives "replyText" or "errorText". Runs on the calling thread, which needs a Qt event
// dispatcher (the GUI thread or a QThread); the wait runs that thread's events, user input
// excluded.
#pragma once
#include <string>

class localValueList;

class localNetwork {
public:
    localNetwork() = delete;
    virtual ~localNetwork() = default;

    // Request method codes of httpRequestExec.
    static constexpr int methodGet = 0;
    static constexpr int methodPost = 1;

    // Trims tab, line feed and blank from the method (not CR), upper-cases it and runs
    // GET or POST; any other name stores `Illegal method name "<M>"` under "errorText"
    // (when list is given) and gives false without sending anything.
    static bool httpRequestExecSync(const std::u16string& method, const std::u16string& url, localValueList* list);

    // Sends one request and waits for its end, at most the time limit. True when a reply
    // with an HTTP status came back (an error status too): its body, cut at the first zero
    // byte, goes under "replyText". Otherwise (a transport error, a body that cannot be
    // decoded, a decoded body past the size limit, the time limit) false, Qt's error text
    // (or the timeout or size text) under "errorText" and the critical box
    // "serviceRequestNotFinish()". Redirects are not followed. A GET sends no body and no
    // body headers.
    static bool httpRequestExec(int method, const std::u16string& url, localValueList* list);

    // The time limit of one request, 30000 ms unless changed (tests shorten it).
    static void timeLimitSet(int milliseconds);
    static int timeLimitGet();
    // The largest reply body read, counted after decoding (64 MiB unless changed); a longer
    // reply is a failure, whatever its transfer encoding.
    static void replySizeLimitSet(long long bytes);
    static long long replySizeLimitGet();
};

// Test routine: a plain GET with a trace line per pass of the wait, the bytes available and
// the text length, then the about box "serviceRequestFinish()" with the reply text and
// the error string; on failure the critical box. True when a reply came back.
bool HttpRequestExecSycTestFunction(const std::u16string& url);
