#pragma once

#include <QListView>

#include <memory>

namespace platform {

class NewestFirstModel;

// A one-column list that only ever gains rows at the top (InsertRow(0, ...)) and loses them
// all at once (DeleteAllRows), as the latency list and the traffic list use it. The rows are
// kept appended in one compact buffer and shown newest first with uniform row heights, so
// adding a row costs the same with a million rows as with ten, and memory grows only by the
// row's text.
//
// UI thread only; other threads hand rows over through platform::UiQueue.
class Listbox : public QListView {
    Q_OBJECT
public:
    explicit Listbox(QWidget* parent = nullptr);
    ~Listbox() override;

    // Adds text as the new top row (row 0); every earlier row moves down by one.
    void InsertRowTop(const QString& text);
    void DeleteAllRows();
    int ListCount() const;
    // The text of row r, counted from the top (0 is the newest).
    QString List(int row) const;

private:
    std::unique_ptr<NewestFirstModel> model_;
};

} // namespace platform
