/*
 * Runs the reader on a worker thread from construction. finish joins it at most once, and the
 * destructor calls finish.
 */
#include "platform/StartupFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace platform {

StartupFonts::StartupFonts(Reader reader) : worker_(std::move(reader)) {}

StartupFonts::~StartupFonts()
{
    finish();
}

void StartupFonts::finish()
{
    if (worker_.joinable())
        worker_.join();
}

void StartupFonts::readDatabase()
{
    QFontDatabase::families();
}

} // namespace platform
