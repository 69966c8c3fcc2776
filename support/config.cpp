#include "support/config.h"

#include <QByteArray>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/DefaultFolder.h"
#include "platform/SameText.h"

namespace config {

QString filename;
std::array<QString, entryCount> parray;
bool cfound = false;
QDateTime creationdate;
QDateTime moddate;

namespace {

QString settingsPath()
{
    return QString::fromStdString(platform::GetFolderItem(filename.toStdString()));
}

// One line without its line end; a CR before the LF goes too, so files written with CR LF
// line ends load the same.
QString withoutLineEnd(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

void readEntries(QFile& file)
{
    for (QString& entry : parray) {
        if (file.atEnd())
            return;
        entry = withoutLineEnd(file.readLine());
    }
}

} // namespace

void initconfig(const QString& base)
{
    parray.fill(QString());
    creationdate = QDateTime();
    moddate = QDateTime();
    filename = base + QStringLiteral(".ini");

    const QString path = settingsPath();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return;
    creationdate = info.birthTime();
    moddate = info.lastModified();

    // A file that exists but cannot be read loads as empty settings.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        readEntries(file);
}

int findconfig(const QString& key)
{
    cfound = false;
    for (int i = 0; i < pairCount; ++i) {
        const QString& k = parray[static_cast<std::size_t>(2 * i)];
        if (k.isEmpty())
            return i;
        if (platform::SameText(k, key)) {
            cfound = true;
            return i;
        }
    }
    return -1;
}

QString getstring(const QString& key)
{
    const int i = findconfig(key);
    if (!cfound)
        return QString();
    return parray[static_cast<std::size_t>(2 * i + 1)];
}

QString getfont(const QString& key)
{
    const QString font = getstring(key);
    return font.isEmpty() ? QStringLiteral("Tahoma") : font;
}

void putconfig(const QString& key, const QString& value)
{
    const int i = findconfig(key);
    if (i < 0)
        return; // every pair holds another key: no room, the table stays as it is
    parray[static_cast<std::size_t>(2 * i)] = key;
    QString& stored = parray[static_cast<std::size_t>(2 * i + 1)];
    if (platform::SameText(stored, value))
        return;
    stored = value;
    saveconfig();
}

void saveconfig()
{
    const QString path = settingsPath();
    if (path.isEmpty())
        return;
    // The default folder comes into being with the first file saved in it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const QString& entry : parray) {
        file.write(entry.toUtf8());
        file.write("\n", 1);
    }
    // A failed write or rename leaves the previous file in place.
    file.commit();
}

} // namespace config
