// A live window on Qt: a main window whose central widget is the client area, with one widget for
// each control of its description, in the description's order.
#pragma once

#include "forms/platform.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStringList>

#include <string_view>
#include <vector>

class QCloseEvent;
class QPaintEvent;

namespace qt {

// A label, drawn in the lines that the runtime's rule breaks its caption into; its text, which a
// screen reader and automation read, is the caption itself.
class Label : public QLabel
{
public:
    using QLabel::QLabel;

    QStringList lines;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A command button, which every key that the runtime says presses the focused button presses.
class Button : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace qt

namespace platform {

class LiveWindow : public QMainWindow
{
public:
    explicit LiveWindow(forms::Window which);

    std::vector<QWidget *> controls;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    forms::Window which;
};

} // namespace platform

namespace qt {

// A live window, or null: for looking at the windows from the program's own tests.
inline QWidget *window(forms::Window which)
{
    return forms::live(which);
}

// A control of a live window by name, or null.
inline QWidget *control(forms::Window which, std::string_view name)
{
    QWidget *live = window(which);
    if (live == nullptr)
        return nullptr;
    return live->findChild<QWidget *>(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

} // namespace qt
