#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

// Dialogs that never show: each call is recorded and answered from what the test set up.
// Installs itself for its lifetime (the real dialogs are back when it goes).
class FakeDialogs : public platform::Dialogs {
public:
    struct OpenFileCall {
        std::string title;
        std::string folder;
        std::string filter;
        // Whether the folder existed when the dialog was asked for (Qt opens elsewhere if not).
        bool folderExisted = false;
    };

    FakeDialogs();
    ~FakeDialogs() override;
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    std::string openFile(const std::string& title, const std::string& folder,
                         const std::string& filter) override;
    void launch(const std::string& path) override;
    void msgBox(const std::string& text) override;

    // What openFile answers: a path, or empty for a cancelled dialog.
    std::string openFileAnswer;
    // Runs while a message box "is shown", before msgBox returns (as if the user read it).
    std::function<void(const std::string&)> onMsgBox;

    std::vector<OpenFileCall> openFileCalls;
    std::vector<std::string> launched;
    std::vector<std::string> messages;
};
