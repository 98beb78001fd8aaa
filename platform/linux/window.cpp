// Windows and their controls on Qt Widgets.
#include "window.h"

#include "accessible.h"
#include "text.h"

#include "forms/layout.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <QStyle>

#include <cmath>
#include <string>

namespace qt {

// Space presses a button by Qt's own rule; Enter, which the runtime's rule adds, presses it here.
void Button::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier
        && std::find(forms::pressingKeys.begin(), forms::pressingKeys.end(), forms::Key::Enter)
                   != forms::pressingKeys.end()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// As a label draws its own plain text, only in the label's lines.
void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), lines.join(QLatin1Char('\n')), foregroundRole());
}

} // namespace qt

namespace platform {

namespace {

using qt::from;

QIcon *icon = nullptr;

QString picturePath(std::string_view name)
{
    return QStringLiteral(":/resources/") + from(name);
}

QFont makeFont(const forms::PixelFont &font)
{
    QFont result(from(font.face));
    result.setPixelSize(font.pixels);
    result.setWeight(static_cast<QFont::Weight>(font.weight));
    return result;
}

double measure(std::string_view text, const forms::PixelFont &font)
{
    return QFontMetricsF(makeFont(font)).horizontalAdvance(from(text));
}

QColor makeColour(forms::Colour colour)
{
    return {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
}

QImage decodePicture(std::string_view name)
{
    QImageReader reader(picturePath(name));
    QImage image = reader.read();
    if (image.isNull())
        forms::runtimeError("cannot decode picture " + std::string(name) + ": "
                            + reader.errorString().toStdString());
    return image;
}

QWidget *buildControl(forms::Window which, std::size_t index, const forms::Control &control,
                      const forms::PlacedControl &placed, QWidget *client)
{
    using forms::Kind;
    QWidget *widget = nullptr;
    switch (control.kind) {
    case Kind::CommandButton: {
        auto *button = new qt::Button(from(control.caption), client);
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [which, index] { forms::clicked(which, index); });
        widget = button;
        break;
    }
    case Kind::Label: {
        // Given its text once it is made: Qt makes a widget's accessible object when its text is
        // set, and keeps it, and inside QLabel's constructor the widget is no label of ours yet.
        auto *label = new qt::Label(client);
        label->setText(from(control.caption));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(
                (control.style.align == forms::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft)
                | Qt::AlignTop);
        widget = label;
        break;
    }
    case Kind::PictureBox:
    case Kind::Image: {
        auto *label = new QLabel(client);
        QImage picture = decodePicture(control.style.picture);
        if (placed.pictureScale == 0) {
            label->setScaledContents(true);
        } else {
            const double scale = placed.pictureScale;
            if (std::abs(scale - 1.0) > 0.001)
                picture = picture.scaled(qRound(picture.width() * scale),
                                         qRound(picture.height() * scale), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        label->setPixmap(QPixmap::fromImage(picture));
        label->setAccessibleDescription(from(control.style.description));
        widget = label;
        break;
    }
    }
    widget->setObjectName(from(control.name));
    widget->setGeometry(placed.place.left, placed.place.top, placed.place.width,
                        placed.place.height);
    widget->setFont(makeFont(placed.font));
    if (control.kind == forms::Kind::Label) {
        auto *label = static_cast<qt::Label *>(widget);
        label->lines = from(placed.lines).split(QLatin1Char('\n'));
    }
    if (control.style.fore != forms::DefaultColour) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, makeColour(control.style.fore));
        widget->setPalette(palette);
    }
    if (control.shown == forms::Shown::Hidden)
        widget->setVisible(false);
    return widget;
}

void buildMenu(forms::Window which, const forms::WindowDescription &description,
               QMainWindow *window)
{
    QMenu *menu = nullptr;
    for (std::size_t index = 0; index < description.menu.size(); ++index) {
        const forms::MenuEntry &entry = description.menu[index];
        if (entry.kind == forms::Menu::Title) {
            menu = window->menuBar()->addMenu(from(entry.caption));
            menu->setObjectName(from(entry.name));
            continue;
        }
        // The core refuses a menu that begins with an item, so an item always has its menu.
        if (menu == nullptr)
            continue;
        QAction *action = menu->addAction(from(entry.caption));
        action->setObjectName(from(entry.name));
        if (const forms::Shortcut shortcut = forms::shortcutOf(entry.shortcut))
            action->setShortcut(
                    QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + (shortcut.letter - 'A'))));
        QObject::connect(action, &QAction::triggered, action,
                         [which, index] { forms::chose(which, index); });
    }
    // F10 opens the menu bar, as on the rest of the desktop; Qt's own style leaves that out. The
    // bar takes the keyboard first, as Alt pressed and let go alone gives it, so that the arrows
    // go from menu to menu in it, the focus with them, as a screen reader follows it.
    QMenuBar *bar = window->menuBar();
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    QObject::connect(f10, &QShortcut::activated, bar, [bar] {
        if (bar->actions().isEmpty())
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &press);
        QCoreApplication::sendEvent(bar, &release);
        bar->setActiveAction(bar->actions().constFirst());
    });
}

} // namespace

