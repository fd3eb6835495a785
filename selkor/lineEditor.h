// lineEditor: selkor's reader at a terminal (standard input and output both terminals, the
// terminal not in code page 866): libedit's line editing, the kept history and completion.
// Ctrl+C at the prompt abandons the line. Used on the main thread only.
#pragma once
#include <memory>
#include <string>

#include "engine/localConsoleReader.h"
#include "history.h"

class localContextUTF8;
struct editline;
struct history;

class lineEditor : public localConsoleReader {
public:
    // Names for completion come from the context; the history from the file (none if empty).
    lineEditor(localContextUTF8* context, const std::string& historyFileName);
    ~lineEditor() override;
    lineEditor(const lineEditor&) = delete;
    lineEditor& operator=(const lineEditor&) = delete;

    outcome lineRead(const char* prompt, std::string& line) override;
    bool interactive() const override { return true; }

private:
    localContextUTF8* context;
    selkorHistory kept;
    editline* editor = nullptr;
    history* recalled = nullptr; // what Up, Down and Ctrl+R walk: the kept history
    std::string promptNow;
    bool interrupted = false;
    std::u16string listedAt; // the text before the cursor at the last Tab that completed nothing

    void recalledFill();
    static char* promptOf(editline* editor);
    static unsigned char interruptKey(editline* editor, int key);
    static unsigned char completeKey(editline* editor, int key);
    unsigned char complete();
    void choicesList(const std::vector<std::u16string>& names);
};
