#include "forms.h"

#include "identity.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace forms {

namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Faces that the descriptions name but that a Linux desktop rarely has, with the packaged faces
// that stand in for them. A system that has the original face uses it.
constexpr std::array<std::array<const char *, 2>, 2> fontStandIns = {{
        {"Haettenschweiler", "Liberation Sans Narrow"},
        {"MS Sans Serif", "Liberation Sans"},
}};

QFont makeFont(const Font &font, const QFont &platformDefault)
{
    if (font.points <= 0)
        return platformDefault;
    QFont result(text(font.face));
    result.setPointSizeF(font.points);
    result.setWeight(static_cast<QFont::Weight>(font.weight));
    return result;
}

QColor makeColour(Colour colour)
{
    return {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
}

QImage decodePicture(std::string_view path)
{
    QImageReader reader(text(path));
    QImage image = reader.read();
    if (image.isNull())
        runtimeError(QStringLiteral("cannot decode picture %1: %2")
                             .arg(text(path), reader.errorString())
                             .toStdString());
    return image;
}

bool hasDisplay()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

struct State;
State *state = nullptr;

// A live window. A user's close destroys it, and the window table forgets it at once, so that a
// show that comes before the deferred deletion builds a new instance.
class FormWindow : public QMainWindow
{
public:
    explicit FormWindow(Window window) : window(window) { setAttribute(Qt::WA_DeleteOnClose); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Window window;
};

struct State
{
    WindowTable table;
    std::array<QPointer<FormWindow>, WindowCount> instances {};
    QIcon icon;
    bool ending = false;
};

State &current()
{
    if (state == nullptr) {
        std::fputs("fervolino: run-time error: no forms runtime is running\n", stderr);
        std::_Exit(1);
    }
    return *state;
}

void dispatch(Handler handler)
{
    if (state != nullptr && !state->ending)
        handler();
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && state != nullptr)
        state->instances[static_cast<std::size_t>(window)] = nullptr;
}

QWidget *buildControl(const Control &control, QWidget *client)
{
    QWidget *widget = nullptr;
    switch (control.kind) {
    case Kind::CommandButton:
        widget = new QPushButton(text(control.caption), client);
        break;
    case Kind::Label: {
        auto *label = new QLabel(text(control.caption), client);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(
                (control.style.align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft)
                | Qt::AlignTop);
        widget = label;
        break;
    }
    case Kind::PictureBox:
    case Kind::Image: {
        auto *label = new QLabel(client);
        QImage picture = decodePicture(control.style.picture);
        if (control.kind == Kind::Image && control.style.stretch) {
            label->setScaledContents(true);
        } else {
            // A picture box shows its picture at its natural size from its top-left corner, and
            // clips it at its edges. Its natural size is taken at 96 dpi, so that it keeps its
            // place in the layout on a screen of any other dpi.
            const double scale = client->logicalDpiX() / 96.0;
            if (std::abs(scale - 1.0) > 0.001)
                picture = picture.scaled(qRound(picture.width() * scale),
                                         qRound(picture.height() * scale), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        label->setPixmap(QPixmap::fromImage(picture));
        label->setAccessibleDescription(text(control.style.description));
        widget = label;
        break;
    }
    }
    widget->setObjectName(text(control.name));
    const double dpiX = client->logicalDpiX();
    const double dpiY = client->logicalDpiY();
    widget->setGeometry(toPixels(control.left, dpiX), toPixels(control.top, dpiY),
                        toPixels(control.width, dpiX), toPixels(control.height, dpiY));
    widget->setFont(makeFont(control.font, widget->font()));
    if (control.style.fore != DefaultColour) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, makeColour(control.style.fore));
        widget->setPalette(palette);
    }
    if (control.shown == Shown::Hidden)
        widget->setVisible(false);
    return widget;
}

Handler handlerFor(const WindowDescription &description, std::string_view name, Event event)
{
    for (const Binding &binding : description.bindings)
        if (binding.control == name && binding.event == event)
            return binding.handler;
    return nullptr;
}

void buildMenu(const WindowDescription &description, QMainWindow *window)
{
    QMenu *menu = nullptr;
    for (const MenuEntry &entry : description.menu) {
        if (entry.kind == Menu::Title) {
            menu = window->menuBar()->addMenu(text(entry.caption));
            menu->setObjectName(text(entry.name));
            continue;
        }
        if (menu == nullptr)
            runtimeError("menu item " + std::string(entry.name) + " comes before any menu title");
        QAction *action = menu->addAction(text(entry.caption));
        action->setObjectName(text(entry.name));
        if (!entry.shortcut.empty())
            action->setShortcut(QKeySequence(text(entry.shortcut), QKeySequence::PortableText));
        if (Handler handler = handlerFor(description, entry.name, Event::Click))
            QObject::connect(action, &QAction::triggered, action, [handler] { dispatch(handler); });
    }
}

// Builds a window hidden, all its controls first, at its described size.
FormWindow *build(Window which, const WindowDescription &description)
{
    auto *window = new FormWindow(which);
    window->setObjectName(text(description.name));
    window->setWindowTitle(text(description.caption));
    window->setWindowIcon(current().icon);

    auto *client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    std::vector<QWidget *> tabOrder(description.controls.size(), nullptr);
    std::vector<QLabel *> labels;
    for (const Control &control : description.controls) {
        QWidget *widget = buildControl(control, client);
        if (control.kind == Kind::Label)
            labels.push_back(static_cast<QLabel *>(widget));
        if (control.tabIndex >= 0 && static_cast<std::size_t>(control.tabIndex) < tabOrder.size())
            tabOrder[static_cast<std::size_t>(control.tabIndex)] = widget;
        if (Handler handler = handlerFor(description, control.name, Event::Click)) {
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                QObject::connect(button, &QAbstractButton::clicked, button,
                                 [handler] { dispatch(handler); });
        }
    }
    // Labels are drawn on the window's own surface, beneath every other control, whatever the
    // order in which they were created.
    for (QLabel *label : labels)
        label->lower();

    QWidget *previous = nullptr;
    for (QWidget *widget : tabOrder) {
        if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }

    window->setCentralWidget(client);
    int menuHeight = 0;
    if (!description.menu.empty()) {
        buildMenu(description, window);
        if (!window->menuBar()->isNativeMenuBar())
            menuHeight = window->menuBar()->sizeHint().height();
    }
    // The menu bar lies outside the client area and adds to the window's height.
    window->resize(toPixels(description.clientWidth, client->logicalDpiX()),
                   toPixels(description.clientHeight, client->logicalDpiY()) + menuHeight);
    return window;
}

const WindowDescription &describe(Window window)
{
    const WindowDescription *description = current().table[static_cast<std::size_t>(window)];
    if (description == nullptr)
        runtimeError("the window table has no window " + std::to_string(std::size_t(window)));
    return *description;
}

QWidget *find(Window window, std::string_view name)
{
    QWidget *control = state != nullptr ? Runtime::control(window, name) : nullptr;
    if (control == nullptr) {
        const QWidget *instance = current().instances[static_cast<std::size_t>(window)];
        runtimeError(instance == nullptr
                             ? "window " + std::string(describe(window).name) + " is not loaded"
                             : "window " + std::string(describe(window).name) + " has no control "
                                       + std::string(name));
    }
    return control;
}

} // namespace

