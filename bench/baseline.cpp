// The benchmark's baseline: the least Qt Widgets program that looks like the main window, a
// window of the same size with a menu bar, a label and a button.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Baseline");
    window.menuBar()->addMenu("File")->addAction("E&xit");
    window.menuBar()->addMenu("Ajuda")->addAction("&Help");
    auto *client = new QWidget(&window);
    auto *label = new QLabel("Clique no botão abaixo", client);
    label->setGeometry(24, 16, 393, 57);
    auto *button = new QPushButton("Ver Foto", client);
    button->setGeometry(24, 88, 81, 33);
    window.setCentralWidget(client);
    window.resize(444, 406 + window.menuBar()->sizeHint().height());
    window.show();
    return QApplication::exec();
}
