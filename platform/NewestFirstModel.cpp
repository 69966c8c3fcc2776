/*
 * Serves the newest-first model from the append-only buffer: inserts append UTF-8 and an offset,
 * and reads map a row to its byte range.
 */
#include "platform/NewestFirstModel.h"

#include <climits>

namespace platform {

int NewestFirstModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(starts_.size());
}

QVariant NewestFirstModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return text(index.row());
}

void NewestFirstModel::insertTop(const QString& text)
{
    // Row numbers are ints: a list that full (tens of gigabytes of text) takes no more rows.
    if (starts_.size() >= static_cast<std::size_t>(INT_MAX))
        return;
    const QByteArray utf8 = text.toUtf8();
    // Views hear of an insert at row 0, though the buffer grows at its end.
    beginInsertRows({}, 0, 0);
    starts_.push_back(text_.size());
    text_.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    endInsertRows();
}

void NewestFirstModel::clear()
{
    beginResetModel();
    // Swapping with empty containers gives their capacity back, which clear() alone would keep.
    std::string().swap(text_);
    std::vector<std::size_t>().swap(starts_);
    endResetModel();
}

QString NewestFirstModel::text(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= starts_.size())
        return {};
    const std::size_t entry = starts_.size() - 1 - static_cast<std::size_t>(row);
    const std::size_t begin = starts_[entry];
    // With starts 0, 3, 7 and 10 bytes of text, row 0 is entry 2 and spans bytes 7 to 10; the
    // newest entry runs to the buffer's end.
    const std::size_t end = entry + 1 < starts_.size() ? starts_[entry + 1] : text_.size();
    return QString::fromUtf8(text_.data() + begin, static_cast<qsizetype>(end - begin));
}

} // namespace platform
