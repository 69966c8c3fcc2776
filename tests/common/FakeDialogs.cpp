/*
 * Installs itself as the platform dialogs while it lives, records each call and answers openFile
 * with the preset answer.
 */
#include "common/FakeDialogs.h"

#include <QFileInfo>

FakeDialogs::FakeDialogs()
{
    platform::Dialogs::install(this);
}

FakeDialogs::~FakeDialogs()
{
    platform::Dialogs::install(nullptr);
}

std::string FakeDialogs::openFile(const std::string& title, const std::string& folder,
                                  const std::string& filter)
{
    // Whether the folder exists is read at the moment of the call, not when the test looks at the
    // record later.
    openFileCalls.push_back(
        {title, folder, filter, QFileInfo(QString::fromStdString(folder)).isDir()});
    return openFileAnswer;
}

void FakeDialogs::launch(const std::string& path)
{
    launched.push_back(path);
}

void FakeDialogs::msgBox(const std::string& text)
{
    messages.push_back(text);
    // The message is recorded before the callback runs, so the callback already finds it in
    // messages.
    if (onMsgBox)
        onMsgBox(text);
}
