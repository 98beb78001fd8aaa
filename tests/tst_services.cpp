// The services that handlers call, and how the program ends and fails, seen from a separate
// process where only a whole process can show it.
#include "support.h"

#include "main_window/menu_commands.h"

#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

using support::click;
using support::Program;

namespace {

// What a finished process leaves behind. The exit code in status means something only when crashed
// is false, so the tests check crashed first.
struct Outcome
{
    int status;
    QString out, err;
    bool crashed;
};

// Runs a program to its end and gathers its output. A process that takes longer than 20 seconds is
// killed, which counts as a crash exit, so a hang fails a test's check of crashed instead of
// stalling the suite.
Outcome run(const QString &program, const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        // Killing only asks for the end; this second wait lets the process really finish, so that
        // the output and exit status read below are final.
        process.waitForFinished();
    }
    // The offscreen platform's complaints about what it cannot do are no part of the outcome.
    QStringList err = QString::fromUtf8(process.readAllStandardError()).split('\n');
    // Only lines that begin this way are dropped. Any other complaint stays in err and fails the
    // tests that want it empty or one line long.
    err.removeIf(
            [](const QString &line) { return line.startsWith("This plugin does not support"); });
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            err.join('\n').trimmed(), process.exitStatus() == QProcess::CrashExit};
}

// Keeps the rest of the caller's environment and replaces any platform already chosen there, so
// the probe needs no display.
QProcessEnvironment offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

const QString probe = QStringLiteral(PROBE_PATH);
const QString fervolinoPath = QStringLiteral(FERVOLINO_PATH);

} // namespace

// The message box and show tests drive windows inside this process. The others start the probe or
// the program itself, because ending or failing would take the test process along, and judge by
// exit code and printed lines.
class Services : public support::ProgramTest
{
    Q_OBJECT

private slots:
    void messageBox_data();
    void messageBox();
    void messageBoxBlocksThePrograms_windows();
    void showBringsTheOneInstanceToTheFront();
    void endDestroysEveryWindowAndRunsNothingAfter();
    void programEndsWithItsLastWindow();
    void aHandlerClosesItsWindowAsTheFrameDoes();
    void failuresEndWithOneLine_data();
    void failuresEndWithOneLine();
    void startedWithoutADisplay();
};

// Each value picks a branch in messageBox. "close" is not compared there but falls to the last
// else, so a new value without a branch of its own would silently test the close box again.
void Services::messageBox_data()
{
    QTest::addColumn<QString>("dismissal");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("keypad Enter") << "keypad";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("close box") << "close";
}

