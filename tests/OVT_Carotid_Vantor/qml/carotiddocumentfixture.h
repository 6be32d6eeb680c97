#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace ovt::test {

// The value types of the carotid documents that QML cannot write itself, made for the review tests'
// fixtures, published as `carotidFixture`.
class CarotidDocumentFixture : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A region of interest: centre, size, no rotation.
    Q_INVOKABLE QVariant rectExt(double centreX, double centreY, double width, double height) const;
    // A polygon from a list of points.
    Q_INVOKABLE QVariant polygon(const QVariantList& points) const;
    // A stored plaque on `border` ("border_0" or "border_1") over [t0, t1] with its contour and the
    // measures named in `measures` (area, perimeter, mean, stddev, skewness, kurtosis).
    Q_INVOKABLE QVariant plaque(const QString& border, double t0, double t1, const QVariantList& points,
                                const QVariantMap& measures) const;
    // Replaces the file's content; false when it cannot be written.
    Q_INVOKABLE bool overwrite(const QString& path, const QString& text) const;

    // A grey frame: bright walls above `top` and below `bottom`, a dark lumen between them.
    Q_INVOKABLE QVariant vesselImage(int width, int height, int top, int bottom) const;
    // The size of a picture a document holds; empty for none.
    Q_INVOKABLE QSize pictureSize(const QVariant& picture) const;
    // The preset store's folder emptied; the paths below it, sorted.
    Q_INVOKABLE bool clearPresets() const;
    Q_INVOKABLE QStringList presetFiles() const;
    // The carotid plug-in's settings file.
    Q_INVOKABLE QString settingsPath() const;
    Q_INVOKABLE bool fileExists(const QString& path) const;
    // A copy of `from` at `to` (replaced when there); false when it cannot be made.
    Q_INVOKABLE bool copyFile(const QString& from, const QString& to) const;

    // A black frame of this size handed to the plug-in as the frame shown at `seconds`, on this thread
    // (a review draws its stored overlays into it): the colour left at each point, "#rrggbb".
    Q_INVOKABLE QStringList drawnColours(QObject* plugin, double seconds, int width, int height,
                                         const QVariantList& points) const;
};

} // namespace ovt::test
