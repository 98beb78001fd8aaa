// The main window's menu bar and its three commands, by menu and by shortcut; their message boxes;
// and the About window they open.
#include "support.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

using support::click;
using support::menuItem;
using support::Program;
using support::visiblePhotoButtons;

namespace {

QMenuBar *menuBar()
{
    // The cast is not checked, so the main window must be open when this is called.
    return qobject_cast<QMainWindow *>(Program::window(Window::Form1))->menuBar();
}

QAction *item(const char *name)
{
    // Searches by object name, not by caption, through all descendants of the window; null when
    // there is no such action.
    return Program::window(Window::Form1)->findChild<QAction *>(name);
}

// A shortcut typed into the main window, once the window system has made it the active window.
void shortcut(Qt::Key key)
{
    QWidget *main = Program::window(Window::Form1);
    // While a modal box is up, the main window cannot become active and the wait would fail. The
    // key is then sent without activation, which lets boxBlocksClicksAndShortcuts try the
    // shortcuts behind a box.
    if (QApplication::activeModalWidget() == nullptr) {
        main->activateWindow();
        // In a helper, a failed QVERIFY records the failure and returns from the helper only: the
        // key is not sent, but the calling test goes on.
        QVERIFY(QTest::qWaitForWindowActive(main));
    }
    QTest::keyClick(main, key, Qt::ControlModifier);
}

// Opens a menu title and clicks an item of it, as a user does with the mouse.
void choose(const char *title, const char *name)
{
    // Both arguments are object names, such as AjudaMenu and HelpItem, not the captions on screen.
    auto *menu = Program::window(Window::Form1)->findChild<QMenu *>(title);
    QMenuBar *bar = menuBar();
    // The click goes to the native window and not to the bar, so Qt finds the widget under the
    // mouse itself, as with real input. That needs the title's centre in the window's coordinates,
    // hence mapTo.
    QTest::mouseClick(bar->window()->windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(bar->window(), bar->actionGeometry(menu->menuAction()).center()));
    // The menu is a window of its own and must be on screen before it can take the second click.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAction *action = item(name);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                      menu->actionGeometry(action).center());
}

// Answers the message box that `act` puts up, checking its prompt; true once it came and went.
bool answersBox(const std::function<void()> &act, const QString &prompt)
{
    // The checks have to come before the click on OK, which closes the box that they read.
    return support::withMessageBox(act, [&](QMessageBox *box) {
        QCOMPARE(box->windowTitle(), support::texts()["title"].toString());
        QCOMPARE(box->text(), prompt);
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->buttons().size(), 1);
        box->button(QMessageBox::Ok)->click();
    });
}

int windowsTitled(const QString &title)
{
    int count = 0;
    // Hidden top-level widgets, closed menus among them, are in this list too, so only visible
    // ones count.
    for (QWidget *top : QApplication::topLevelWidgets())
        count += top->isVisible() && top->windowTitle() == title ? 1 : 0;
    return count;
}

// Read while the program's globals are initialised, before QTEST_MAIN creates the application, so
// menuItem has to work without one.
const QString help = menuItem("HelpItem")["box"].toString();
// The window that Sobre shows.
const Window about = Window::Form3;

} // namespace

// The tests with a _data slot run once by menu and once by shortcut, so both ways to a command are
// held to the same result.
class Menu : public support::ProgramTest
{
    Q_OBJECT

private slots:
    void menuBarHasItsTitlesAndItems();
    void helpPutsUpItsBox_data();
    void helpPutsUpItsBox();
    void aboutOpensOneAboutWindow_data();
    void aboutOpensOneAboutWindow();
    void commandsLeaveTheChaseWhereItWas();
    void boxBlocksClicksAndShortcuts();
    void aboutWindowDoesNotBlockTheMainWindow();
    void creditTextShowsInThreeCentredLines();
    void exitThanksThenEndsEverything();
};

