/*
 * Provides the process-wide Dialogs: the Qt-backed one by default, or whatever a test installed.
 * current reads one file-scope pointer that install sets, so a swap takes effect at the next call.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace platform {

namespace {

// The real dialogs: modal Qt dialogs parented to the active window, and the desktop launcher.
class QtDialogs final : public Dialogs {
public:
    std::string openFile(const std::string& title, const std::string& folder,
                         const std::string& filter) override
    {
        const QString chosen = QFileDialog::getOpenFileName(
            QApplication::activeWindow(), QString::fromStdString(title),
            QString::fromStdString(folder), QString::fromStdString(filter));
        // A cancelled dialog gives an empty QString, which becomes the empty string the interface
        // promises.
        return chosen.toStdString();
    }

    void launch(const std::string& path) override
    {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    }

    void msgBox(const std::string& text) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setText(QString::fromStdString(text));
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }
};

Dialogs* installed = nullptr;

} // namespace

Dialogs& Dialogs::current()
{
    // A function-local static, built on first use and kept until the program exits.
    static QtDialogs real;
    return installed ? *installed : real;
}

void Dialogs::install(Dialogs* dialogs)
{
    installed = dialogs;
}

} // namespace platform
