// What the in-process tests share: a running program, clicks that take the path of a user's click,
// and a watch for the message boxes that handlers put up.
#pragma once

#include "forms/program.h"
#include "forms/services.h"
#include "platform/linux/window.h"
#include "program/program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace support {

// A fixture of the tests' own, which the tests of every build read.
inline QJsonObject fixture(const char *name)
{
    QFile file(QStringLiteral(SOURCE_DIR "/tests/fixtures/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// What the program shows, as its description says, which the tests of every build hold it to.
inline const QJsonObject &texts()
{
    static const QJsonObject read = fixture("texts.json");
    return read;
}

// The main window as the user sees it at 96 dpi, and the chase: the cell of each photo button in
// the order in which the chase shows them.
inline const QJsonObject &chase()
{
    static const QJsonObject read = fixture("chase.json");
    return read;
}

// A cell of the main window's grid (column, row, from 1), where its photo button goes.
inline QRect cell(int column, int row)
{
    const QJsonObject &read = chase();
    const QJsonArray button = read["button"].toArray();
    return {read["columns"][column - 1].toInt(), read["rows"][row - 1].toInt(), button[0].toInt(),
            button[1].toInt()};
}

// Every photo button's cell: those of the walk, and that of the button which never shows.
inline QMap<QString, QPoint> cells()
{
    QMap<QString, QPoint> found;
    QJsonArray all = chase()["walk"].toArray();
    all.append(chase()["pressed"]);
    for (const QJsonValue &step : all)
        found[step[0].toString()] = {step[1].toInt(), step[2].toInt()};
    return found;
}

// The windows of the window table, in its order.
inline QJsonArray windowsTexts()
{
    return texts()["windows"].toArray();
}

inline QJsonObject windowTexts(Window which)
{
    return windowsTexts()[int(which)].toObject();
}

inline QString caption(Window which)
{
    return windowTexts(which)["caption"].toString();
}

// The window that a control or a menu item of the main window shows.
inline Window shownBy(const QString &control)
{
    const QJsonArray windows = windowsTexts();
    for (int which = 0; which < windows.size(); ++which)
        if (windows[which]["shownBy"] == control)
            return Window(which);
    qFatal("no window is shown by %s", qPrintable(control));
}

// The lines that every build breaks a label of a window into.
inline QStringList lines(Window which, const char *label)
{
    QStringList read;
    for (const QJsonValue &line :
         windowTexts(which)["labels"][QLatin1String(label)]["lines"].toArray())
        read << line.toString();
    return read;
}

// The menu items of the main window, each with its menu's name beside its own.
inline QJsonArray menuItems()
{
    QJsonArray items;
    for (const QJsonValue &menu : windowTexts(Window::Form1)["menu"].toArray())
        for (const QJsonValue &item : menu["items"].toArray()) {
            QJsonObject entry = item.toObject();
            entry["menu"] = menu["name"];
            items.append(entry);
        }
    return items;
}

// What a program that ends with every window of the table open says of them as they go.
inline QStringList destroyedWindows()
{
    QStringList destroyed;
    for (const QJsonValue &window : windowsTexts())
        destroyed << "destroyed " + window["name"].toString();
    return destroyed;
}

inline QJsonObject menuItem(const char *name)
{
    for (const QJsonValue &item : menuItems())
        if (item["name"] == QLatin1String(name))
            return item.toObject();
    return {};
}

// The program as start-up leaves it: the runtime over the real window table, the main window shown.
class Program
{
public:
    Program() : runtime(std::make_unique<forms::Runtime>(fervolino::program))
    {
        forms::show(Window::Form1);
    }

    static QWidget *window(Window which) { return qt::window(which); }

    static QWidget *control(Window which, const char *name) { return qt::control(which, name); }

    static QAbstractButton *button(const char *name)
    {
        return qobject_cast<QAbstractButton *>(control(Window::Form1, name));
    }

private:
    std::unique_ptr<forms::Runtime> runtime;
};

// The base of the test classes: every test starts from the program as start-up leaves it, its main
// window active, and ends with every window of it destroyed.
class ProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        program = std::make_unique<Program>();
        QVERIFY(QTest::qWaitForWindowActive(Program::window(Window::Form1)));
    }
    void cleanup()
    {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    std::unique_ptr<Program> program;
};

// A click that the platform delivers to the window under the pointer, as a real one: it misses
// hidden controls and is refused by a window blocked behind a modal box.
inline void click(QWidget *widget, QPoint at = {})
{
    QWidget *top = widget->window();
    const QPoint local = at.isNull() ? widget->rect().center() : at;
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, local));
}

// The photo buttons of the main window that show, by name.
inline QStringList visiblePhotoButtons()
{
    QStringList names;
    for (QPushButton *button : Program::window(Window::Form1)->findChildren<QPushButton *>())
        if (button->isVisible())
            names << button->objectName();
    return names;
}

// Runs `act`, which is expected to put up a modal message box; `inspect` sees the box while it is
// up and must dismiss it. Fails, rather than hangs, when no box comes.
inline bool withMessageBox(const std::function<void()> &act,
                           const std::function<void(QMessageBox *)> &inspect)
{
    bool seen = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            watch.stop();
            seen = true;
            inspect(box);
        }
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        watch.stop();
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    watch.start();
    giveUp.start(5000);
    act();
    watch.stop();
    return seen;
}

} // namespace support
