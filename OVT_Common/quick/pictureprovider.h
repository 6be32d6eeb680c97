#pragma once

#include "ovt_common_global.h"

#include <QImage>
#include <QQuickImageProvider>
#include <QString>

// Serves the pictures kept in the archive rows of operators, institutes, protocols and tags
// (archive::recordPicture) to QML under "image://provider/<table>/<row id>".
class OVT_COMMON_EXPORT PictureProvider : public QQuickImageProvider
{
    Q_OBJECT

public:
    // The name the program registers the provider under with its QML engine.
    static constexpr const char* providerName = "provider";

    // The process-wide instance, created on first use. A QML engine that it is added to owns it; once
    // that engine has deleted it, the next call makes a new one.
    static PictureProvider* pictureProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    PictureProvider();
};
