#pragma once

#include <QMenuBar>

class QAction;
class QKeySequence;
class QMenu;
class QString;

// The program's one menu bar: File (Quit, Abort), View (Test Functions), Edit (the standard
// commands) and Help (Product PDF Manuals). Every menu and item carries its name as objectName,
// so the application and the main window find an item by its name.
//
// The bar handles two kinds of command itself, as the platform does: Quit ends the event loop
// through the application, and the Edit commands act on the focused text control, each
// available only where it can do something there. The other items are bound by the application
// (Helppdf) and the main window (Abort, Test Functions).
//
// One instance for the whole run. The main window shows it, but does not own it: it gives the
// bar back when it goes, and the bar is deleted after the event loop ends. UI thread only.
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    // The one bar, made with its menus on the first call.
    static MenuBar1& menuBar1();
    // Deletes the bar, if it was made; the next menuBar1() would make a new one.
    static void release();

    // The menu, or the item (separators included), of that name; nullptr when there is none.
    QMenu* menu(const QString& name) const;
    QAction* item(const QString& name) const;

private:
    MenuBar1();

    // The menus, left to right.
    void Untitled0(); // File
    void Untitled1(); // View
    void Untitled2(); // Edit
    void Untitled3(); // Help

    void appendMenu(const char* name, const QString& text);
    QAction* appendItem(const char* menuName, const char* name, const QString& text,
                        const QKeySequence& shortcut);
    void appendSeparator(const char* menuName, const char* name);
    void updateEditItems();
};
