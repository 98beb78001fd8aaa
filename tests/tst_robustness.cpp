// What holds the program up under long use and for every user: windows built and destroyed again
// and again without growth, what a screen reader announces, and the keyboard focus that follows
// the chase however it is played.
#include "support.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>

using support::Program;
using support::visiblePhotoButtons;

namespace {

// Everything the user can see of a window, as text: its controls with their kinds, places and
// captions.
QString describe(QWidget *window)
{
    QStringList lines = {window->windowTitle(), QString::number(window->width()) + "x"
                                                        + QString::number(window->height())};
    for (QWidget *child : window->findChildren<QWidget *>()) {
        QString line = QString("%1 %2 %3,%4 %5x%6 %7")
                               .arg(child->metaObject()->className(), child->objectName())
                               .arg(child->x())
                               .arg(child->y())
                               .arg(child->width())
                               .arg(child->height())
                               .arg(child->isVisibleTo(window));
        if (auto *label = dynamic_cast<qt::Label *>(child))
            line += " " + label->lines.join('|');
        lines << line;
    }
    return lines.join('\n');
}

int liveObjects()
{
    int count = 1 + int(qApp->findChildren<QObject *>().size());
    for (QWidget *top : QApplication::topLevelWidgets())
        count += 1 + int(top->findChildren<QObject *>().size());
    return count;
}

long residentKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QString accessible(QObject *object, QAccessible::Text which)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    return interface != nullptr ? interface->text(which) : QString();
}

enum class Press { Mouse, Space, Action };

} // namespace

Q_DECLARE_METATYPE(Press)

class Robustness : public support::ProgramTest
{
    Q_OBJECT

private slots:
    void windowsComeBackTheSameWithoutGrowth_data();
    void windowsComeBackTheSameWithoutGrowth();
    void everyControlHasSomethingToAnnounce();
    void theFocusFollowsTheChase_data();
    void theFocusFollowsTheChase();
};

void Robustness::windowsComeBackTheSameWithoutGrowth_data()
{
    QTest::addColumn<int>("which");
    const QJsonArray windows = support::windowsTexts();
    for (int which = 0; which < windows.size(); ++which)
        if (windows[which]["shownBy"] != QLatin1String("start"))
            QTest::newRow(qPrintable(windows[which]["name"].toString())) << which;
}

void Robustness::windowsComeBackTheSameWithoutGrowth()
{
    QFETCH(int, which);
    const Window window = Window(which);
    QString first;
    QImage looked;
    int objects = 0;
    long resident = 0;
    for (int round = 0; round < 500; ++round) {
        forms::show(window);
        QWidget *instance = Program::window(window);
        if (round == 0) {
            first = describe(instance);
            looked = instance->grab().toImage();
        } else if (round % 50 == 0 || round == 499) {
            QCOMPARE(describe(instance), first);
            QCOMPARE(instance->grab().toImage(), looked);
        }
        QVERIFY(instance->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Program::window(window), nullptr);
        if (round == 49) {
            objects = liveObjects();
            resident = residentKiB();
        }
    }
    QCOMPARE(liveObjects(), objects);
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer keeps freed memory in quarantine, so resident memory says nothing there.
    const long grown = residentKiB() - resident;
    qInfo("live objects: %d after 50 rounds and after 500; resident memory grew by %ld KiB",
          objects, grown);
    QVERIFY2(grown < 4096, qPrintable(QString("resident memory grew by %1 KiB").arg(grown)));
#else
    Q_UNUSED(resident);
#endif
}

