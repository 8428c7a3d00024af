#include "ui/app/mainfrm.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The user's data folder is ~/.local/share/Tallyman.
    QApplication::setApplicationName(QStringLiteral("Tallyman"));
    MainFrm frame;
    return frame.run();
}
