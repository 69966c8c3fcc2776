#include "common/LoopbackLink.h"

LoopbackLink::LoopbackLink() : events_(host_.serial())
{
    loop_.install();
    host_.serial().portopen(0);
}
