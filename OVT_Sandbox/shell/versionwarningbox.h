#pragma once

// The warning box the program shows when the archive comes from a newer program: the archive's and
// the program's versions, and whether to go on (Ok) or quit (Cancel, also Escape). The program
// installs ask() as the archive's version warning handler before the archive opens. Without a
// window system (no QApplication) there is no box: the start goes on, with a log line.
class VersionWarningBox
{
public:
    static bool ask(int archiveVersion, int programVersion);
};
