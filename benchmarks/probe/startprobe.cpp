// Started by bench_startup, once per measurement: the program's own start-up (the main
// window, then the data-file dialog), ended as soon as the dialog is on screen with
// its list of data files filled.
#include "ui/app/mainwindow.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tallyman"));
    MainWindow frame;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const auto *list = w->objectName() == QLatin1String("PickData")
                                   ? w->findChild<QListWidget *>(QStringLiteral("Fi"))
                                   : nullptr;
            if (list && list->count() > 0 && w->windowHandle() && w->windowHandle()->isExposed())
                std::_Exit(0);
        }
    });
    poll.start(0);
    frame.setStartFile(QString());
    frame.run();
    return 1;  // the list never showed
}
