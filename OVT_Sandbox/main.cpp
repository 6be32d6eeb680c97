/*
 * Creates the Qt application and returns runOrvanta's result as the exit status.
 */
#include "shell/instancelock.h"
#include "shell/programrun.h"
#include "shell/singleinstancemanager.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return runOrvanta(app, SingleInstanceManager::systemLock());
}
