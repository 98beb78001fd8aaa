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

// The windows that the program has destroyed go once the event that destroyed them is done
// (window.cpp); they go now, as the program ends.
void deleteDestroyedWindows()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void start(int &argc, char **argv, const forms::Identity &identity)
{
    qt::guardPlatform(argc, argv, identity.name);
    application = std::make_unique<QApplication>(argc, argv);
    qt::platformStarted();
    QApplication::setApplicationName(qt::from(identity.title));
    QApplication::setApplicationVersion(qt::from(identity.version));
    QGuiApplication::setDesktopFileName(qt::from(identity.appId));
}

void stop()
{
    deleteDestroyedWindows();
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
    // The program may end inside a handler, with no event loop left to delete them.
    deleteDestroyedWindows();
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace platform
