/*
 * Builds the program's menu bar once, on first request: the constructor adds File, View, Edit and
 * Help in that order and tags every menu, item and separator with an objectName that menu() and
 * item() later find. The Edit items come from the editItems table, which both the build step and
 * updateEditItems walk, so the two stay in step. Their enabled state is worked out again whenever
 * focus moves and whenever the Edit menu is about to open.
 */
#include "app/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>

#include <array>

#include "app/EditTarget.h"

namespace {

// Set by the first menuBar1() call and cleared by release(); the bar is made without a parent, so
// nothing but release() deletes it.
MenuBar1* instance = nullptr;

// Where the platform has a standard quit key it is used (Ctrl+Q on X11 desktops, Cmd+Q on a
// Mac); Ctrl+Q where it has none.
QList<QKeySequence> quitShortcuts()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
    // keyBindings gives an empty list where the platform defines no Quit key, hence the fallback.
    if (keys.isEmpty())
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    return keys;
}

struct EditItem {
    const char* name;
    const char* text;
    QKeyCombination shortcut; // Qt::CTRL is the Command key on a Mac
    EditTarget::Command command;
};

using Command = EditTarget::Command;
// A default combination marks an item with no shortcut; Untitled2 turns it into an empty
// QKeySequence.
constexpr QKeyCombination noKey{};

// Table order is menu order; the separators before Cut and before Select All are chosen by
// command, not by position.
constexpr std::array<EditItem, 6> editItems{{
    {"EditUndo", "&Undo", Qt::CTRL | Qt::Key_Z, Command::Undo},
    {"EditCut", "Cu&t", Qt::CTRL | Qt::Key_X, Command::Cut},
    {"EditCopy", "&Copy", Qt::CTRL | Qt::Key_C, Command::Copy},
    {"EditPaste", "&Paste", Qt::CTRL | Qt::Key_V, Command::Paste},
    {"EditClear", "&Delete", noKey, Command::Delete},
    {"EditSelectAll", "Select &All", Qt::CTRL | Qt::Key_A, Command::SelectAll},
}};

} // namespace

MenuBar1& MenuBar1::menuBar1()
{
    if (!instance)
        instance = new MenuBar1();
    return *instance;
}

void MenuBar1::release()
{
    delete instance;
    instance = nullptr;
}

MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));
    // Untitled2 must run before updateEditItems, which looks up each Edit item by name and uses
    // the result unchecked.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    connect(qApp, &QApplication::focusChanged, this, &MenuBar1::updateEditItems);
    updateEditItems();
}

QMenu* MenuBar1::menu(const QString& name) const
{
    return findChild<QMenu*>(name);
}

QAction* MenuBar1::item(const QString& name) const
{
    return findChild<QAction*>(name);
}

void MenuBar1::Untitled0()
{
    appendMenu("FileMenu", QStringLiteral("&File"));
    // The empty shortcut given here is replaced by the platform's Quit keys on the next line.
    QAction* quit = appendItem("FileMenu", "FileQuit", QStringLiteral("&Quit"), {});
    quit->setShortcuts(quitShortcuts());
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
    appendItem("FileMenu", "FileAbort", QStringLiteral("Abort"), {});
}

void MenuBar1::Untitled1()
{
    appendMenu("ViewMenu", QStringLiteral("View"));
    appendItem("ViewMenu", "ViewTestFunctions", QStringLiteral("Test Functions"), {});
}

void MenuBar1::Untitled2()
{
    appendMenu("EditMenu", QStringLiteral("&Edit"));
    for (const EditItem& entry : editItems) {
        if (entry.command == Command::Cut)
            appendSeparator("EditMenu", "UntitledMenu1");
        if (entry.command == Command::SelectAll)
            appendSeparator("EditMenu", "UntitledMenu0");
        const QKeySequence shortcut =
            entry.shortcut == noKey ? QKeySequence() : QKeySequence(entry.shortcut);
        QAction* action =
            appendItem("EditMenu", entry.name, QString::fromLatin1(entry.text), shortcut);
        // Only the command is captured; the focused target is looked up when the item fires, not
        // when the menu is built.
        const Command command = entry.command;
        connect(action, &QAction::triggered, this,
                [command] { EditTarget::focused().run(command); });
    }
    connect(menu(QStringLiteral("EditMenu")), &QMenu::aboutToShow, this,
            &MenuBar1::updateEditItems);
}

void MenuBar1::Untitled3()
{
    appendMenu("HelpMenu", QStringLiteral("Help"));
    appendItem("HelpMenu", "Helppdf", QStringLiteral("Product PDF Manuals"), {});
}

void MenuBar1::appendMenu(const char* name, const QString& text)
{
    auto* added = new QMenu(text, this);
    added->setObjectName(QString::fromLatin1(name));
    addMenu(added);
}

QAction* MenuBar1::appendItem(const char* menuName, const char* name, const QString& text,
                              const QKeySequence& shortcut)
{
    // An unknown menu name gives nullptr, which is used unchecked, so the menu must be appended
    // first.
    QMenu* target = menu(QString::fromLatin1(menuName));
    auto* action = new QAction(text, target);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    target->addAction(action);
    return action;
}

void MenuBar1::appendSeparator(const char* menuName, const char* name)
{
    // Named so that item() can find the separator like any other item.
    QAction* separator = menu(QString::fromLatin1(menuName))->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
}

// The Edit commands follow the focused control: each is enabled only where it would act.
void MenuBar1::updateEditItems()
{
    // Looked up once, then asked about each of the six commands in turn.
    const EditTarget target = EditTarget::focused();
    for (const EditItem& entry : editItems)
        item(QString::fromLatin1(entry.name))->setEnabled(target.canRun(entry.command));
}
