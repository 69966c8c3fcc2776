#include "platform/StartupFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace platform {

StartupFonts::StartupFonts() : worker_([] { QFontDatabase::families(); }) {}

StartupFonts::~StartupFonts()
{
    finish();
}

void StartupFonts::finish()
{
    if (worker_.joinable())
        worker_.join();
}

} // namespace platform
