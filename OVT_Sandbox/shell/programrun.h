#pragma once

class InstanceLock;
class QApplication;

// The program once its application object exists: the single-instance check on `lock`, the start-up
// steps in their order, the event loop and the quit handlers, which SIGTERM, SIGINT and SIGHUP reach
// as the Quit action does. Returns the program's exit code: 0 when another user's instance runs, -1
// when the data folder cannot be made, else the event loop's result.
int runOrvanta(QApplication& app, const InstanceLock& lock);
