/*
 * Adds the library's QML folder in the Qt resources to an engine's import path.
 */
#include "qml/commonqml.h"

#include <QQmlEngine>

namespace commonqml {

QString importPath()
{
    return QStringLiteral("qrc:/OVT_Common/qml");
}

void registerModule(QQmlEngine* engine)
{
    engine->addImportPath(importPath());
}

} // namespace commonqml
