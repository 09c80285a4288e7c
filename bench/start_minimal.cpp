// SPDX-License-Identifier: MIT
// The least a Qt window can be that looks like Zbornik's from outside: the same libraries, a menu
// bar of three commands and one line edit, at the window's size. bench_start times Zbornik's start
// against this one's; `--version` prints a line and ends before any application object, as the
// least a program of these libraries can do.

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("start_minimal 1.0");
        return 0;
    }
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    for (const char *name : {"Save", "Load", "Exit"})
        window.menuBar()->addAction(QLatin1String(name));
    auto *client = new QWidget;
    window.setCentralWidget(client);
    // Where Zbornik has its first field.
    (new QLineEdit(client))->setGeometry(7, 40, 561, 24);
    window.move(150, 11);
    window.resize(639, 556);
    window.show();
    return application.exec();
}
