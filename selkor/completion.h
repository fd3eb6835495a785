// Completion of the word before the cursor in a line typed at selkor's prompt: after DO the
// names of program files (.prg) and folders, elsewhere the keywords, shell words, built-in
// functions and classes in both languages and the console's variables and functions.
#pragma once
#include <string>
#include <vector>

class localContextUTF8;

struct completionChoices {
    std::size_t wordStart = 0;        // where the completed word begins in the typed text
    std::vector<std::u16string> names; // what may stand there, sorted, each once
};

// The choices for the text before the cursor, names from the context (may be null).
completionChoices completionFind(const std::u16string& beforeCursor, localContextUTF8* context);
// What every choice begins with, letters compared regardless of case, spelled as the first.
std::u16string completionCommonBeginning(const std::vector<std::u16string>& names);
