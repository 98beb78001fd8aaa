// A live window on Qt: a main window whose central widget is the client area, with one widget for
// each control of its description, in the description's order.
#pragma once

#include "app/forms.h"
#include "app/platform.h"

#include <QMainWindow>

#include <string_view>
#include <vector>

class QCloseEvent;

namespace platform {

class Window : public QMainWindow
{
public:
    explicit Window(::Window which);

    std::vector<QWidget *> controls;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ::Window which;
};

} // namespace platform

namespace qt_forms {

// A live window, or null: for looking at the windows from the program's own tests.
inline QWidget *window(Window which)
{
    return forms::live(which);
}

// A control of a live window by name, or null.
inline QWidget *control(Window which, std::string_view name)
{
    QWidget *live = window(which);
    return live != nullptr ? live->findChild<QWidget *>(
                   QString::fromUtf8(name.data(), qsizetype(name.size())))
                           : nullptr;
}

} // namespace qt_forms
