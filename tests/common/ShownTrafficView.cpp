/*
 * Resets the shared traffic view before each test, and provides two helpers: one lists the view's
 * rows and one pads frame bytes with 0xEE.
 */
#include "common/ShownTrafficView.h"

#include <QCheckBox>

#include <algorithm>

#include "platform/Listbox.h"

void ShownTrafficView::SetUp()
{
    view.show();
    // A test that left Pause checked would otherwise drop every row the next test adds.
    view.pf()->setChecked(false);
    view.Clearall();
}

std::vector<std::string> rowsOf(const P2View& view)
{
    std::vector<std::string> rows;
    for (int row = 0; row < view.p2list()->ListCount(); ++row)
        rows.push_back(view.p2list()->List(row).toStdString());
    return rows;
}

rxframe receivedFrame(const std::string& bytes)
{
    rxframe frame;
    frame.fill(0xEE);
    std::copy(bytes.begin(), bytes.end(), frame.begin());
    return frame;
}