LiveWindow::LiveWindow(forms::Window which) : which(which)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

// A user's close destroys the window, and the runtime forgets it at once, so that a show that
// comes before the deferred deletion builds a new instance.
void LiveWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        forms::closed(which);
}

bool hasPicture(std::string_view name)
{
    return QFile::exists(picturePath(name));
}

void prepare(const forms::Program &program)
{
    for (const forms::FaceStandIn &face : program.faces)
        QFont::insertSubstitution(from(face.face), from(face.standIn));
    // The runtime says when the program ends: when its last window is closed.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The language of the program's texts, which a screen reader hears of on the accessibility
    // bus, whatever the system's; and how a screen reader reads its windows.
    QLocale::setDefault(QLocale(from(program.identity.language)));
    qt::install();
    if (icon == nullptr) {
        icon = new QIcon(picturePath(program.identity.icon));
        if (icon->availableSizes().isEmpty())
            forms::runtimeError("cannot decode the application icon "
                                + std::string(program.identity.icon));
    }
}

LiveWindow *build(forms::Window which, const forms::WindowDescription &description)
{
    auto *window = new LiveWindow(which);
    window->setObjectName(from(description.name));
    window->setWindowTitle(from(description.caption));
    window->setWindowIcon(*icon);
    QStringList text;
    for (std::size_t i : forms::describedBy(description))
        text.append(from(description.controls[i].caption));
    window->setAccessibleDescription(text.join(QLatin1Char('\n')));

    auto *client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    const forms::Layout layout
            = forms::layOut(description, client->logicalDpiX(), measure, forms::defaultFont());
    for (std::size_t i = 0; i < description.controls.size(); ++i)
        window->controls.push_back(
                buildControl(which, i, description.controls[i], layout.controls[i], client));
    // The runtime's order is that of the keyboard focus and of drawing, top first.
    const std::vector<std::size_t> order = forms::stackingOrder(description);
    for (std::size_t i : order)
        window->controls[i]->lower();
    QWidget *previous = nullptr;
    for (std::size_t i : order) {
        if (!forms::takesFocus(description.controls[i]))
            continue;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, window->controls[i]);
        previous = window->controls[i];
    }

    window->setCentralWidget(client);
    int menuHeight = 0;
    if (!description.menu.empty()) {
        buildMenu(which, description, window);
        if (!window->menuBar()->isNativeMenuBar())
            menuHeight = window->menuBar()->sizeHint().height();
    }
    // The menu bar lies outside the client area and adds to the window's height.
    window->resize(layout.clientWidth, layout.clientHeight + menuHeight);
    return window;
}

void present(LiveWindow &window)
{
    window.show();
    window.raise();
    window.activateWindow();
    // A raise asked for outside an input event reaches the window system only at its next round
    // trip; make it take effect now.
    QGuiApplication::sync();
}

void setVisible(LiveWindow &window, std::size_t control, bool visible)
{
    window.controls.at(control)->setVisible(visible);
}

std::optional<std::size_t> focusedControl(const LiveWindow &window)
{
    // A window keeps the widget that has its focus while another window is active.
    const QWidget *focused = window.focusWidget();
    for (std::size_t i = 0; i < window.controls.size(); ++i)
        if (window.controls[i] == focused)
            return i;
    return std::nullopt;
}

void focus(LiveWindow &window, std::size_t control)
{
    // Taken at once in the active window; in any other, when it is active again.
    window.controls.at(control)->setFocus(Qt::OtherFocusReason);
}

// A handler may close the window whose button it runs for, so the window goes once that event is
// done; stop() deletes any that are left.
void destroy(LiveWindow &window)
{
    window.hide();
    window.deleteLater();
}

} // namespace platform
