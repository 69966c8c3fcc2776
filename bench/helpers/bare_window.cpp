// The smallest Qt widgets program that shows a window: one empty QWidget, then the event loop.
// The start-up benchmark times it beside the real program. With --text the window holds one
// line of text, so that the start-up of the font system (which the empty window never needs)
// can be seen on its own. With --ports as well, it first asks the system for its serial ports,
// as p2latency's port chooser must before that window shows; the count goes into the window's
// title, so that the listing cannot be left out.
#include <QApplication>
#include <QLabel>
#include <QSerialPortInfo>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    bool text = false;
    bool ports = false;
    for (int i = 1; i < argc; ++i) {
        text = text || std::strcmp(argv[i], "--text") == 0;
        ports = ports || std::strcmp(argv[i], "--ports") == 0;
    }
    QApplication application(argc, argv);
    QWidget window;
    if (ports)
        window.setWindowTitle(QString::number(QSerialPortInfo::availablePorts().size()));
    if (text)
        new QLabel(QStringLiteral("Maximum"), &window);
    window.show();
    return QApplication::exec();
}
