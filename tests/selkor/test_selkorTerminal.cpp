// selkor at a terminal: the built program driven through a pseudo-terminal with its own HOME
// and XDG_STATE_HOME. Keys are written as a terminal sends them; each step waits (10 s at
// most, a bound on a hang, not a timing) for the text that the step must show.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string up = "\033[A", left = "\033[D", right = "\033[C", home = "\033[H";

// One run of selkor on a pseudo-terminal.
class terminalRun {
public:
    terminalRun(const std::string& folder, const std::string& stateHome)
    {
        winsize size{24, 100, 0, 0};
        child = forkpty(&master, nullptr, nullptr, &size);
        if (child == 0) {
            if (chdir(folder.c_str()) != 0) _exit(127);
            std::vector<std::pair<std::string, std::string>> kept; // the sanitizer build's settings
            for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
                if (const char* value = getenv(name)) kept.emplace_back(name, value);
            clearenv();
            for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
            setenv("HOME", (folder + "/home").c_str(), 1);
            setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
            setenv("TERM", "xterm", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(LOCAL_SELKOR_PATH, "selkor", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~terminalRun()
    {
        if (child > 0 && !ended) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (master >= 0) close(master);
    }

    // Writes the keys; the text they bring is looked for from here on.
    void type(const std::string& keys)
    {
        mark = seen.size();
        for (size_t done = 0; done < keys.size();) {
            const ssize_t n = write(master, keys.data() + done, keys.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    // Reads until the text appears after the mark, and moves the mark past it; false when it
    // does not come.
    bool shows(const std::string& text)
    {
        for (int waited = 0; seen.find(text, mark) == std::string::npos; ++waited)
            if (waited == 100 || !readSome(100)) return false;
        mark = seen.find(text, mark) + text.size();
        return true;
    }
    // What selkor printed as a line of its own after the mark.
    bool showsLine(const std::string& line) { return shows("\n" + line + "\r\n"); }
    // The prompt or the continuation prompt after the mark.
    bool showsPrompt() { return shows("localInterpretatorUTF8::console "); }
    // Types QUIT; selkor's exit code.
    int quit()
    {
        type("quit\r");
        return exitCode();
    }
    // Waits for the end of selkor; its exit code, or -1.
    int exitCode()
    {
        for (int waited = 0; waited < 100 && readSome(100);) ++waited;
        int status = 0;
        pid_t ended = 0;
        for (int waited = 0; waited < 1000 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++waited) usleep(10000);
        if (ended != child) {
            kill(child, SIGKILL); // it did not end when its output did
            waitpid(child, &status, 0);
            this->ended = true;
            return -1;
        }
        this->ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return seen; }
    size_t count(const std::string& text) const
    {
        size_t n = 0;
        for (size_t at = seen.find(text); at != std::string::npos; at = seen.find(text, at + 1)) ++n;
        return n;
    }

private:
    pid_t child = -1;
    int master = -1;
    bool ended = false;
    std::string seen;
    size_t mark = 0;

    // Reads what is there within the time; false at the end of output or when nothing came.
    bool readSome(int milliseconds)
    {
        pollfd wait{master, POLLIN, 0};
        if (poll(&wait, 1, milliseconds) <= 0) return true; // nothing yet: the caller counts the waits
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return false; // EIO: selkor ended
        seen.append(buffer, static_cast<size_t>(n));
        return true;
    }
};

const std::string prompt = "localInterpretatorUTF8::console # ";
const std::string continuation = "localInterpretatorUTF8::console . ";

class SelkorTerminal : public testing::Test {
protected:
    std::string folder, state;

    void SetUp() override
    {
        char pattern[] = "/tmp/lumraSelkorPtyXXXXXX";
        folder = mkdtemp(pattern);
        state = folder + "/state";
        std::filesystem::create_directory(folder + "/home");
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    std::string history() const { return state + "/lumra/selkor_history"; }
};

// A line typed with Enter and a line it prints (none when empty).
struct step {
    std::string keys;
    std::string shown;
};

// Types the steps, each after the prompt that the one before brought.
void stepsRun(terminalRun& run, const std::vector<step>& steps)
{
    for (const step& s : steps) {
        run.type(s.keys + "\r");
        if (!s.shown.empty()) {
            EXPECT_TRUE(run.showsLine(s.shown)) << s.keys << "\n" << run.output();
        }
        ASSERT_TRUE(run.showsPrompt()) << run.output();
    }
}

struct stepsCase {
    const char* title;
    std::vector<step> steps;
};

// Each case in a run of its own.
void casesRun(const std::string& folder, const std::string& state, const std::vector<stepsCase>& cases)
{
    for (const stepsCase& c : cases) {
        SCOPED_TRACE(c.title);
        terminalRun run(folder, state);
        ASSERT_TRUE(run.showsPrompt());
        stepsRun(run, c.steps);
        EXPECT_EQ(run.quit(), 0);
    }
}

TEST_F(SelkorTerminal, EditingKeysChangeTheLineThatRuns)
{
    casesRun(folder, state,
             {
                 {"Left and Backspace", {{"? 1234" + left + left + "\x7f", "134"}}},
                 {"Home and Ctrl+A put text in front", {{"2+2" + home + "? ", "4"}, {"3*3\x01? ", "9"}}},
                 {"Ctrl+E goes to the end", {{"? 1\x01\x05" "0", "10"}}},
                 {"Ctrl+K cuts to the end", {{"? 12345\x01" + right + right + right + "\x0b", "1"}}},
                 {"Ctrl+U cuts to the start", {{"nonsense\x15? 7", "7"}}},
                 {"Ctrl+W cuts the word", {{"? 'a' + 'b' xyz\x17", "ab"}}},
                 {"Cyrillic: the cursor moves by letters", {{"? 'Пвет'" + left + left + left + left + "ри", "Привет"}}},
                 {"Ctrl+R finds an earlier line", {{"? 40+2", "42"}, {"? 0", "0"}, {"\x12" "40", "42"}}},
             });
}

// Up recalls what an earlier run typed; the history is owner-only, each line once.
TEST_F(SelkorTerminal, HistoryIsKeptBetweenRuns)
{
    {
        terminalRun first(folder, state);
        ASSERT_TRUE(first.showsPrompt());
        stepsRun(first, {{"? 6*7", "42"}, {"? 1", "1"}, {"? 6*7", "42"}});
        EXPECT_EQ(first.quit(), 0);
    }
    std::ifstream in(history());
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "? 1\n? 6*7\nquit\n");
    struct stat status;
    ASSERT_EQ(stat(history().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((state + "/lumra").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    terminalRun second(folder, state);
    ASSERT_TRUE(second.showsPrompt());
    stepsRun(second, {{up + up, "42"}}); // past "quit" to "? 6*7"
    EXPECT_EQ(second.quit(), 0);
}

TEST_F(SelkorTerminal, TabCompletesNames)
{
    std::ofstream(folder + "/demoProgram.prg") << "? 'ran the demo';\n";
    std::filesystem::create_directory(folder + "/demoFolder");
    casesRun(folder, state,
             {
                 {"a class", {{"? CLASSLOADED('VALUEL\t')", "ИСТИНА"}}},
                 {"a Cyrillic built-in, typed in lower case", {{"? строкадл\t('абв')", "3"}}},
                 {"a keyword", {{"WHIL\t 1 = 0 DO ? 1; ENDDO", ""}, {"? 5", "5"}}},
                 {"a variable of the console", {{"длинное_имя = 4", ""}, {"? длин\t * 2", "8"}}},
                 {"a program file after DO", {{"do demoP\t", "ran the demo"}}},
             });
}

TEST_F(SelkorTerminal, SecondTabListsTheChoices)
{
    terminalRun run(folder, state);
    ASSERT_TRUE(run.showsPrompt());
    run.type("? STRINGTRIM\t");
    run.type("\t");
    EXPECT_TRUE(run.shows("STRINGTRIMALL")) << run.output();
    EXPECT_TRUE(run.shows("STRINGTRIMR")) << run.output();
    stepsRun(run, {{"R('a ')", "a"}}); // the line is still there after the list
    EXPECT_EQ(run.quit(), 0);
}

// Statements over several lines run once, when their block closes, in the console's context.
TEST_F(SelkorTerminal, StatementsOverSeveralLines)
{
    terminalRun run(folder, state);
    ASSERT_TRUE(run.showsPrompt());
    stepsRun(run, {{"n = 0", ""}});
    for (const char* line : {"WHILE n < 3 DO\r", "n = n + 1; ? 'pass ' + STRING(n);\r"}) {
        run.type(line);
        ASSERT_TRUE(run.shows(continuation)) << run.output();
    }
    EXPECT_EQ(run.count("\npass"), 0u) << "nothing runs while the block is open";
    stepsRun(run, {{"ENDDO", "pass 3"}});
    EXPECT_EQ(run.count("\npass 1\r"), 1u);
    EXPECT_EQ(run.count("\npass 3\r"), 1u);

    const stepsCase cases[] = {
        {"the loop's variable stays", {{"? n", "3"}}},
        {"IF on one line", {{"IF n > 1 THEN ? 'big'; ENDIF", "big"}}},
        {"two statements on one line", {{"a = 2; ? a * 10", "20"}}},
        {"a function stays for later lines",
         {{"FUNCTION twice(v)", ""}, {"RETURN v * 2;", ""}, {"ENDFUNCTION", ""}, {"? twice(21)", "42"}}},
        {"an open bracket continues", {{"? (1 +", ""}, {"2)", "3"}}},
        {"an open quote continues", {{"? 'one", ""}, {"two'", "two"}}},
    };
    for (const stepsCase& c : cases) {
        SCOPED_TRACE(c.title);
        stepsRun(run, c.steps);
    }
    EXPECT_EQ(run.quit(), 0);
}

// Ctrl+C at the prompt drops the line or the open block and selkor goes on.
TEST_F(SelkorTerminal, CtrlCAbandonsTheLineAndTheBlock)
{
    terminalRun run(folder, state);
    ASSERT_TRUE(run.showsPrompt());
    run.type("WHILE 1 = 1 DO\r");
    ASSERT_TRUE(run.shows(continuation));
    run.type("? 'never';\r");
    ASSERT_TRUE(run.shows(continuation));
    for (const char* keys : {"\x03", "? 'typed' + 'away'\x03"}) {
        run.type(keys);
        ASSERT_TRUE(run.shows("^C")) << run.output();
        ASSERT_TRUE(run.shows("\n" + prompt)) << run.output();
    }
    stepsRun(run, {{"? 'after'", "after"}});
    EXPECT_EQ(run.count("\nnever"), 0u);
    EXPECT_EQ(run.count("typedaway"), 0u);
    EXPECT_EQ(run.quit(), 0);
    std::ifstream in(history());
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept.find("typed"), std::string::npos) << "an abandoned line is not kept";
}

// A history that cannot be kept costs one warning line; the console works as ever.
TEST_F(SelkorTerminal, UnwritableHistoryGivesOneWarning)
{
    struct row {
        const char* title;
        std::string stateHome;
        void (*make)(const std::string& stateHome);
    };
    const row rows[] = {
        {"the state folder is a file", folder + "/stateFile",
         [](const std::string& s) { std::ofstream(s) << "x"; }},
        {"the history is a folder", folder + "/stateFolder",
         [](const std::string& s) { std::filesystem::create_directories(s + "/lumra/selkor_history"); }},
        {"the history is a pipe", folder + "/statePipe",
         [](const std::string& s) {
             std::filesystem::create_directories(s + "/lumra");
             mkfifo((s + "/lumra/selkor_history").c_str(), 0600);
         }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.title);
        r.make(r.stateHome);
        terminalRun run(folder, r.stateHome);
        ASSERT_TRUE(run.showsPrompt());
        stepsRun(run, {{"? 11", "11"}, {"? 12", "12"}});
        EXPECT_EQ(run.quit(), 0);
        EXPECT_EQ(run.count("selkor: the history is not kept"), 1u) << run.output();
    }
}

} // namespace
