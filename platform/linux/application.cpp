// The Qt application: reaching the display, the event loop and the end of the process.
#include "forms/platform.h"
#include "startup.h"
#include "text.h"

#include <QApplication>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {
std::unique_ptr<QApplication> application;
} // namespace

void start(int &argc, char **argv, const forms::Identity &identity)
{
    startup::guardPlatform(argc, argv, identity.name);
    application = std::make_unique<QApplication>(argc, argv);
    startup::platformStarted();
    QApplication::setApplicationName(qt_text::from(identity.title));
    QApplication::setApplicationVersion(qt_text::from(identity.version));
    QGuiApplication::setDesktopFileName(qt_text::from(identity.appId));
}

void stop()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Qt scales a picture on threads of its own pool, which linger for half a minute; the program
    // ends with them gone, not with them still on their way out while the process exits.
    QThreadPool::globalInstance()->waitForDone();
    application.reset();
}

int run()
{
    return QApplication::exec();
}

void quit()
{
    QCoreApplication::quit();
}

void exit(int status)
{
    // The windows that the program has destroyed go now, while it ends inside a handler.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace platform
