// Started by bench_startup, once per measurement: the floor of start-up, a plain Qt
// program showing an empty main window, ended as soon as it is on screen.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&window] {
        if (window.windowHandle() && window.windowHandle()->isExposed())
            std::_Exit(0);
    });
    poll.start(0);
    window.show();
    QApplication::exec();
    return 1;
}
