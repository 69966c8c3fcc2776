#pragma once

#include <QAbstractListModel>

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The rows of a Listbox, kept in the order they were added, in one buffer: every row's UTF-8
// text back to back, plus where each row starts. A new row is appended, so adding one costs
// the same however many there are, and a row costs its text and one offset. The rows are
// shown newest first: row r of the model is entry count-1-r of the buffer.
class NewestFirstModel : public QAbstractListModel {
public:
    NewestFirstModel() = default;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Adds text as row 0.
    void insertTop(const QString& text);
    // Removes every row and gives the buffer's memory back.
    void clear();
    // The text of row r (0 is the newest); empty for a row that does not exist.
    QString text(int row) const;

private:
    std::string text_;                // every row's text, oldest first
    std::vector<std::size_t> starts_; // where each row's text starts in text_
};

} // namespace platform
