// The windows as the user sees them at 96 dpi: their sizes, every control's place, the captions and
// their fonts; and the conversion from twips at other densities.
#include "support.h"

#include "forms/layout.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMainWindow>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

using support::Program;
using support::windowTexts;

namespace {

// The photo buttons, row by row, left to right.
QStringList grid()
{
    // The keys of a QMap come out in string order, where a name like c10 would stand before c2, so
    // the list has to be sorted by position before it can follow the grid.
    const QMap<QString, QPoint> cells = support::cells();
    QStringList names = cells.keys();
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        // The row is compared first and the column only breaks ties: a button at column 3 of row 0
        // comes before one at column 0 of row 1.
        return std::pair(cells[a].y(), cells[a].x()) < std::pair(cells[b].y(), cells[b].x());
    });
    return names;
}

qt::Label *labelOf(Window which, const char *name)
{
    // Gives null both for a name that the window lacks and for a control of another class, so one
    // null check in the caller covers the two cases.
    return dynamic_cast<qt::Label *>(Program::control(which, name));
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data is no test itself: it fills the table for the slot of the same name, which then runs once
// for each row.
class Layout : public support::ProgramTest
{
    Q_OBJECT

private slots:
    void twipsToPixels_data();
    void twipsToPixels();
    void labelsKeepTheirLinesAtEveryDensity_data();
    void labelsKeepTheirLinesAtEveryDensity();
    void windows_data();
    void windows();
    void photoButtonsFillTheGrid();
    void onlyTheFirstButtonShowsAtStart();
    void headlineShowsInTwoLinesInsideItsLabel();
    void labelsBreakIntoTheLinesOfEveryBuild_data();
    void labelsBreakIntoTheLinesOfEveryBuild();
    void captionsFitTheirControls();
    void rewardWindowControls();
    void aboutWindowControls();
    void keyboardOrderFollowsTheGrid();
};

void Layout::twipsToPixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("15 twips a pixel at 96 dpi") << 15 << 96.0 << 1;
    QTest::newRow("main window width at 96 dpi") << 6660 << 96.0 << 444;
    QTest::newRow("button width at 96 dpi") << 1215 << 96.0 << 81;
    // There are 1440 twips to an inch, so 1215 × 144 / 1440 = 121.5, which must become 122;
    // cutting off the fraction would give 121.
    QTest::newRow("button width at 144 dpi, half up") << 1215 << 144.0 << 122;
    // Another half: 495 × 144 / 1440 = 49.5, expected as 50.
    QTest::newRow("button height at 144 dpi") << 495 << 144.0 << 50;
    QTest::newRow("main window width at 144 dpi") << 6660 << 144.0 << 666;
    QTest::newRow("button width at 192 dpi") << 1215 << 192.0 << 162;
    QTest::newRow("reward window height at 192 dpi") << 6900 << 192.0 << 920;
    // 1440 twips are one inch, so the result is the dpi itself, here at a density that is no whole
    // multiple of 96.
    QTest::newRow("an inch at any dpi") << 1440 << 120.0 << 120;
    QTest::newRow("nothing") << 0 << 192.0 << 0;
}

void Layout::twipsToPixels()
{
    QFETCH(int, twips);
    QFETCH(double, dpi);
    QFETCH(int, pixels);
    QCOMPARE(forms::toPixels(twips, dpi), pixels);
}

void Layout::labelsKeepTheirLinesAtEveryDensity_data()
{
    QTest::addColumn<double>("dpi");
    QTest::newRow("96 dpi") << 96.0;
    QTest::newRow("144 dpi") << 144.0;
    QTest::newRow("192 dpi") << 192.0;
}

