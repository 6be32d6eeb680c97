/*
 * Builds the playback URL from the input's name on macOS and from its identifier elsewhere.
 */
#include "player/grabbersource.h"

#include "player/playback/medialocation.h"

QString grabberSourceUrl(const QString& name, const QString& id)
{
#if defined(Q_OS_MACOS)
    Q_UNUSED(id)
    return ovt::playback::deviceUrl(QStringLiteral("avfoundation"), name);
#else
    Q_UNUSED(name)
    return ovt::playback::deviceUrl(QStringLiteral("v4l2"), id);
#endif
}
