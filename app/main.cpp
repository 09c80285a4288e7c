#include "Dialogs.h"
#include "FilePair.h"
#include "Unit6.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TForm1 Form1;
    Form1.show();
    // A Save killed between putting its two files in place is finished, or taken back, first.
    const QString interrupted = zbornik::completeInterruptedSave(QDir::currentPath());
    if (!interrupted.isEmpty())
        zbornik::Dialogs::instance().showMessage(&Form1, interrupted);
    return application.exec();
}
