#pragma once

#include "ovt_common_global.h"

#include <QObject>
#include <QVariantMap>

// Reads the one-shot command another program leaves in the exchange folder: "input_command.txt",
// field names on its first line and their values on the second, both separated by commas. The
// file's content is data only: it names no path and runs nothing.
class OVT_COMMON_EXPORT InputCommandProcessor : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* exchangeFolderName = "UI_SHARE";
    static constexpr const char* commandFileName = "input_command.txt";

    explicit InputCommandProcessor(QObject* parent = nullptr);

    // Every field with its value (strings) and "Command" ("ERROR" unless the file names one). On
    // failure "ErrorString" holds the reason and the file stays; after a good read it is deleted.
    Q_INVOKABLE QVariantMap processInputCommand();

signals:
    // For a caller that announces a processed command; this class does not emit it.
    void commandProcessed();
};
