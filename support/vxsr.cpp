#include "support/vxsr.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <string>

#include "platform/DefaultFolder.h"
#include "platform/Dialogs.h"

namespace vxsr {

namespace {

struct Caption {
    std::int32_t number;
    const char* text;
};

// Transport command numbers and the captions a key shows for them.
constexpr std::array<Caption, 26> captions{{
    {1, "[]"},     {2, "||"},     {3, ">"},      {4, "<"},      {5, ">>"},    {6, "<<"},
    {129, "+"},    {128, "-"},    {11, "Goto"},  {18, "On"},    {19, "Off"},  {20, "Rhs"},
    {21, "Auto"},  {22, "Man"},   {23, "Rvw"},   {136, "Loop"}, {133, "M. In"},
    {134, "M.Out"}, {130, "||<"}, {132, ">|"},   {131, "|<"},   {135, ">||"}, {138, "<10"},
    {137, "10>"},  {142, "^"},    {143, "v"},
}};

} // namespace

QString byte2hex(std::uint8_t b)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const char text[] = {digits[b >> 4], digits[b & 0x0F]};
    return QString::fromLatin1(text, 2);
}

QString cmd2caption(std::int32_t n)
{
    for (const Caption& caption : captions) {
        if (caption.number == n)
            return QString::fromLatin1(caption.text);
    }
    return QStringLiteral("???");
}

void openpdffile()
{
    // The default folder is made at the first save; made here too, so that the dialog opens
    // in it on a machine where nothing has been saved yet (Qt picks another folder for one
    // that does not exist).
    const std::string folder = platform::DefaultFolder();
    QDir().mkpath(QString::fromStdString(folder));
    platform::Dialogs& dialogs = platform::Dialogs::current();
    const std::string path = dialogs.openFile("Select a pdf file", folder, "PDFfile (*.pdf)");
    if (path.empty() || !QFileInfo::exists(QString::fromStdString(path)))
        return;
    dialogs.launch(path);
}

} // namespace vxsr