// The core's layout of every window of the table, measured in the faces that the Linux build draws
// with, at the pixel sizes of each density: each label breaks into the lines of every build, as
// at 96 dpi, and every control's rectangle and font grow with the density.
void Layout::labelsKeepTheirLinesAtEveryDensity()
{
    QFETCH(double, dpi);
    // The layout takes its text measuring from outside, through this function. The font is set in
    // pixels, not points, so the width depends only on the size that the layout asks for and not
    // on the screen's density. Views of text carry no closing zero, hence the explicit lengths.
    const auto measure = [](std::string_view text, const forms::PixelFont &font) {
        QFont made(QString::fromUtf8(font.face.data(), qsizetype(font.face.size())));
        made.setPixelSize(font.pixels);
        made.setWeight(QFont::Weight(font.weight));
        return QFontMetricsF(made).horizontalAdvance(
                QString::fromUtf8(text.data(), qsizetype(text.size())));
    };
    // The index also serves as the Window value further down, so the program's table of windows
    // must keep the order of that enumeration.
    for (std::size_t which = 0; which < fervolino::program.windows.size(); ++which) {
        const forms::WindowDescription &description = *fervolino::program.windows[which];
        const forms::Font &font = fervolino::program.defaultFont;
        // The reference for the comparisons below: the same window, measure and default font, at
        // the standard density. In the 96 dpi row both layouts come from equal arguments.
        const forms::Layout at96 = forms::layOut(description, forms::standardDpi, measure, font);
        const forms::Layout layout = forms::layOut(description, dpi, measure, font);
        QCOMPARE(layout.clientWidth, forms::toPixels(description.clientWidth, dpi));
        QCOMPARE(layout.smallIcon, forms::toPixels(forms::smallIconTwips, dpi));
        for (std::size_t i = 0; i < description.controls.size(); ++i) {
            const forms::Control &control = description.controls[i];
            const forms::PlacedControl &placed = layout.controls[i];
            // Sizes are rounded to whole pixels at each density on their own, so scaling the 96
            // dpi value need not hit the other exactly. A width of 1215 twips is 81 px at 96 dpi;
            // times 1.5 that is 121.5, while toPixels gives 122 at 144 dpi. One pixel of slack
            // allows for it.
            QVERIFY(std::abs(placed.place.width
                             - at96.controls[i].place.width * dpi / forms::standardDpi)
                    <= 1);
            QVERIFY(std::abs(placed.font.pixels
                             - at96.controls[i].font.pixels * dpi / forms::standardDpi)
                    <= 1);
            // Only labels have expected lines to compare; the other kinds are done once their
            // width and font size are checked.
            if (control.kind != forms::Kind::Label)
                continue;
            const QString name
                    = QString::fromUtf8(control.name.data(), qsizetype(control.name.size()));
            // The layout joins its lines with line feeds. The expected list is looked up by window
            // and label alone, without the dpi, so all three rows of the test must produce the
            // same breaks.
            QCOMPARE(QString::fromStdString(placed.lines).split('\n'),
                     support::lines(Window(which), qPrintable(name)));
        }
    }
}

void Layout::windows_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("hasMenuBar");
    const QJsonArray windows = support::windowsTexts();
    // The position in the JSON array becomes the Window value that the test shows, so the texts
    // must list the windows in the order of the enumeration.
    for (int which = 0; which < windows.size(); ++which) {
        const QJsonValue window = windows[which];
        const QJsonArray client = window["client"].toArray();
        QTest::newRow(qPrintable(window["name"].toString()))
                << which << window["caption"].toString()
                << QSize(client[0].toInt(), client[1].toInt())
                << !window["menu"].toArray().isEmpty();
    }
}

void Layout::windows()
{
    QFETCH(int, which);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(bool, hasMenuBar);
    // The window must be shown first, since its real size and its central widget are what the
    // checks read.
    forms::show(Window(which));
    auto *window = qobject_cast<QMainWindow *>(Program::window(Window(which)));
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->centralWidget()->size(), client);
    // Asks menuWidget and not menuBar: QMainWindow::menuBar creates an empty bar where there is
    // none, which would spoil the check for windows without a menu.
    QCOMPARE(window->menuWidget() != nullptr, hasMenuBar);
    // The menu bar lies above the client area and adds to the window's height.
    const int menuHeight = hasMenuBar ? window->menuWidget()->height() : 0;
    // The client area alone must have the described size. With a menu bar of 20 px, say, a client
    // area 300 px high makes a window of 320 px, and the central widget starts at y = 20.
    QCOMPARE(window->size(), client + QSize(0, menuHeight));
    QCOMPARE(window->centralWidget()->y(), menuHeight);
    QVERIFY(!window->windowIcon().isNull());
    QVERIFY(window->windowIcon().availableSizes().contains(QSize(16, 16)));
    QVERIFY(window->windowIcon().availableSizes().contains(QSize(32, 32)));
    // An ordinary top-level window that the user can resize.
    QCOMPARE(window->windowType(), Qt::Window);
    // A window of fixed size has equal minimum and maximum sizes. Limits on both sides of the
    // client width show that it can shrink as well as grow.
    QVERIFY(window->minimumWidth() < client.width() && window->minimumHeight() < client.height());
    QVERIFY(window->maximumWidth() > client.width());
}

