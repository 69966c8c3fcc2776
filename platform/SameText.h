#pragma once

#include <QString>

namespace platform {

// Text equality as the framework compares strings: without regard to case.
inline bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace platform
