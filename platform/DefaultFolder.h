#pragma once

#include <string>

namespace platform {

// The application's default folder: the per-user configuration folder of p2latency
// (QStandardPaths::AppConfigLocation). It holds the settings file, and the manual dialog
// opens in it. It is made when first asked for.
std::string DefaultFolder();
// A bare file name resolved in the default folder.
std::string GetFolderItem(const std::string& name);

} // namespace platform