void Layout::photoButtonsFillTheGrid()
{
    // One button to each cell of four columns and six rows.
    const QMap<QString, QPoint> cells = support::cells();
    // Buttons that share a cell collapse into one entry of the set, so its size counts distinct
    // cells, to be compared with 4 × 6 = 24.
    QSet<std::pair<int, int>> taken;
    for (const QPoint &at : cells)
        taken.insert({at.x(), at.y()});
    QCOMPARE(taken.size(), int(support::chase()["columns"].toArray().size()
                               * support::chase()["rows"].toArray().size()));
    // Each button is checked against the table twice: its rectangle follows from its column and
    // row, its text from its name.
    for (auto at = cells.begin(); at != cells.end(); ++at) {
        QAbstractButton *button = Program::button(qPrintable(at.key()));
        QVERIFY2(button != nullptr, qPrintable(at.key()));
        QCOMPARE(button->geometry(), support::cell(at.value().x(), at.value().y()));
        QCOMPARE(button->text(), windowTexts(Window::Form1)["buttons"][at.key()].toString());
    }
    // The loop above finds only buttons that the table names. Counting all push buttons of the
    // window also catches one that the table does not know.
    const QList<QPushButton *> all = Program::window(Window::Form1)->findChildren<QPushButton *>();
    QCOMPARE(all.size(), windowTexts(Window::Form1)["buttons"].toObject().size());
    QCOMPARE(all.size(), cells.size());
    // The numbering of the names skips c11: neither the table nor the window has it.
    QVERIFY(!cells.contains("c11"));
    QCOMPARE(Program::control(Window::Form1, "c11"), nullptr);
}

void Layout::onlyTheFirstButtonShowsAtStart()
{
    // Comparing the whole list checks both that c1 is visible and that no other photo button is.
    QCOMPARE(support::visiblePhotoButtons(), QStringList {"c1"});
}

void Layout::headlineShowsInTwoLinesInsideItsLabel()
{
    qt::Label *headline = labelOf(Window::Form1, "Label1");
    QVERIFY(headline != nullptr);
    QCOMPARE(headline->geometry(), QRect(24, 16, 393, 57));
    QCOMPARE(headline->palette().color(QPalette::WindowText), QColor(192, 64, 0));
    QVERIFY(headline->alignment().testFlag(Qt::AlignHCenter));

    // The face that the program really gets, at 18 pt: 24 px at 96 dpi, bold or heavier.
    const QFontInfo resolved(headline->font());
    QCOMPARE(resolved.pixelSize(), 24);
    QVERIFY2(resolved.weight() >= QFont::Bold, qPrintable(resolved.family()));
    QCOMPARE(headline->lines.size(), 2);
    // The rectangle that boundingRect returns is not clipped to the one it is given, so text too
    // large for the label gives a larger result. Both lines together must fit into 393 × 57 px.
    const QRect drawn = headline->fontMetrics().boundingRect(
            headline->contentsRect(), int(headline->alignment()), headline->lines.join('\n'));
    QVERIFY2(drawn.height() <= headline->height(),
             qPrintable(QString("%1 needs %2 px").arg(resolved.family()).arg(drawn.height())));
    QVERIFY(drawn.width() <= headline->width());
}

// The runtime breaks a label into lines, measured in the label's face: the same lines on every
// build, which the Windows build and the page are held to as well. What the label says is its
// caption.
void Layout::labelsBreakIntoTheLinesOfEveryBuild_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("label");
    // Makes one row for each label of each window, named as window and label with a dot between,
    // so a failure tells at once which label broke differently.
    const QJsonArray windows = support::windowsTexts();
    for (int which = 0; which < windows.size(); ++which)
        for (const QString &name : windows[which]["labels"].toObject().keys())
            QTest::newRow(qPrintable(windows[which]["name"].toString() + "." + name))
                    << which << name;
}

void Layout::labelsBreakIntoTheLinesOfEveryBuild()
{
    QFETCH(int, window);
    QFETCH(QString, label);
    // Labels of the second and third windows can be found only once their window is open.
    forms::show(Window(window));
    qt::Label *shown = labelOf(Window(window), qPrintable(label));
    QVERIFY(shown != nullptr);
    const QJsonValue expected = windowTexts(Window(window))["labels"][label];
    // text() keeps the whole caption, unbroken, while the lines are held apart from it; the two
    // are therefore checked separately.
    QCOMPARE(shown->text(), expected["caption"].toString());
    QCOMPARE(shown->lines, support::lines(Window(window), qPrintable(label)));
}

