/*
 * Maps a widget, usually the focused one, to the text control that the Edit commands act on,
 * answers whether each command is available, and runs it. The constructor resolves the widget into
 * at most one of three pointers: line edit, rich-text edit or plain-text edit. canRun and run then
 * dispatch on whichever is set, with one template pair serving both text edit kinds and a separate
 * pair for line edits. run asks canRun first, so it can be called for any command at any time.
 */
#include "app/EditTarget.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

using Command = EditTarget::Command;

// The line edit that does the editing of widget, when it edits a single line of text.
QLineEdit* lineEditOf(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line;
    // A combo box that is not editable has no line edit, so it yields no target.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    // A spin box's text is edited by a child line edit; findChild gives the first one found, or
    // nullptr.
    if (qobject_cast<QAbstractSpinBox*>(widget))
        return widget->findChild<QLineEdit*>();
    return nullptr;
}

// QTextEdit and QPlainTextEdit answer the same calls without sharing a base class for them.
template <typename Edit>
bool canRunOn(const Edit& edit, Command command)
{
    const bool editable = !edit.isReadOnly();
    const bool selection = edit.textCursor().hasSelection();
    switch (command) {
    case Command::Undo:
        // Undo needs the document's own undo history as well as an editable control.
        return editable && edit.document()->isUndoAvailable();
    case Command::Cut:
    case Command::Delete:
        return editable && selection;
    case Command::Copy:
        return selection;
    case Command::Paste:
        return edit.canPaste();
    case Command::SelectAll:
        // Select All needs only some text, so it stays available on read-only controls.
        return !edit.document()->isEmpty();
    }
    // Reached only for a value outside the enum's six members.
    return false;
}

template <typename Edit>
void runOn(Edit& edit, Command command)
{
    switch (command) {
    case Command::Undo:
        edit.undo();
        break;
    case Command::Cut:
        edit.cut();
        break;
    case Command::Copy:
        edit.copy();
        break;
    case Command::Paste:
        edit.paste();
        break;
    case Command::Delete: {
        // The cursor is a copy, but it still works on the edit's document and selection, so
        // removing through it changes the control itself.
        QTextCursor cursor = edit.textCursor();
        cursor.removeSelectedText();
        break;
    }
    case Command::SelectAll:
        edit.selectAll();
        break;
    }
}

} // namespace

EditTarget EditTarget::focused()
{
    return EditTarget(QApplication::focusWidget());
}

EditTarget::EditTarget(QWidget* widget)
    : line_(lineEditOf(widget))
    , text_(qobject_cast<QTextEdit*>(widget))
    , plain_(qobject_cast<QPlainTextEdit*>(widget))
{
}

bool EditTarget::canRun(Command command) const
{
    if (line_)
        return canRunLine(command);
    if (text_)
        return canRunOn(*text_, command);
    if (plain_)
        return canRunOn(*plain_, command);
    return false;
}

void EditTarget::run(Command command) const
{
    // Availability is checked again here, so a command triggered after the focus or selection
    // changed does nothing.
    if (!canRun(command))
        return;
    if (line_)
        runLine(command);
    else if (text_)
        runOn(*text_, command);
    else if (plain_)
        runOn(*plain_, command);
}

bool EditTarget::canRunLine(Command command) const
{
    const bool editable = !line_->isReadOnly();
    const bool selection = line_->hasSelectedText();
    // A password field gives nothing away to the clipboard.
    const bool shown = line_->echoMode() == QLineEdit::Normal;
    switch (command) {
    case Command::Undo:
        return editable && line_->isUndoAvailable();
    case Command::Cut:
        return editable && selection && shown;
    case Command::Copy:
        return selection && shown;
    case Command::Paste:
        // Paste is offered only when the clipboard holds non-empty text; other clipboard content
        // does not count.
        return editable && !QGuiApplication::clipboard()->text().isEmpty();
    case Command::Delete:
        return editable && selection;
    case Command::SelectAll:
        return !line_->text().isEmpty();
    }
    return false;
}

void EditTarget::runLine(Command command) const
{
    switch (command) {
    case Command::Undo:
        line_->undo();
        break;
    case Command::Cut:
        line_->cut();
        break;
    case Command::Copy:
        line_->copy();
        break;
    case Command::Paste:
        line_->paste();
        break;
    case Command::Delete:
        // del would remove the character after the cursor when nothing is selected, but canRunLine
        // allows Delete only with a selection.
        line_->del();
        break;
    case Command::SelectAll:
        line_->selectAll();
        break;
    }
}
