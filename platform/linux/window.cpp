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
#include <QStyle>

#include <cmath>
#include <string>

namespace qt_forms {

// As a label draws its own plain text, only in the label's lines.
void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), lines.join(QLatin1Char('\n')), foregroundRole());
}

} // namespace qt_forms

namespace platform {

namespace {

using qt_text::from;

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
        auto *button = new QPushButton(from(control.caption), client);
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [which, index] { forms::clicked(which, index); });
        widget = button;
        break;
    }
    case Kind::Label: {
        // Given its text once it is made: Qt makes a widget's accessible object when its text is
        // set, and keeps it, and inside QLabel's constructor the widget is no label of ours yet.
        auto *label = new qt_forms::Label(client);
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
        auto *label = static_cast<qt_forms::Label *>(widget);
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
        if (!entry.shortcut.empty())
            action->setShortcut(QKeySequence(from(entry.shortcut), QKeySequence::PortableText));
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

Window::Window(forms::Window which) : which(which)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

// A user's close destroys the window, and the runtime forgets it at once, so that a show that
// comes before the deferred deletion builds a new instance.
void Window::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        forms::closed(which);
}

bool hasPicture(std::string_view name)
{
    return QFile::exists(picturePath(name));
}

void prepare(const forms::Identity &identity)
{
    for (const forms::FaceStandIn &face : forms::faceStandIns)
        QFont::insertSubstitution(from(face.face), from(face.standIn));
    // The runtime says when the program ends: when its last window is closed.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The language of the program's texts, which a screen reader hears of on the accessibility
    // bus, whatever the system's; and how a screen reader reads its windows.
    QLocale::setDefault(QLocale(from(identity.language)));
    qt_accessible::install();
    if (icon == nullptr) {
        icon = new QIcon(picturePath(identity.icon));
        if (icon->availableSizes().isEmpty())
            forms::runtimeError("cannot decode the application icon " + std::string(identity.icon));
    }
}

Window *build(forms::Window which, const forms::WindowDescription &description)
{
    auto *window = new Window(which);
    window->setObjectName(from(description.name));
    window->setWindowTitle(from(description.caption));
    window->setWindowIcon(*icon);
    QStringList text;
    for (std::size_t i : forms::describedBy(description))
        text.append(from(description.controls[i].caption));
    window->setAccessibleDescription(text.join(QLatin1Char('\n')));

    auto *client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    const forms::Layout layout = forms::layOut(description, client->logicalDpiX(), measure);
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

void present(Window &window)
{
    window.show();
    window.raise();
    window.activateWindow();
    // A raise asked for outside an input event reaches the window system only at its next round
    // trip; make it take effect now.
    QGuiApplication::sync();
}

void setVisible(Window &window, std::size_t control, bool visible)
{
    window.controls.at(control)->setVisible(visible);
}

std::optional<std::size_t> focusedControl(const Window &window)
{
    // A window keeps the widget that has its focus while another window is active.
    const QWidget *focused = window.focusWidget();
    for (std::size_t i = 0; i < window.controls.size(); ++i)
        if (window.controls[i] == focused)
            return i;
    return std::nullopt;
}

void focus(Window &window, std::size_t control)
{
    // Taken at once in the active window; in any other, when it is active again.
    window.controls.at(control)->setFocus(Qt::OtherFocusReason);
}

// A handler may close the window whose button it runs for, so the window goes once that event is
// done; stop() deletes any that are left.
void destroy(Window *window)
{
    if (window == nullptr)
        return;
    window->hide();
    window->deleteLater();
}

} // namespace platform
