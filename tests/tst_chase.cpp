// The chase as a user plays it: clicks through the window, one photo button showing at a time, and
// the reward window at the end; with the rules that keep at most one instance of each window.
#include "support.h"

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <vector>

using support::click;
using support::Program;
using support::visiblePhotoButtons;

namespace {

// What the user sees after each click: the one button that shows, and its cell (column, row).
struct Step
{
    QString button;
    int column, row;
};
const std::vector<Step> walk = [] {
    std::vector<Step> steps;
    for (const QJsonValue &step : support::chase()["walk"].toArray())
        steps.push_back({step[0].toString(), step[1].toInt(), step[2].toInt()});
    return steps;
}();
// The window that the chase ends in.
const Window rewardWindow = support::shownBy(walk.back().button);

using support::cell;

// Clicks the visible button, as the user would, `clicks` times from the start.
void play(int clicks)
{
    for (int i = 0; i < clicks; ++i)
        click(Program::button(
                qPrintable(walk[std::min<std::size_t>(std::size_t(i), walk.size() - 1)].button)));
}

int rewardWindows()
{
    int count = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == support::caption(rewardWindow))
            ++count;
    return count;
}

} // namespace

class Chase : public support::ProgramTest
{
    Q_OBJECT

private slots:
    void walkShowsOneButtonAtATime_data();
    void walkShowsOneButtonAtATime();
    void twentyThirdClickOpensTheReward();
    void lastButtonShowsTheOneRewardWindowAgain();
    void closedRewardWindowComesBackFresh();
    void aClickMissesAHiddenButton();
    void pressingAHiddenButtonRunsItsHandler();
    void resizingMovesNothing();
    void closingTheMainWindowKeepsTheRewardWindow();
};

void Chase::walkShowsOneButtonAtATime_data()
{
    QTest::addColumn<int>("clicks");
    for (int clicks = 0; clicks < int(std::size(walk)); ++clicks)
        QTest::addRow("%d clicks: %s", clicks, qPrintable(walk[clicks].button)) << clicks;
}

void Chase::walkShowsOneButtonAtATime()
{
    QFETCH(int, clicks);
    QStringList shown;
    for (int i = 0; i < clicks; ++i) {
        shown << visiblePhotoButtons();
        click(Program::button(qPrintable(walk[i].button)));
    }
    const Step &now = walk[clicks];
    QCOMPARE(visiblePhotoButtons(), QStringList {now.button});
    QCOMPARE(Program::button(qPrintable(now.button))->geometry(), cell(now.column, now.row));
    QVERIFY(!shown.contains("c2"));
    QCOMPARE(rewardWindows(), 0);
}

void Chase::twentyThirdClickOpensTheReward()
{
    play(22);
    QCOMPARE(visiblePhotoButtons(), QStringList {"c25"});
    QCOMPARE(Program::window(rewardWindow), nullptr);
    click(Program::button("c25"));
    QWidget *reward = Program::window(rewardWindow);
    QVERIFY(reward != nullptr && reward->isVisible());
    QCOMPARE(QApplication::activeWindow(), reward);
    // Nothing is hidden by the last click, and the main window stays usable.
    QCOMPARE(visiblePhotoButtons(), QStringList {"c25"});
    QVERIFY(!Program::window(Window::Form1)->isHidden());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void Chase::lastButtonShowsTheOneRewardWindowAgain()
{
    play(23);
    QPointer<QWidget> first = Program::window(rewardWindow);
    for (int i = 0; i < 5; ++i) {
        Program::window(Window::Form1)->activateWindow();
        click(Program::button("c25"));
        QCOMPARE(Program::window(rewardWindow), first.data());
        QCOMPARE(rewardWindows(), 1);
        QCOMPARE(QApplication::activeWindow(), first.data());
    }
}

void Chase::closedRewardWindowComesBackFresh()
{
    play(23);
    QPointer<QWidget> first = Program::window(rewardWindow);
    const QImage looked = first->grab().toImage();
    QVERIFY(first->close());
    QCOMPARE(Program::window(rewardWindow), nullptr);
    // Clicked again before the closed window is even deleted: a new one all the same.
    click(Program::button("c25"));
    QWidget *second = Program::window(rewardWindow);
    QVERIFY(second != nullptr && second != first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QCOMPARE(rewardWindows(), 1);
    QCOMPARE(second->grab().toImage(), looked);
}

void Chase::aClickMissesAHiddenButton()
{
    // The cell of the button that never shows: a click there lands on the window's background.
    const QJsonArray empty = support::chase()["pressed"].toArray();
    click(Program::window(Window::Form1)->findChild<QWidget *>("client"),
          cell(empty[1].toInt(), empty[2].toInt()).center());
    QCOMPARE(visiblePhotoButtons(), QStringList {"c1"});
    play(1);
    // The first button's cell, now empty.
    click(Program::window(Window::Form1)->findChild<QWidget *>("client"),
          cell(walk[0].column, walk[0].row).center());
    QCOMPARE(visiblePhotoButtons(), QStringList {walk[1].button});
}

void Chase::pressingAHiddenButtonRunsItsHandler()
{
    // c2 is hidden when c1 presses it, and its handler runs all the same: c3 shows.
    QVERIFY(!Program::button("c2")->isVisible());
    forms::press(Window::Form1, "c9");
    QVERIFY(!Program::button("c9")->isVisible());
    QVERIFY(Program::button("c10")->isVisible());
    forms::press(Window::Form1, "c25");
    QVERIFY(Program::window(rewardWindow) != nullptr);
}

void Chase::resizingMovesNothing()
{
    play(20); // c23, in column 3 of the last row
    QWidget *main = Program::window(Window::Form1);
    QAbstractButton *button = Program::button("c23");
    const QRect before = button->geometry();
    main->resize(200, 150);
    QCOMPARE(button->geometry(), before);
    QVERIFY(button->visibleRegion().isEmpty());
    main->resize(444, 406 + main->findChild<QWidget *>("client")->y());
    QCOMPARE(button->geometry(), before);
    QVERIFY(!button->visibleRegion().isEmpty());
    click(button);
    QCOMPARE(visiblePhotoButtons(), QStringList {"c24"});
}

void Chase::closingTheMainWindowKeepsTheRewardWindow()
{
    play(23);
    QVERIFY(Program::window(Window::Form1)->close());
    QCOMPARE(Program::window(Window::Form1), nullptr);
    QVERIFY(Program::window(rewardWindow)->isVisible());
    // The window closed is destroyed; the program goes on with the other one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList tops = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(tops.begin(), tops.end(), [](QWidget *top) { return top->isVisible(); }),
             1);

    // Closing that one too ends the event loop, and so the program, with status 0.
    QTimer::singleShot(0, [] { Program::window(rewardWindow)->close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_MAIN(Chase)
#include "tst_chase.moc"
