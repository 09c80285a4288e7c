// Loads a text into the window and saves it, announcing on standard output when the Save
// starts, so that a test can kill it in the middle. With --start it does what the program does
// at start in its folder instead, and prints the message it would show.

#include "FakeDialogs.h"
#include "FilePair.h"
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
    if (qstrcmp(argv[1], "--start") == 0) {
        std::puts(qPrintable(zbornik::completeInterruptedSave(QDir::currentPath())));
        return 0;
    }
    FakeDialogs dialogs;
    dialogs.chosenFile = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    TForm1 form;
    form.N1Click();
    std::puts("loaded");
    std::fflush(stdout);
    form.Save1Click();
    return 0;
}
