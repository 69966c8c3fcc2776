#pragma once

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// The text control that the standard Edit commands act on: the widget with the keyboard focus,
// when it edits text (a line edit, also the one inside a spin box or an editable combo box, or
// a text edit). The commands do there what the control's own shortcuts do; on any other widget
// there is nothing to act on and every command is unavailable.
class EditTarget {
public:
    enum class Command { Undo, Cut, Copy, Paste, Delete, SelectAll };

    // The target that the focused widget gives, if any.
    static EditTarget focused();
    explicit EditTarget(QWidget* widget);

    bool canRun(Command command) const;
    void run(Command command) const;

private:
    bool canRunLine(Command command) const;
    void runLine(Command command) const;

    QLineEdit* line_ = nullptr;
    QTextEdit* text_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
};