void Menu::menuBarHasItsTitlesAndItems()
{
    // Titles and items are gathered into lists and compared whole, which checks their order and
    // finds extra entries as well as missing ones. Titles are compared by caption, items by object
    // name.
    QStringList bar, expectedBar;
    for (QAction *title : menuBar()->actions())
        bar << title->text();
    for (const QJsonValue &menu : support::windowTexts(Window::Form1)["menu"].toArray()) {
        expectedBar << menu["caption"].toString();
        auto *shown = Program::window(Window::Form1)->findChild<QMenu *>(menu["name"].toString());
        QVERIFY(shown != nullptr);
        QStringList items, expectedItems;
        for (QAction *action : shown->actions())
            items << action->objectName();
        for (const QJsonValue &expected : menu["items"].toArray()) {
            expectedItems << expected["name"].toString();
            QAction *action = item(qPrintable(expected["name"].toString()));
            QVERIFY(action != nullptr);
            QCOMPARE(action->text(), expected["caption"].toString());
            // Both sides are key sequences, so it does not matter how the text spells the
            // shortcut. An empty text makes an empty sequence, which an action without a shortcut
            // has too.
            QCOMPARE(action->shortcut(), QKeySequence(expected["shortcut"].toString()));
            // Such a shortcut works only while the action's own window is active, which is why the
            // helper activates the main window before it types.
            QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
        }
        QCOMPARE(items, expectedItems);
    }
    QCOMPARE(bar, expectedBar);

    // The access key works inside the open menu: S chooses Sobre.
    auto *ajuda = Program::window(Window::Form1)->findChild<QMenu *>("AjudaMenu");
    // popup returns at once, where exec would wait until the menu closes, so the test can go on to
    // type into it.
    ajuda->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(ajuda));
    // Inside an open menu the access key is pressed alone, without Alt or Ctrl.
    QTest::keyClick(ajuda, Qt::Key_S);
    QVERIFY(Program::window(Window::Form3) != nullptr);
}

void Menu::helpPutsUpItsBox_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("by menu") << false;
    QTest::newRow("by Ctrl+H") << true;
}

void Menu::helpPutsUpItsBox()
{
    QFETCH(bool, byShortcut);
    QVERIFY(answersBox([&] { byShortcut ? shortcut(Qt::Key_H) : choose("AjudaMenu", "HelpItem"); },
                       help));
    // Answering the box must leave the main window open.
    QVERIFY(Program::window(Window::Form1)->isVisible());
}

void Menu::aboutOpensOneAboutWindow_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("by menu") << false;
    QTest::newRow("by Ctrl+S") << true;
}

void Menu::aboutOpensOneAboutWindow()
{
    QFETCH(bool, byShortcut);
    auto chooseAbout = [&] { byShortcut ? shortcut(Qt::Key_S) : choose("AjudaMenu", "SobreItem"); };
    chooseAbout();
    QWidget *shown = Program::window(about);
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->windowTitle(), support::caption(about));
    QCOMPARE(QApplication::activeWindow(), shown);
    // Puts the About window in the background, so that the second command has to bring it forward
    // again and not merely leave it active.
    Program::window(Window::Form1)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Program::window(Window::Form1)));
    chooseAbout();
    // The same pointer shows that the window was reused, and the count of one that no second
    // window with its title is visible.
    QCOMPARE(Program::window(about), shown);
    QCOMPARE(windowsTitled(support::caption(about)), 1);
    QCOMPARE(QApplication::activeWindow(), shown);
}

void Menu::commandsLeaveTheChaseWhereItWas()
{
    // Two clicks take the chase from c1 over c3 to c4, so the commands meet it in the middle and
    // not at its start, where a reset would go unseen.
    click(Program::button("c1"));
    click(Program::button("c3"));
    QVERIFY(answersBox([] { shortcut(Qt::Key_H); }, help));
    shortcut(Qt::Key_S);
    QVERIFY(Program::window(about) != nullptr);
    Program::window(about)->close();
    QCOMPARE(visiblePhotoButtons(), QStringList {"c4"});
    // A visible c4 alone does not prove that the chase kept its place; that this click leads on to
    // c5 does.
    click(Program::button("c4"));
    QCOMPARE(visiblePhotoButtons(), QStringList {"c5"});
}

void Menu::boxBlocksClicksAndShortcuts()
{
    // Opens a second window, so that clicks outside the main window are tried as well.
    forms::show(Window::Form2);
    int boxesUp = 0;
    QVERIFY(support::withMessageBox([] { shortcut(Qt::Key_H); },
                                    [&](QMessageBox *box) {
                                        // From here on everything is tried while the box is up:
                                        // clicks in two windows, then the shortcuts, first typed
                                        // into the main window and then into the box itself. None
                                        // may have an effect.
                                        click(Program::button("c1"));
                                        click(Program::control(Window::Form2, "Picture1"));
                                        shortcut(Qt::Key_S);
                                        shortcut(Qt::Key_H);
                                        shortcut(Qt::Key_W);
                                        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
                                        // Counted before OK is clicked, while the box still shows.
                                        // The inner Ctrl+H must not have added another, so the sum
                                        // is 1.
                                        for (QWidget *top : QApplication::topLevelWidgets())
                                            boxesUp += qobject_cast<QMessageBox *>(top) != nullptr
                                                                       && top->isVisible()
                                                               ? 1
                                                               : 0;
                                        box->button(QMessageBox::Ok)->click();
                                    }));
    QCOMPARE(boxesUp, 1);
    // Each check rules out one effect: c1 still showing means that the click did not move the
    // chase, and the missing Form3 that no Ctrl+S got through.
    QCOMPARE(visiblePhotoButtons(), QStringList {"c1"});
    QCOMPARE(Program::window(Window::Form3), nullptr);
    QVERIFY(Program::window(Window::Form1)->isVisible());
}

