// localGuiThread: the installed hand-off and GUI-thread test, or running in place.
#include "base/localGuiThread.h"

namespace {

struct installed {
    localGuiThread::handOff_t handOff;
    localGuiThread::isHere_t isHere;
};

installed& door()
{
    static installed d;
    return d;
}

} // namespace

void localGuiThread::install(handOff_t handOff, isHere_t isHere)
{
    door().handOff = std::move(handOff);
    door().isHere = std::move(isHere);
}

bool localGuiThread::here() { return !door().handOff || !door().isHere || door().isHere(); }

void localGuiThread::run(const work_t& work)
{
    if (here())
        work();
    else
        door().handOff(work);
}
