// Loads a text into the window and saves it, announcing on standard output when the Save
// starts, so that a test can kill it in the middle.

#include "FakeDialogs.h"
#include "Unit6.h"

#include <cstdio>
#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    FakeDialogs dialogs;
    dialogs.chosenFile = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    TForm1 form;
    form.N1Click();
    std::puts("loaded");
    std::fflush(stdout);
    form.Save1Click();
    return 0;
}
