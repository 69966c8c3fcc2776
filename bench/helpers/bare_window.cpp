// The smallest Qt widgets program that shows a window: one empty QWidget, then the event loop.
// The start-up benchmark times it beside the real program. With --text the window holds one
// line of text, so that the start-up of the font system (which the empty window never needs)
// can be seen on its own.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication application(argc, argv);
    QWidget window;
    if (text)
        new QLabel(QStringLiteral("Maximum"), &window);
    window.show();
    return QApplication::exec();
}
