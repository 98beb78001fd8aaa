// What holds the program up under long use and for every user: windows built and destroyed again
// and again without growth, what a screen reader announces, and the chase played from the
// keyboard alone.
#include "support.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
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
        if (auto *label = qobject_cast<QLabel *>(child))
            line += " " + label->text();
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

} // namespace

class Robustness : public support::ProgramTest
{
    Q_OBJECT

private slots:
    void windowsComeBackTheSameWithoutGrowth_data();
    void windowsComeBackTheSameWithoutGrowth();
    void everyControlHasSomethingToAnnounce();
    void chasePlayedFromTheKeyboard();
};

void Robustness::windowsComeBackTheSameWithoutGrowth_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("reward window") << int(Window::Form2);
    QTest::newRow("About window") << int(Window::Form3);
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

void Robustness::everyControlHasSomethingToAnnounce()
{
    forms::show(Window::Form2);
    forms::show(Window::Form3);
    const struct
    {
        Window window;
        const char *title;
    } windows[] = {
            {Window::Form1, "Fervolino 1.0"},
            {Window::Form2, "Obrigado por perder tempo com isso."},
            {Window::Form3, "Sobre"},
    };
    for (const auto &[window, title] : windows) {
        QWidget *top = Program::window(window);
        QCOMPARE(accessible(top, QAccessible::Name), QString(title));
        QWidget *client = top->findChild<QWidget *>("client");
        for (QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QString name = accessible(control, QAccessible::Name);
            const QString description = accessible(control, QAccessible::Description);
            QVERIFY2(!name.isEmpty() || !description.isEmpty(), qPrintable(control->objectName()));
            if (auto *button = qobject_cast<QPushButton *>(control))
                QCOMPARE(name, button->text());
            else if (auto *label = qobject_cast<QLabel *>(control); label->pixmap().isNull())
                QCOMPARE(name, label->text());
            else
                QVERIFY2(description.size() > 20, qPrintable(control->objectName()));
        }
    }
    // A hidden photo button is not announced as showing.
    QAccessibleInterface *hidden = QAccessible::queryAccessibleInterface(Program::button("c2"));
    QVERIFY(hidden->state().invisible);
    QVERIFY(!QAccessible::queryAccessibleInterface(Program::button("c1"))->state().invisible);
}

void Robustness::chasePlayedFromTheKeyboard()
{
    QWidget *main = Program::window(Window::Form1);
    QVERIFY(QTest::qWaitForWindowActive(main));
    int presses = 0;
    while (Program::window(Window::Form2) == nullptr && presses < 23) {
        const QStringList showing = visiblePhotoButtons();
        QCOMPARE(showing.size(), 1);
        // Tab until the one button that shows has the focus, then Space.
        for (int tabs = 0; QApplication::focusWidget() != Program::button(qPrintable(showing[0]));
             ++tabs) {
            QVERIFY2(tabs < 30, qPrintable("Tab never reaches " + showing[0]));
            QTest::keyClick(main->windowHandle(), Qt::Key_Tab);
        }
        QTest::keyClick(main->windowHandle(), Qt::Key_Space);
        ++presses;
    }
    QCOMPARE(presses, 23);
    QVERIFY(Program::window(Window::Form2) != nullptr);
}

QTEST_MAIN(Robustness)
#include "tst_robustness.moc"
