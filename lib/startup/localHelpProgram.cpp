// The help program's look-up and its "not found" box.
#include "startup/localHelpProgram.h"

#include "base/localStd.h"
#include "widgets/localVCL.h"

namespace {

const char16_t* const helpProgramName = u"testHelpLocalInterpretatorUtf8.prg";

} // namespace

std::u16string helpProgramPathGet()
{
    const std::u16string folder = localStd::fileFindInStandartPath(helpProgramName);
    if (folder.empty()) {
        localVCL::messageBoxTimed(u"Файл " + std::u16string(helpProgramName) + u" не найден!", u"Help", 0);
        return std::u16string();
    }
    // The look-up answers only the folder, so the separator and the name are joined on here;
    // without the early return above, a missing file would give a path that begins with the
    // separator.
    return folder + localStd::pathSeparatorAsStdWString + helpProgramName;
}
