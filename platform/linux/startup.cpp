#include "startup.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qt {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QList<HeldMessage> *held = nullptr;
// The name that the program signs its messages with.
QByteArray signature;

void holdWhileStarting(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        held->append({type, QByteArray(context.category), text});
        return;
    }
    // The platform's own words are the most precise: its first warning names the display that it
    // could not open. What follows is the plugin loader's view of the same failure, which since
    // Qt 6.5 guesses at a missing library even when the display was all that failed.
    QString reason = text;
    for (const HeldMessage &message : *held) {
        if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
            reason = message.text;
            break;
        }
    }
    reason = reason.section(QLatin1Char('\n'), 0, 0).trimmed();
    std::fprintf(stderr, "%s: cannot start: %s\n", signature.constData(), qUtf8Printable(reason));
    std::fflush(stderr);
    std::_Exit(1);
}

bool hasEnv(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

void guardPlatform(int argc, char **argv, std::string_view name)
{
    signature = QByteArray(name.data(), qsizetype(name.size()));
    bool platformChosen = hasEnv("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platformChosen = true;
    if (!platformChosen && !hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "%s: cannot start: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n",
                     signature.constData());
        std::exit(1);
    }
    held = new QList<HeldMessage>;
    qInstallMessageHandler(holdWhileStarting);
}

void platformStarted()
{
    qInstallMessageHandler(nullptr);
    if (held == nullptr)
        return;
    for (const HeldMessage &message : *held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    delete held;
    held = nullptr;
}

} // namespace qt
