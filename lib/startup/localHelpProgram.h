// The help program of the GUI programs: "testHelpLocalInterpretatorUtf8.prg", looked for in
// the standard program folders; a missing one is said in the box "Help".
#pragma once
#include <string>

// The help program's full name; empty, after the box "Файл … не найден!", when no standard
// folder has it.
std::u16string helpProgramPathGet();
