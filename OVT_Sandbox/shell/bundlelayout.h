#pragma once

#include <QString>

// Where the program finds what its installation ships beside it. The application bundle keeps the
// plug-ins in "Contents/PlugIns" and the translations and manual in "Contents/Resources", next to the
// program's "Contents/MacOS"; on Linux the plug-ins live in "plugins" inside the program's folder and
// the resources in "../Resources", as in the bundle.
class BundleLayout
{
public:
    BundleLayout() = delete;

    // Absolute folder of the plug-in libraries.
    static QString pluginFolder();
    // Name pattern of a plug-in library in that folder.
    static QString pluginFilePattern();
    // Absolute folder of the translations ("languages/") and the HTML manual ("manual/").
    static QString resourcesFolder();
};
