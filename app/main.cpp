#include "Recovery.h"
#include "StartUp.h"
#include "Unit6.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    zbornik::FolderLock lock(QDir::currentPath());
    if (!zbornik::takeWorkingFolder(lock))
        return 1;
    TForm1 Form1;
    zbornik::offerRecovery(Form1);
    Form1.show();
    return application.exec();
}
