// A program on the forms runtime that the tests start as a separate process, to watch what only a
// whole process shows: how it ends, and how it fails. Usage: probe SCENARIO [ARGUMENT]
#include "forms/program.h"
#include "forms/services.h"
#include "platform/linux/window.h"
#include "program/program.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string pictureArgument;

void endNow()
{
    std::puts("ending");
    std::fflush(stdout);
    forms::end();
    std::puts("after end");
}

void hideUnknown()
{
    forms::hide(Window::Form1, "c11");
    std::puts("after hide");
}

void neverRuns()
{
    std::puts("handler ran after end");
}

// A handler that closes the window whose button it runs for.
void closeOwnWindow()
{
    forms::close(Window::Form2);
    std::printf("closed by its button: %s\n",
                forms::live(Window::Form2) == nullptr ? "gone" : "live");
}

void clickOnce(Window which, const char *name)
{
    static_cast<QAbstractButton *>(qt::control(which, name))->click();
}

constexpr forms::Control buttons[] = {
        {"Command1", forms::Kind::CommandButton, "Fim", 120, 120, 1215, 495, 0},
        {"Command2", forms::Kind::CommandButton, "Esconder", 120, 720, 1215, 495, 1},
};
constexpr forms::Binding bindings[] = {
        {"Command1", forms::Event::Click, &endNow},
        {"Command2", forms::Event::Click, &hideUnknown},
};
constexpr forms::Binding strayBindings[] = {
        {"Command1", forms::Event::Click, &endNow},
        {"Command9", forms::Event::Click, &endNow},
};
constexpr forms::Binding lateBindings[] = {
        {"Command1", forms::Event::Click, &neverRuns},
};
constexpr forms::MenuEntry menuWithoutTitle[] = {
        {"EndItem", forms::Menu::Item, "&Fim", ""},
};
constexpr forms::Binding closingBindings[] = {
        {"Command2", forms::Event::Click, &closeOwnWindow},
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const std::string scenario = argc > 1 ? argv[1] : "";
    pictureArgument = argc > 2 ? argv[2] : "reward.jpg";

    forms::WindowDescription main = {"Form1", "Sonda", 3000, 3000, buttons, {}, bindings};
    forms::WindowDescription other = {"Form2", "Outra", 3000, 3000, buttons, {}, lateBindings};
    const forms::Style pictureStyle = {.picture = pictureArgument};
    const forms::Control picture[] = {
            {"Picture1", forms::Kind::PictureBox, "", 0, 0, 1500, 1500, -1, {}, {}, pictureStyle},
    };
    forms::WindowDescription withPicture = {"Form3", "Figura", 3000, 3000, picture, {}, {}};
    if (scenario == "stray-binding")
        main.bindings = strayBindings;
    if (scenario == "menu-without-title")
        main.menu = menuWithoutTitle;
    if (scenario == "close-by-handler")
        other.bindings = closingBindings;
    const std::array<const forms::WindowDescription *, 3> table = {&main, &other, &withPicture};
    forms::Program program = fervolino::program;
    if (scenario != "exit-command")
        program.windows = table;

    forms::Runtime runtime(program);
    forms::show(Window::Form1);
    if (scenario == "end" || scenario == "exit-command") {
        // Every window of the table open, each saying by its name when it goes.
        for (std::size_t at = 0; at < program.windows.size(); ++at) {
            const auto window = Window(at);
            forms::show(window);
            QObject::connect(qt::window(window), &QObject::destroyed,
                             [name = program.windows[at]->name] {
                                 std::printf("destroyed %.*s\n", int(name.size()), name.data());
                             });
        }
    }
    if (scenario == "exit-command") {
        // The Exit command, chosen with every window open: its box, answered, then the end.
        auto *watch = new QTimer;
        QObject::connect(watch, &QTimer::timeout, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            std::printf("box: %s: %s\n", qUtf8Printable(box->windowTitle()),
                        qUtf8Printable(box->text()));
            int boxes = 0;
            for (QWidget *top : QApplication::topLevelWidgets())
                boxes += qobject_cast<QMessageBox *>(top) != nullptr && top->isVisible() ? 1 : 0;
            std::printf("boxes up: %d\n", boxes);
            std::fflush(stdout);
            box->button(QMessageBox::Ok)->click();
        });
        watch->start(10);
        QTimer::singleShot(0, [] {
            qt::window(Window::Form1)->findChild<QAction *>("ExitItem")->trigger();
            std::puts("after the Exit command");
        });
    } else if (scenario == "end") {
        // A click that is still on its way when the program ends must reach no handler.
        QTimer::singleShot(0, [] {
            if (auto *late = qt::control(Window::Form2, "Command1"))
                QMetaObject::invokeMethod(late, "click", Qt::QueuedConnection);
            forms::press(Window::Form1, "Command1");
        });
    } else if (scenario == "unknown-control") {
        QTimer::singleShot(0, [] { forms::press(Window::Form1, "Command2"); });
    } else if (scenario == "picture") {
        forms::show(Window::Form3);
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    } else if (scenario == "close-in-turn") {
        // Closing the main window leaves the program running while another window is open; closing
        // that one ends it.
        forms::show(Window::Form2);
        QTimer::singleShot(0, [] {
            qt::window(Window::Form1)->close();
            std::puts("main window closed");
        });
        QTimer::singleShot(200, [] {
            std::puts("still running");
            qt::window(Window::Form2)->close();
        });
    } else if (scenario == "close-by-handler") {
        // A window closed by its own button is gone, and shows anew; closing the main window
        // leaves the program running, and closing the last one, by a handler, ends it.
        forms::show(Window::Form2);
        QTimer::singleShot(0, [] { clickOnce(Window::Form2, "Command2"); });
        QTimer::singleShot(50, [] {
            forms::show(Window::Form2);
            std::puts(qt::control(Window::Form2, "Command2") != nullptr ? "shown anew"
                                                                        : "not shown");
            forms::close(Window::Form1);
            std::puts("main window closed");
            clickOnce(Window::Form2, "Command2");
        });
    } else if (scenario == "hide-in-unloaded") {
        QTimer::singleShot(0, [] { forms::hide(Window::Form2, "Command1"); });
    }
    const int status = QApplication::exec();
    std::puts("event loop ended");
    return status;
}
