/*
 * Installs the loopback as the system port before the host opens index 0.
 */
#include "common/LoopbackLink.h"

LoopbackLink::LoopbackLink()
{
    loop_.install();
    host_.serial().portopen(0);
}