void Services::messageBox()
{
    QFETCH(QString, dismissal);
    const QString prompt = support::menuItem("HelpItem")["box"].toString();
    // Set only once msgBox has returned, so checking it at the end shows that the dismissal let
    // the caller go on.
    bool returned = false;
    const bool seen = support::withMessageBox(
            [&] {
                forms::msgBox(forms::Prompt::Help);
                returned = true;
            },
            [&](QMessageBox *box) {
                // A failed check in here returns from this lambda alone, and the dismissal below
                // is then not reached.
                QCOMPARE(box->windowTitle(), support::texts()["title"].toString());
                QCOMPARE(box->text(), prompt);
                QCOMPARE(box->icon(), QMessageBox::NoIcon);
                // buttons() counts custom buttons too, while standardButtons() reports standard
                // ones only; together the two checks leave room for OK and nothing else.
                QCOMPARE(box->buttons().size(), 1);
                QCOMPARE(box->standardButtons(), QMessageBox::Ok);
                QCOMPARE(box->windowModality(), Qt::ApplicationModal);
                QVERIFY(QTest::qWaitForWindowActive(box));
                if (dismissal == "ok")
                    box->button(QMessageBox::Ok)->click();
                else if (dismissal == "enter")
                    QTest::keyClick(box, Qt::Key_Return);
                else if (dismissal == "keypad")
                    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
                else if (dismissal == "escape")
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->close();
            });
    QVERIFY(seen);
    QVERIFY(returned);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void Services::messageBoxBlocksThePrograms_windows()
{
    forms::show(Window::Form2);
    QVERIFY(support::withMessageBox([] { forms::msgBox(forms::Prompt::Help); },
                                    [](QMessageBox *box) {
                                        // The box is still open, so this click must be lost: c1
                                        // goes on showing.
                                        click(Program::button("c1"));
                                        QCOMPARE(support::visiblePhotoButtons(),
                                                 QStringList {"c1"});
                                        box->button(QMessageBox::Ok)->click();
                                    }));
    // The same click now moves the chase on to c3, which proves that it was the box that held it
    // back before, not a click that never works.
    click(Program::button("c1"));
    QCOMPARE(support::visiblePhotoButtons(), QStringList {"c3"});
}

// Form3 is shown in between so that Form2 has really lost the front before it is asked for again.
// The same pointer afterwards means the window was reused, not rebuilt.
void Services::showBringsTheOneInstanceToTheFront()
{
    forms::show(Window::Form2);
    QWidget *reward = Program::window(Window::Form2);
    forms::show(Window::Form3);
    QCOMPARE(QApplication::activeWindow(), Program::window(Window::Form3));
    forms::show(Window::Form2);
    QCOMPARE(Program::window(Window::Form2), reward);
    QCOMPARE(QApplication::activeWindow(), reward);
    // Showing it hidden away by the program itself builds nothing new either.
    reward->hide();
    forms::show(Window::Form2);
    QCOMPARE(Program::window(Window::Form2), reward);
    QVERIFY(reward->isVisible());
}

void Services::endDestroysEveryWindowAndRunsNothingAfter()
{
    const Outcome outcome = run(probe, {"end"}, offscreen());
    QVERIFY(!outcome.crashed);
    QCOMPARE(outcome.status, 0);
    QStringList lines = outcome.out.split('\n', Qt::SkipEmptyParts);
    // Taken off before the sort, so "ending" must still come first, while the windows may be
    // destroyed in any order. A line printed by anything that ran later would make the list too
    // long.
    QCOMPARE(lines.takeFirst(), QString("ending"));
    lines.sort();
    // The probe's own three windows.
    QCOMPARE(lines, QStringList({"destroyed Form1", "destroyed Form2", "destroyed Form3"}));
    QCOMPARE(outcome.err, QString());
}

void Services::programEndsWithItsLastWindow()
{
    const Outcome outcome = run(probe, {"close-in-turn"}, offscreen());
    QVERIFY(!outcome.crashed);
    QCOMPARE(outcome.status, 0);
    // Compared unsorted, since the order is the point: "still running" after the main window has
    // closed shows that this window alone does not end the program.
    QCOMPARE(outcome.out.split('\n', Qt::SkipEmptyParts),
             QStringList({"main window closed", "still running", "event loop ended"}));
}

void Services::aHandlerClosesItsWindowAsTheFrameDoes()
{
    const Outcome outcome = run(probe, {"close-by-handler"}, offscreen());
    QVERIFY(!outcome.crashed);
    QCOMPARE(outcome.status, 0);
    // The second close by button comes after the main window has gone, and the loop ends after it,
    // so a window closed from a handler counts as the last one too.
    QCOMPARE(outcome.out.split('\n', Qt::SkipEmptyParts),
             QStringList({"closed by its button: gone", "shown anew", "main window closed",
                          "closed by its button: gone", "event loop ended"}));
}

void Services::failuresEndWithOneLine_data()
{
    // The arguments go to the probe as they are: the case first, then, for pictures, the file
    // name.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    QTest::newRow("binding to a control the window lacks")
            << QStringList {"stray-binding"}
            << "fervolino: run-time error: window Form1 binds a handler to Command9, which it does "
               "not describe";
    QTest::newRow("menu item before any menu title")
            << QStringList {"menu-without-title"}
            << "fervolino: run-time error: window Form1: menu item EndItem comes before any menu "
               "title";
    QTest::newRow("control that is not there")
            << QStringList {"unknown-control"}
            << "fervolino: run-time error: window Form1 has no control c11";
    QTest::newRow("control of a window that is not loaded")
            << QStringList {"hide-in-unloaded"}
            << "fervolino: run-time error: window Form2 is not loaded";
    QTest::newRow("missing picture")
            << QStringList {"picture", "nothing.jpg"}
            << "fervolino: run-time error: window Form3 has no picture nothing.jpg";
    QTest::newRow("picture that does not decode")
            << QStringList {"picture", "corrupt.jpg"}
            << "fervolino: run-time error: cannot decode picture corrupt.jpg";
}

void Services::failuresEndWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    const Outcome outcome = run(probe, arguments, offscreen());
    QVERIFY(!outcome.crashed);
    QCOMPARE(outcome.status, 1);
    const QStringList lines = outcome.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    // Compared as a prefix, so a message may go on after the expected text, for instance with a
    // reason.
    QVERIFY2(lines.first().startsWith(line), qPrintable(lines.first()));
    // Searches the whole output, so nothing a failing run prints may contain this word, even
    // inside a longer one.
    QVERIFY(!outcome.out.contains("after"));
    QVERIFY(!outcome.out.contains("event loop ended"));
}

void Services::startedWithoutADisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, since a suite run with offscreen would otherwise hand the program
    // a platform that needs no display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    Outcome outcome = run(fervolinoPath, {}, environment);
    QVERIFY(!outcome.crashed);
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.err, support::texts()["runtime"]["noDisplay"].toString());

    // A display that is named but is not there: the platform's own reason, on one line, which
    // names that display and no library, since every library is there.
    environment.insert("DISPLAY", ":97531");
    outcome = run(fervolinoPath, {}, environment);
    QVERIFY(!outcome.crashed);
    QCOMPARE(outcome.status, 1);
    // Works because run has trimmed the final line break; any break left would mean a second line.
    QCOMPARE(outcome.err.count('\n'), 0);
    QVERIFY2(outcome.err.startsWith("fervolino: cannot start: ") && outcome.err.contains(":97531"),
             qPrintable(outcome.err));
    QVERIFY2(!outcome.err.contains("lib"), qPrintable(outcome.err));
}

// Creates the QApplication and runs the private slots. The moc output is included below because
// the class with Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(Services)
#include "tst_services.moc"
