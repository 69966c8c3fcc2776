#include "platform/DefaultFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

std::string DefaultFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return folder.toStdString();
}

std::string GetFolderItem(const std::string& name)
{
    const QDir folder(QString::fromStdString(DefaultFolder()));
    return folder.filePath(QString::fromStdString(name)).toStdString();
}

} // namespace platform
