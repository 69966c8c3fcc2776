#pragma once

#include <string>

namespace platform {

// The application's default folder: the per-user configuration folder of p2latency
// (QStandardPaths::AppConfigLocation). It holds the settings file, and the manual dialog
// opens in it. Looking it up makes nothing; whoever writes a file there, or opens the dialog
// in it, makes it first.
std::string DefaultFolder();
// A bare file name resolved in the default folder.
std::string GetFolderItem(const std::string& name);

} // namespace platform
