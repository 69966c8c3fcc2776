/*
 * Keeps the installed accessor and forwards main() to it; main() asserts that install ran first.
 */
#include "p2link/MainLink.h"

#include <cassert>

namespace {
MainLink& (*mainAccessor)() = nullptr;
}

MainLink& MainLink::main()
{
    assert(mainAccessor && "no main window accessor installed");
    return mainAccessor();
}

void MainLink::install(MainLink& (*accessor)())
{
    mainAccessor = accessor;
}
