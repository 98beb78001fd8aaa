// Windows and their controls on Qt Widgets.
#include "window.h"

#include "text.h"

#include "forms/wrap.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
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

QFont makeFont(const forms::Font &font, const QFont &platformDefault)
{
    if (font.points <= 0)
        return platformDefault;
    QFont result(from(font.face));
    result.setPointSizeF(font.points);
    result.setWeight(static_cast<QFont::Weight>(font.weight));
    return result;
}

QColor makeColour(forms::Colour colour)
{
    return {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
}

// A label's text in the lines that the runtime's rule breaks it into, measured in its own font; the
// label draws each line as it is and never wraps it again.
QStringList wrapped(const QString &text, int width, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const std::u16string_view characters(reinterpret_cast<const char16_t *>(text.utf16()),
                                         std::size_t(text.size()));
    const auto measure = [&](std::u16string_view piece) {
        return metrics.horizontalAdvance(QString::fromUtf16(piece.data(), qsizetype(piece.size())));
    };
    QStringList lines;
    for (const forms::Line &line : forms::wrap(characters, width, measure))
        lines << text.mid(qsizetype(line.start), qsizetype(line.length));
    return lines;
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

QWidget *buildControl(forms::Window which, const forms::Control &control, QWidget *client)
{
    using forms::Kind;
    QWidget *widget = nullptr;
    switch (control.kind) {
    case Kind::CommandButton: {
        auto *button = new QPushButton(from(control.caption), client);
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [which, name = control.name] { forms::clicked(which, name); });
        widget = button;
        break;
    }
    case Kind::Label: {
        auto *label = new qt_forms::Label(from(control.caption), client);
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
        label->setAccessibleDescription(from(control.style.description));
        widget = label;
        break;
    }
    }
    widget->setObjectName(from(control.name));
    const double dpiX = client->logicalDpiX();
    const double dpiY = client->logicalDpiY();
    widget->setGeometry(forms::toPixels(control.left, dpiX), forms::toPixels(control.top, dpiY),
                        forms::toPixels(control.width, dpiX),
                        forms::toPixels(control.height, dpiY));
    widget->setFont(makeFont(control.font, widget->font()));
    if (control.kind == forms::Kind::Label) {
        auto *label = static_cast<qt_forms::Label *>(widget);
        label->lines = wrapped(label->text(), widget->width(), widget->font());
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
    for (const forms::MenuEntry &entry : description.menu) {
        if (entry.kind == forms::Menu::Title) {
            menu = window->menuBar()->addMenu(from(entry.caption));
            menu->setObjectName(from(entry.name));
            continue;
        }
        if (menu == nullptr)
            forms::runtimeError("menu item " + std::string(entry.name)
                                + " comes before any menu title");
        QAction *action = menu->addAction(from(entry.caption));
        action->setObjectName(from(entry.name));
        if (!entry.shortcut.empty())
            action->setShortcut(QKeySequence(from(entry.shortcut), QKeySequence::PortableText));
        QObject::connect(action, &QAction::triggered, action,
                         [which, name = entry.name] { forms::clicked(which, name); });
    }
    // F10 opens the menu bar, as on the rest of the desktop; Qt's own style leaves that out.
    QMenuBar *bar = window->menuBar();
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    QObject::connect(f10, &QShortcut::activated, bar, [bar] {
        if (!bar->actions().isEmpty())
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

    auto *client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    for (const forms::Control &control : description.controls)
        window->controls.push_back(buildControl(which, control, client));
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
    window->resize(forms::toPixels(description.clientWidth, client->logicalDpiX()),
                   forms::toPixels(description.clientHeight, client->logicalDpiY()) + menuHeight);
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

void destroy(Window *window)
{
    delete window;
}

} // namespace platform
