// selkor's line editor (lineEditor.h), on libedit.
#include "lineEditor.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <histedit.h>
#include <iostream>
#include <termios.h>
#include <unistd.h>

#include "base/localString.h"
#include "completion.h"

namespace {

const std::size_t lineLengthLimit = 65531; // what the stream reader takes

std::u16string utf16Of(const wchar_t* begin, const wchar_t* end)
{
    std::u16string text;
    for (const wchar_t* p = begin; p < end; ++p) {
        const char32_t c = static_cast<char32_t>(*p);
        if (c >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(c);
        }
    }
    return text;
}

std::wstring wideOf(const std::u16string& text)
{
    std::wstring wide;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            wide += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            wide += static_cast<wchar_t>(c);
        }
    }
    return wide;
}

lineEditor* editorOf(EditLine* editor)
{
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    return static_cast<lineEditor*>(data);
}

} // namespace

lineEditor::lineEditor(localContextUTF8* context, const std::string& historyFileName)
    : context(context), kept(historyFileName)
{
    std::setlocale(LC_CTYPE, ""); // libedit reads and measures the typed characters by it
    editor = el_init("selkor", stdin, stdout, stderr);
    el_set(editor, EL_CLIENTDATA, this);
    el_set(editor, EL_EDITOR, "emacs");
    el_set(editor, EL_PROMPT, &lineEditor::promptOf);
    // Ctrl+C reaches the editor as a key while a line is typed (it abandons the line) and
    // stays the interrupt while a statement runs.
    el_set(editor, EL_SETTY, "-d", "-isig", nullptr);
    el_set(editor, EL_ADDFN, "selkor-interrupt", "abandon the line", &lineEditor::interruptKey);
    el_set(editor, EL_BIND, "^C", "selkor-interrupt", nullptr);
    el_set(editor, EL_ADDFN, "selkor-complete", "complete the word", &lineEditor::completeKey);
    el_set(editor, EL_BIND, "^I", "selkor-complete", nullptr);
    el_set(editor, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    el_set(editor, EL_BIND, "^W", "ed-delete-prev-word", nullptr);
    el_set(editor, EL_BIND, "^U", "vi-kill-line-prev", nullptr);
    for (const char* home : {"\033[H", "\033OH", "\033[1~", "\033[7~"})
        el_set(editor, EL_BIND, home, "ed-move-to-beg", nullptr);
    for (const char* end : {"\033[F", "\033OF", "\033[4~", "\033[8~"})
        el_set(editor, EL_BIND, end, "ed-move-to-end", nullptr);
    el_set(editor, EL_BIND, "\033[3~", "ed-delete-next-char", nullptr);
    el_set(editor, EL_BIND, "\033[1;5D", "ed-prev-word", nullptr);
    el_set(editor, EL_BIND, "\033[1;5C", "em-next-word", nullptr);

    recalled = history_init();
    HistEvent event;
    history(recalled, &event, H_SETSIZE, static_cast<int>(selkorHistory::limit));
    el_set(editor, EL_HIST, history, recalled);
    recalledFill();
}

lineEditor::~lineEditor()
{
    el_end(editor);
    history_end(recalled);
}

void lineEditor::recalledFill()
{
    HistEvent event;
    history(recalled, &event, H_CLEAR);
    for (const std::string& line : kept.lines()) history(recalled, &event, H_ENTER, line.c_str());
}

localConsoleReader::outcome lineEditor::lineRead(const char* prompt, std::string& line)
{
    std::cout.flush();
    if (!std::cout) return outcome::end;
    promptNow = prompt;
    interrupted = false;
    listedAt.clear();
    el_resize(editor); // the window may have changed while a statement ran
    // libedit takes the terminal over only once the prompt is out: until then keys would be
    // echoed and read by the terminal's own line editing, and Ctrl+C would be a signal.
    termios cooked;
    const bool terminal = ::tcgetattr(STDIN_FILENO, &cooked) == 0;
    if (terminal) {
        termios quiet = cooked;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        quiet.c_cc[VMIN] = 1;
        quiet.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    int count = 0;
    const char* typed = el_gets(editor, &count);
    if (terminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
    if (interrupted) return outcome::interrupted;
    if (typed == nullptr || count <= 0) { // Ctrl+D on an empty line, or the terminal gone
        std::fputs("\n", stdout);
        std::fflush(stdout);
        return outcome::end;
    }
    line.assign(typed, static_cast<std::size_t>(count));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.size() > lineLengthLimit) return outcome::tooLong;
    if (line.find_first_not_of(" \t") != std::string::npos) {
        if (kept.add(line)) {
            recalledFill();
        } else {
            HistEvent event;
            history(recalled, &event, H_ENTER, line.c_str());
        }
    }
    return outcome::line;
}

char* lineEditor::promptOf(EditLine* editor) { return &editorOf(editor)->promptNow[0]; }

// Ctrl+C: the line ends, marked "^C", and the console drops it.
unsigned char lineEditor::interruptKey(EditLine* editor, int)
{
    editorOf(editor)->interrupted = true;
    const LineInfoW* line = el_wline(editor);
    el_cursor(editor, static_cast<int>(line->lastchar - line->cursor));
    el_winsertstr(editor, L"^C");
    el_push(editor, "\n");
    return CC_REFRESH;
}

unsigned char lineEditor::completeKey(EditLine* editor, int) { return editorOf(editor)->complete(); }

// Tab: the word before the cursor becomes what all its choices begin with; a second Tab
// that can add nothing lists the choices.
unsigned char lineEditor::complete()
{
    const LineInfoW* line = el_wline(editor);
    const std::u16string before = utf16Of(line->buffer, line->cursor);
    const completionChoices choices = completionFind(before, context);
    if (choices.names.empty()) return CC_ERROR;
    const std::u16string typed = before.substr(choices.wordStart);
    const std::u16string common = completionCommonBeginning(choices.names);
    if (common.size() > typed.size() || (choices.names.size() == 1 && common != typed)) {
        el_deletestr(editor, static_cast<int>(wideOf(typed).size()));
        el_winsertstr(editor, wideOf(common).c_str());
        listedAt = before.substr(0, choices.wordStart) + common;
        return CC_REFRESH;
    }
    if (choices.names.size() == 1) return CC_NORM;
    if (listedAt != before) {
        listedAt = before;
        return CC_ERROR;
    }
    choicesList(choices.names);
    return CC_REDISPLAY;
}

// The choices in columns below the line, which is then shown again.
void lineEditor::choicesList(const std::vector<std::u16string>& names)
{
    std::size_t width = 0;
    for (const std::u16string& name : names) width = std::max(width, wideOf(name).size());
    width += 2;
    int terminalWidth = 80;
    el_get(editor, EL_GETTC, "co", &terminalWidth);
    const std::size_t columns = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(terminalWidth, 1)) / width);
    std::string text = "\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += localString::wstringToStdStringMultibyte(names[i]);
        const bool lineEnds = (i + 1) % columns == 0 || i + 1 == names.size();
        text += lineEnds ? std::string("\n") : std::string(width - wideOf(names[i]).size(), ' ');
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}
