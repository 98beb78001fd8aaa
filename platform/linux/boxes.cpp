// Message boxes on Qt Widgets.
#include "forms/platform.h"
#include "text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace platform {

namespace {

bool hasDisplay()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return false;
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

} // namespace

// A box of Qt's is modal by itself.
void takeInput(bool) { }

void messageBox(std::string_view title, std::string_view prompt)
{
    const QPointer<QWidget> before = QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, qt::from(title), qt::from(prompt), QMessageBox::Ok,
                    before);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // The window that was active takes the focus back, where it had it, even where no window
    // manager gives it back.
    if (before != nullptr)
        before->activateWindow();
}

void errorBox(std::string_view title, std::string_view text)
{
    if (hasDisplay())
        QMessageBox::critical(QApplication::activeWindow(), qt::from(title), qt::from(text));
}

} // namespace platform
