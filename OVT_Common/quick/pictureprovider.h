#pragma once

#include "ovt_common_global.h"

#include <QHash>
#include <QImage>
#include <QQuickImageProvider>
#include <QSet>
#include <QString>

// Serves the pictures kept in the archive rows of operators, institutes, protocols and tags under
// "image://provider/<table>/<row id>"; a row without a picture gets the table's default picture.
// Every request reads the archive again, so a stored change shows at once.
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

    // `image` fitted to a requested size: unchanged without a usable size, scaled to one given side,
    // or scaled into both and centred on a transparent canvas of exactly that size.
    static QImage fitted(const QImage& image, const QSize& requestedSize);

private:
    PictureProvider();

    const QSet<QString> m_tables;
    QHash<QString, QImage> m_defaults;
};
