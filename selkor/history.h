// selkor's history: the lines typed at its terminal prompt, kept between runs in
// "$XDG_STATE_HOME/lumra/selkor_history" (default ~/.local/state/lumra/), an owner-only
// folder and file: at most 1,000 lines, each line once, the newest last. A history that
// cannot be read or written costs one warning line on standard error and nothing more.
#pragma once
#include <string>
#include <vector>

class selkorHistory {
public:
    static constexpr std::size_t limit = 1000;

    // The file's name from the environment; empty when neither XDG_STATE_HOME nor HOME says.
    static std::string fileNameDefault();
    // Makes the folder (owner-only) and reads the file when it exists.
    explicit selkorHistory(const std::string& fileName);

    const std::vector<std::string>& lines() const { return entries; }
    // Adds the line (an earlier equal line taken out, the oldest past the limit dropped) and
    // writes it: appended to the file, or the file rewritten when lines were taken out.
    // True when lines before the new one changed.
    bool add(const std::string& line);

private:
    std::string fileName;
    std::vector<std::string> entries;
    bool broken = false; // warned once: the file is left alone from then on

    bool folderMake();
    void read();
    void append(const std::string& line);
    void rewrite();
    void warn(const std::string& what, int error);
};
