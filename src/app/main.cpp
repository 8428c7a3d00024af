#include "ui/app/mainfrm.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MainFrm frame;
    return frame.run();
}
