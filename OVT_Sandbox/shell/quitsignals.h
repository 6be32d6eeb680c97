#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// Hands SIGTERM, SIGINT and SIGHUP (a desktop session ending, a kill, Ctrl+C) over to the event loop,
// which then quits the way the Quit action does, so that every quit step runs. The signal handler only
// writes a byte to a socket, the one thing it may safely do; the GUI thread reads it. One instance at a
// time; the handlers it replaced come back when it goes.
class QuitSignals
{
public:
    // `quit` is what a signal asks for, on the GUI thread: the application's quit unless a test says.
    explicit QuitSignals(std::function<void()> quit = {});
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False (logged) when the handlers could not be installed; the signals then end the program as before.
    bool installed() const;

    // From here on a signal quits; one that came earlier (during the start-up) quits now. Called right
    // before the event loop runs: a quit asked for earlier would be lost, and one handled inside a
    // start-up dialog's own loop would only end that dialog.
    void arm();

private:
    void readSignals();

    std::function<void()> m_quit;
    int m_readFd = -1;
    int m_writeFd = -1;
    bool m_installed = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
