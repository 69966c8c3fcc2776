#pragma once

#include <QDateTime>
#include <QString>

#include <array>

// The settings store: a process-wide table of up to 128 key/value pairs, loaded once from the
// plain-text file "<base>.ini" in the default folder and written back whole whenever a store
// changes a value.
//
// Entry 2i of the table holds the key of pair i and entry 2i+1 its value. A pair is free when
// its key is empty; the pairs fill from 0 upward and a lookup stops at the first free pair, so
// pairs after an empty key line are never consulted. Keys are compared with keys and values with
// values as whole texts, ignoring letter case; the texts keep the case they were stored with.
//
// The file holds one entry per line: 256 lines when written (LF line ends), at most the first
// 256 read (LF or CR LF). A save writes a new file beside the old one and renames it over it, so
// an interrupted save leaves the previous file whole. Nothing here shows a message: a file that
// is missing or unreadable loads as empty settings, and a file that cannot be written is left as
// it was while the table keeps the new value for the next save.
//
// UI thread only.
namespace config {

inline constexpr int pairCount = 128;
inline constexpr int entryCount = 2 * pairCount;

// Name of the settings file, base name and ".ini"; set by initconfig.
extern QString filename;
extern std::array<QString, entryCount> parray;
// Whether the last findconfig found its key.
extern bool cfound;
// Dates of the settings file as it was loaded; invalid when there was no file (the file system
// may not know a creation date at all).
extern QDateTime creationdate;
extern QDateTime moddate;

// Empties the table and loads "<base>.ini" from the default folder, if it exists.
void initconfig(const QString& base);

// The number of the key's pair, or of the first free pair when the key is absent (cfound tells
// which). When all 128 pairs hold other keys there is no pair to give: the result is -1.
int findconfig(const QString& key);

// The value stored under key, or the empty text when the key is absent.
QString getstring(const QString& key);

// getstring(key), or "Tahoma" when that is empty.
QString getfont(const QString& key);

// Stores the pair: the key takes the letter case passed, and the file is written when the value
// differs (ignoring case) from the stored one. With the table full, a new key is dropped and
// nothing changes.
void putconfig(const QString& key, const QString& value);

// Writes the whole table to the settings file.
void saveconfig();

} // namespace config
