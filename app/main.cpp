#include "forms.h"
#include "identity.h"
#include "startup.h"
#include "window_table.h"

#include <QApplication>

int main(int argc, char **argv)
{
    startup::guardPlatform(argc, argv);
    QApplication application(argc, argv);
    startup::platformStarted();
    QApplication::setApplicationName(QString::fromUtf8(identity::title.data()));
    QApplication::setApplicationVersion(QString::fromUtf8(identity::version.data()));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(identity::appId.data()));

    forms::Runtime runtime(windowTable);
    forms::show(Window::Form1);
    return QApplication::exec();
}