// What a screen reader announces is what the user reads: each window by its caption, as a dialog
// whose text, its labels, it speaks when the window opens or comes to the front; each control by
// its caption, a label, a paragraph of that text, by the caption that its lines are drawn from, and
// a picture by its description; all of it in the program's language.
void Robustness::everyControlHasSomethingToAnnounce()
{
    QCOMPARE(QLocale().name(), QLocale(support::texts()["language"].toString()).name());
    const QJsonArray windows = support::windowsTexts();
    for (int which = 0; which < windows.size(); ++which) {
        const QJsonValue expected = windows[which];
        forms::show(Window(which));
        QWidget *top = Program::window(Window(which));
        QCOMPARE(accessible(top, QAccessible::Name), expected["caption"].toString());
        QCOMPARE(QAccessible::queryAccessibleInterface(top)->role(), QAccessible::Dialog);
        QStringList text;
        for (const QJsonValue label : expected["labels"].toObject())
            text.append(label["caption"].toString());
        QCOMPARE(accessible(top, QAccessible::Description), text.join(QLatin1Char('\n')));
        QWidget *client = top->findChild<QWidget *>("client");
        for (QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QString name = control->objectName();
            if (expected["buttons"][name].isString())
                QCOMPARE(accessible(control, QAccessible::Name),
                         expected["buttons"][name].toString());
            else if (expected["labels"][name].isObject()) {
                QCOMPARE(accessible(control, QAccessible::Name),
                         expected["labels"][name]["caption"].toString());
                QCOMPARE(QAccessible::queryAccessibleInterface(control)->role(),
                         QAccessible::Paragraph);
            } else
                QCOMPARE(accessible(control, QAccessible::Description),
                         expected["pictures"][name].toString());
        }
    }
    // A hidden photo button is not announced as showing.
    QAccessibleInterface *hidden = QAccessible::queryAccessibleInterface(Program::button("c2"));
    QVERIFY(hidden->state().invisible);
    QVERIFY(!QAccessible::queryAccessibleInterface(Program::button("c1"))->state().invisible);
}

void Robustness::theFocusFollowsTheChase_data()
{
    QTest::addColumn<Press>("press");
    QTest::newRow("by mouse") << Press::Mouse;
    QTest::newRow("by Space alone") << Press::Space;
    QTest::newRow("by a screen reader's action") << Press::Action;
}

// After every press the button now showing has the focus, so that Space alone, or a screen reader
// that follows the focus, plays the whole chase; then the reward window takes it. The focus goes
// straight from each button to the next, before the button that had it hides, so that a screen
// reader never hears of a focus on nothing, or on a button gone, in between.
void Robustness::theFocusFollowsTheChase()
{
    QFETCH(Press, press);
    QWidget *main = Program::window(Window::Form1);
    QStringList astray;
    const QMetaObject::Connection watch = QObject::connect(
            qApp, &QApplication::focusChanged, qApp, [&](QWidget *from, QWidget *to) {
                if (from != nullptr && from->window() == main && !from->isVisible())
                    astray.append(QStringLiteral("from %1, hidden").arg(from->objectName()));
                if (from != nullptr && from->window() == main && to == nullptr
                    && QApplication::activeWindow() == main)
                    astray.append(QStringLiteral("from %1 to nothing").arg(from->objectName()));
            });
    for (int presses = 0; presses < 23; ++presses) {
        const QStringList showing = visiblePhotoButtons();
        QCOMPARE(showing.size(), 1);
        QAbstractButton *button = Program::button(qPrintable(showing[0]));
        QVERIFY2(QApplication::focusWidget() == button,
                 qPrintable(QString("before press %1 the focus is not on %2")
                                    .arg(presses + 1)
                                    .arg(showing[0])));
        switch (press) {
        case Press::Mouse:
            support::click(button);
            break;
        case Press::Space:
            QTest::keyClick(main->windowHandle(), Qt::Key_Space);
            break;
        case Press::Action:
            QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
            break;
        }
        // A screen reader's press comes a moment later, as the button is seen to go down and up.
        if (presses < 22)
            QTRY_VERIFY(visiblePhotoButtons() != showing);
    }
    QTRY_VERIFY(Program::window(Window::Form2) != nullptr);
    QWidget *reward = Program::window(Window::Form2);
    QCOMPARE(QApplication::activeWindow(), reward);
    // The main window keeps its focus on the last button for when it is active again.
    QCOMPARE(main->focusWidget(), Program::button("c25"));
    QObject::disconnect(watch);
    QVERIFY2(astray.isEmpty(), qPrintable(astray.join(", ")));
}

QTEST_MAIN(Robustness)
#include "tst_robustness.moc"
