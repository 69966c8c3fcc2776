#pragma once

#include <QObject>

// The application object: loads the settings when the application opens and serves the
// application-wide Help command. The QApplication itself is made by main(); App stands beside
// it for the application's own handlers.
//
// startup() brings the program up in a fixed order: the application object with its menu bar,
// the Help command's binding, the settings, and only then the main window, whose controls read
// the settings as they open. UI thread only.
class App : public QObject {
    Q_OBJECT
public:
    // Runs the whole start-up once the QApplication exists; the event loop comes after it.
    static void startup();
    // After the event loop: the main window, the menu bar and the application object go.
    static void release();

    // The registered application object (nullptr before startup).
    static App* app();
    ~App() override;

    // The application opens: the settings store is loaded from "tarvex.ini".
    void Event_Open();
    // Help > Product PDF Manuals: lets the user pick a PDF manual and opens it. Handled always,
    // also when the user cancels.
    bool _Helppdf_Action();

private:
    App() = default;

    static void InitFileTypes();
    static App& NewAppInstance();
    static void ApplicationAddMenuHandlers(App& app);
    static void MakeDefaultView();
};
