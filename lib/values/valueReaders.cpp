// The values' reading functions, served by the readers installed through localValueReaders;
// without them nothing can be read (state 26, an empty list).
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueReaders.h"

bool localValueDescription::fromJsonValueList(localReturnStateType& state, localContextUTF8* context,
                                              localValueList* list, localValueDescription*& result)
{
    if (const auto reader = localValueReaders::get().fromJsonValueList) return reader(state, context, list, result);
    state = localReturnStateGuiOnly;
    return false;
}

localValueList* localValueList::getFromFile(std::u16string fileName)
{
    localReturnStateType state = localReturnStateOk;
    if (const auto reader = localValueReaders::get().getFromFile) return reader(fileName, state);
    return new localValueList;
}