int toPixels(int twips, double logicalDpi)
{
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

Runtime::Runtime(WindowTable table)
{
    if (state != nullptr)
        runtimeError("a forms runtime is running already");
    for (const auto &[face, standIn] : fontStandIns)
        QFont::insertSubstitution(QString::fromLatin1(face), QString::fromLatin1(standIn));
    for (const WindowDescription *description : table) {
        if (description == nullptr)
            runtimeError("the window table has an empty entry");
        if (!isConsistent(*description)) {
            for (const Binding &binding : description->bindings)
                if (occurrences(*description, binding.control) != 1)
                    runtimeError("window " + std::string(description->name) + " binds a handler to "
                                 + std::string(binding.control) + ", which it does not describe");
            runtimeError("window " + std::string(description->name) + " names a control twice");
        }
        for (const Binding &binding : description->bindings)
            if (binding.handler == nullptr)
                runtimeError("window " + std::string(description->name) + " binds no handler to "
                             + std::string(binding.control));
        for (const Control &control : description->controls)
            if (!control.style.picture.empty() && !QFile::exists(text(control.style.picture)))
                runtimeError("window " + std::string(description->name) + " has no picture "
                             + std::string(control.style.picture));
    }

    const QIcon icon(text(identity::icon));
    if (icon.availableSizes().isEmpty())
        runtimeError("cannot decode the application icon " + std::string(identity::icon));

    state = new State {table, {}, icon, false};
}

Runtime::~Runtime()
{
    for (QPointer<FormWindow> &instance : state->instances)
        delete instance.data();
    delete state;
    state = nullptr;
}

QWidget *Runtime::instance(Window window)
{
    return state != nullptr ? state->instances[static_cast<std::size_t>(window)].data() : nullptr;
}

QWidget *Runtime::control(Window window, std::string_view name)
{
    QWidget *live = instance(window);
    return live != nullptr ? live->findChild<QWidget *>(text(name)) : nullptr;
}

void show(Window window)
{
    QPointer<FormWindow> &instance = current().instances[static_cast<std::size_t>(window)];
    if (instance == nullptr)
        instance = build(window, describe(window));
    instance->show();
    instance->raise();
    instance->activateWindow();
    // A raise asked for outside an input event reaches the window system only at its next round
    // trip; make it take effect now.
    QGuiApplication::sync();
}

void hide(Window window, std::string_view control)
{
    find(window, control)->setVisible(false);
}

void reveal(Window window, std::string_view control)
{
    find(window, control)->setVisible(true);
}

void press(Window window, std::string_view button)
{
    auto *pressable = qobject_cast<QAbstractButton *>(find(window, button));
    if (pressable == nullptr)
        runtimeError("control " + std::string(button) + " is not a command button");
    pressable->click();
}

void msgBox(std::string_view prompt)
{
    QMessageBox box(QMessageBox::NoIcon, text(identity::title), text(prompt), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void end()
{
    State &running = current();
    running.ending = true;
    for (QPointer<FormWindow> &instance : running.instances)
        delete instance.data();
    std::fflush(nullptr);
    // The program ends here and now: no event loop, no handler and no code of the caller's runs
    // after this, so nothing can touch the windows just destroyed.
    std::_Exit(0);
}

void runtimeError(std::string_view what)
{
    std::fprintf(stderr, "fervolino: run-time error: %.*s\n", int(what.size()), what.data());
    std::fflush(stderr);
    if (state != nullptr)
        state->ending = true;
    if (hasDisplay()) {
        QMessageBox::critical(QApplication::activeWindow(), text(identity::title),
                              QStringLiteral("Erro em tempo de execução:\n") + text(what));
    }
    std::_Exit(1);
}

} // namespace forms