void Menu::aboutWindowDoesNotBlockTheMainWindow()
{
    shortcut(Qt::Key_S);
    QVERIFY(Program::window(Window::Form3)->isVisible());
    // With the About window open, a click still moves the chase from c1 to c3, and the help box
    // can still be put up and answered.
    click(Program::button("c1"));
    QCOMPARE(visiblePhotoButtons(), QStringList {"c3"});
    QVERIFY(answersBox([] { shortcut(Qt::Key_H); }, help));
}

void Menu::creditTextShowsInThreeCentredLines()
{
    // One line of text, whose runs of blanks push what follows them onto a line of its own.
    const QString caption
            = support::windowTexts(about)["labels"][QLatin1String("Label1")]["caption"].toString();
    QVERIFY(!caption.contains('\n'));
    // Exactly one blank at the start: a first character that is a blank, and no second one after
    // it.
    QVERIFY(caption.startsWith(' ') && !caption.startsWith("  "));
    // A run of 25 blanks but none of 26, so the longest run is exactly 25.
    QVERIFY(caption.contains(QString(25, ' ')) && !caption.contains(QString(26, ' ')));
    const qsizetype first = caption.indexOf(QString(25, ' '));
    // The search for the next run of 24 blanks starts behind the 25 of the first, which would
    // otherwise be found again.
    const qsizetype second = caption.indexOf(QString(24, ' '), first + 25);
    // indexOf gives -1 when it finds nothing, so this also checks that the second run exists;
    // being strictly greater, it leaves some text between the runs.
    QVERIFY(second > first + 25);
    // The double blank before the address is the caption's own, kept inside its line.
    QVERIFY(caption.mid(second).contains(":  "));

    forms::show(about);
    auto *credits = dynamic_cast<qt::Label *>(Program::control(about, "Label1"));
    QVERIFY(credits != nullptr);
    const QStringList &lines = credits->lines;
    // The first sentence is not trimmed: its single leading blank belongs to the expected line.
    // The other two lose the runs of blanks around them.
    const QStringList sentences
            = {caption.left(first), caption.mid(first, second - first).trimmed(),
               caption.mid(second).trimmed()};
    // Each line is a sentence, with no blank left at its end to count when it is centred.
    QCOMPARE(lines, sentences);
    // The lines are held to two sources: the sentences cut from the caption here and the expected
    // lines in the shared texts.
    QCOMPARE(lines, support::lines(about, "Label1"));
    QVERIFY(credits->alignment().testFlag(Qt::AlignHCenter));
    const QFontMetrics metrics(credits->font());
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= credits->width(), qPrintable(line));
    // All three lines fit inside the label.
    QVERIFY(metrics.boundingRect(credits->rect(), int(credits->alignment()), lines.join('\n'))
                    .height()
            <= credits->height());
}

void Menu::exitThanksThenEndsEverything()
{
    // Ending the program ends the process: watch it from outside, with all three windows open.
    QProcess probe;
    // Starts from this process's own environment, so that the probe keeps settings such as library
    // paths, and adds the offscreen platform so that it needs no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(PROBE_PATH), {"exit-command"});
    // False if the probe has not ended within 20 seconds, so a program that stays alive after the
    // command fails here.
    QVERIFY(probe.waitForFinished(20000));
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    QStringList lines
            = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // takeFirst also removes the line. The first two lines have a fixed order; what is left after
    // them is the list of destroyed windows.
    QCOMPARE(lines.takeFirst(), "box: " + support::texts()["title"].toString() + ": "
                                        + menuItem("ExitItem")["box"].toString());
    QCOMPARE(lines.takeFirst(), QString("boxes up: 1"));
    // The order in which the windows are destroyed is not part of the check, so the lines are
    // sorted, and destroyedWindows must give its list sorted as well.
    lines.sort();
    QCOMPARE(lines, support::destroyedWindows());
}

QTEST_MAIN(Menu)
#include "tst_menu.moc"