void Layout::captionsFitTheirControls()
{
    // Needed for the title checked at the end; the loop over the buttons works on the main window.
    forms::show(Window::Form2);
    for (QPushButton *button : Program::window(Window::Form1)->findChildren<QPushButton *>()) {
        const QFontInfo resolved(button->font());
        // A point is 1/72 inch, so 8.25 × 96 / 72 = 11 px.
        QCOMPARE(resolved.pixelSize(), 11); // 8.25 pt
        // The size hint covers the caption and the margins that the style puts around it, so this
        // asks for more room than the bare text needs.
        QVERIFY(button->sizeHint().width() <= button->width());
        QVERIFY(button->fontMetrics().height() < button->height());
    }
    qt::Label *title = labelOf(Window::Form2, "Label1");
    QCOMPARE(title->lines.size(), 1);
    QVERIFY(QFontInfo(title->font()).bold());
    // 24 × 96 / 72 = 32 px.
    QCOMPARE(QFontInfo(title->font()).pixelSize(), 32); // 24 pt
}

void Layout::rewardWindowControls()
{
    forms::show(Window::Form2);
    auto *picture = qobject_cast<QLabel *>(Program::control(Window::Form2, "Picture1"));
    auto *title = qobject_cast<QLabel *>(Program::control(Window::Form2, "Label1"));
    QVERIFY(picture != nullptr && title != nullptr);
    // The two rectangles overlap: the picture box starts at y = 56, while the label reaches down
    // to 16 + 57 = 73.
    QCOMPARE(picture->geometry(), QRect(104, 56, 233, 385));
    QCOMPARE(title->geometry(), QRect(0, 16, 425, 57));
    QVERIFY(title->alignment().testFlag(Qt::AlignHCenter));
    QVERIFY(title->alignment().testFlag(Qt::AlignTop));

    // The picture at its natural size from the box's top-left corner, not scaled; the box is drawn
    // over the label where the two overlap, and the label's text stays clear of the picture.
    QCOMPARE(picture->pixmap().size(), QSize(231, 409));
    QVERIFY(!picture->hasScaledContents());
    QCOMPARE(picture->alignment(), Qt::AlignLeft | Qt::AlignTop);
    const QWidget *client = picture->parentWidget();
    // Qt paints sibling widgets in the order of the parent's list of children, the later ones on
    // top.
    QVERIFY(client->children().indexOf(picture) > client->children().indexOf(title));
    // The point (200, 65) lies in both rectangles, and childAt returns the topmost child there.
    QCOMPARE(client->childAt(200, 65), picture);
    // The label's text starts at its top, y = 16, and must end by y = 56, where the box begins to
    // cover it.
    QVERIFY(16 + title->fontMetrics().height() <= 56);
}

void Layout::aboutWindowControls()
{
    forms::show(Window::Form3);
    auto *image = qobject_cast<QLabel *>(Program::control(Window::Form3, "Image1"));
    auto *credits = qobject_cast<QLabel *>(Program::control(Window::Form3, "Label1"));
    QVERIFY(image != nullptr && credits != nullptr);
    QCOMPARE(image->geometry(), QRect(40, 96, 257, 369));
    QCOMPARE(credits->geometry(), QRect(8, 8, 345, 81));
    // The credits end at 8 + 81 = 89 and the image begins at 96, which leaves 7 px between them.
    QVERIFY(!credits->geometry().intersects(image->geometry()));
    // Stretched to the control's exact size, proportions not kept.
    QVERIFY(image->hasScaledContents());
    // The pixmap keeps its own 226 × 400 and is scaled only when drawn into 257 × 369: wider by
    // about 14 %, lower by about 8 %.
    QCOMPARE(image->pixmap().size(), QSize(226, 400));
    QCOMPARE(QFontInfo(credits->font()).pointSizeF(), 9.75);
}

void Layout::keyboardOrderFollowsTheGrid()
{
    QWidget *main = Program::window(Window::Form1);
    for (QPushButton *button : main->findChildren<QPushButton *>())
        button->setVisible(true);
    QStringList order;
    QWidget *widget = Program::button("c1");
    // The focus chain is a ring, so the walk is limited by the number of buttons and not by
    // reaching an end.
    for (qsizetype i = 0; i < grid().size(); ++i) {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        // The chain also holds widgets that are not push buttons, such as the window itself.
        // Skipping them must come to an end, because the ring leads back to c1 at the latest.
        while (qobject_cast<QPushButton *>(widget) == nullptr)
            widget = widget->nextInFocusChain();
    }
    // Row by row, but for the last button of the chase, which comes after every other.
    const QJsonArray walk = support::chase()["walk"].toArray();
    // The last step of the walk names the chase's final button in its first element.
    const QString last = walk.last()[0].toString();
    QStringList expected = grid();
    // Takes that button out of its place in the grid and puts it at the end, leaving the order of
    // the others as it was.
    expected.removeOne(last);
    expected << last;
    QCOMPARE(order, expected);
}

// The class with Q_OBJECT stands in this .cpp file, so its moc file has to be included here, after
// the class, for the program to link.
QTEST_MAIN(Layout)
#include "tst_layout.moc"
