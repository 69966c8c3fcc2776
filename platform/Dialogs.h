#pragma once

#include <string>

namespace platform {

// The modal dialogs and the system launcher, behind one seam so that tests answer them
// without a dialog ever blocking. The default shows real Qt dialogs.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An open-file dialog; the chosen path, or empty when the user cancelled.
    virtual std::string openFile(const std::string& title, const std::string& folder,
                                 const std::string& filter) = 0;
    // Has the system open the file with the application that handles it.
    virtual void launch(const std::string& path) = 0;
    // A message box with one OK button; returns when the user dismissed it.
    virtual void msgBox(const std::string& text) = 0;

    static Dialogs& current();
    // Replaces the dialogs (nullptr: the real ones again). The caller keeps ownership.
    static void install(Dialogs* dialogs);
};

} // namespace platform
