/*
 * Looks up the per-user config folder through Qt and joins bare names onto it.
 */
#include "platform/DefaultFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

std::string DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString();
}

std::string GetFolderItem(const std::string& name)
{
    // QDir::filePath only builds the path string; nothing is created or checked on disk.
    const QDir folder(QString::fromStdString(DefaultFolder()));
    return folder.filePath(QString::fromStdString(name)).toStdString();
}

} // namespace platform
