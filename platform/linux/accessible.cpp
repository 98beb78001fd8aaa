#include "accessible.h"

#include "window.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace qt {

namespace {

// A window whose labels are its text, which its description carries, as a dialog's message.
class DialogWindow : public QAccessibleWidget
{
public:
    explicit DialogWindow(QWidget *window) : QAccessibleWidget(window, QAccessible::Dialog) { }
};

// A label is a paragraph of its window's text, not the label of a control: a screen reader that
// looks for a dialog's unlabelled labels would otherwise read the text a second time.
class Paragraph : public QAccessibleWidget
{
public:
    explicit Paragraph(qt::Label *label)
        : QAccessibleWidget(label, QAccessible::Paragraph), label(label)
    { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(kind);
    }

private:
    qt::Label *label;
};

QAccessibleInterface *readAs(const QString &, QObject *object)
{
    if (auto *window = dynamic_cast<platform::LiveWindow *>(object))
        return new DialogWindow(window);
    if (auto *label = dynamic_cast<qt::Label *>(object))
        return new Paragraph(label);
    return nullptr;
}

} // namespace

void install()
{
    QAccessible::installFactory(readAs);
}

} // namespace qt
