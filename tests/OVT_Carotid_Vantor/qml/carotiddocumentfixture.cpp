/*
 * Makes C++ values that QML script cannot construct, wrapped in QVariant, next to small helpers
 * for files, presets and settings. The methods are const and keep nothing between calls, so a
 * result depends on the arguments, the files on disk and, for drawnColours, the plug-in passed in.
 * drawnColours runs the plug-in's frame handler directly and then reads back the pixels it left.
 */
#include "carotiddocumentfixture.h"
#include "ovt_presetfolder.h"

#include "drawing/plaquedata.h"
#include "drawing/rectext.h"
#include "plugin/carotidsettingsfile.h"
#include "plugin/ovtplugininterface.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPolygonF>

#include <opencv2/core.hpp>

namespace ovt::test {

QVariant CarotidDocumentFixture::rectExt(double centreX, double centreY, double width, double height) const
{
    return QVariant::fromValue(RectExt(centreX, centreY, width, height, 0));
}

QVariant CarotidDocumentFixture::polygon(const QVariantList& points) const
{
    QPolygonF result;
    for (const QVariant& point : points)
        result.append(point.toPointF());
    return QVariant::fromValue(result);
}

QVariant CarotidDocumentFixture::plaque(const QString& border, double t0, double t1, const QVariantList& points,
                                        const QVariantMap& measures) const
{
    PlaqueData data;
    data.border = border;
    // The times are narrowed to single precision, so 0.1 does not come back equal to the double
    // passed in.
    data.t0 = float(t0);
    data.t1 = float(t1);
    for (const QVariant& point : points)
        data.polygon.append(point.toPointF());
    data.area = measures.value(QStringLiteral("area")).toDouble();
    data.perimeter = measures.value(QStringLiteral("perimeter")).toDouble();
    data.mean = measures.value(QStringLiteral("mean")).toDouble();
    data.stddev = measures.value(QStringLiteral("stddev")).toDouble();
    data.skewness = measures.value(QStringLiteral("skewness")).toDouble();
    data.kurtosis = measures.value(QStringLiteral("kurtosis")).toDouble();
    return QVariant::fromValue(data);
}

bool CarotidDocumentFixture::overwrite(const QString& path, const QString& text) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Compares bytes, not characters: "é" is one QChar but two bytes in UTF-8. A short write
    // counts as a failure.
    return file.write(text.toUtf8()) == text.toUtf8().size();
}

QSize CarotidDocumentFixture::pictureSize(const QVariant& picture) const
{
    return picture.value<QImage>().size();
}

QVariant CarotidDocumentFixture::vesselImage(int width, int height, int top, int bottom) const
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        // Rows `top` and `bottom` are themselves dark: with 80 and 160, rows 80 to 160 get 20 and
        // the rest 200.
        const int grey = y < top || y > bottom ? 200 : 20;
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(grey, grey, grey));
    }
    return image;
}

bool CarotidDocumentFixture::clearPresets() const
{
    return clearPresetFolder();
}

QStringList CarotidDocumentFixture::presetFiles() const
{
    return presetFolderFiles();
}

QString CarotidDocumentFixture::settingsPath() const
{
    return CarotidSettingsFile(QStringLiteral("Carotid_Vantor_5")).path();
}

bool CarotidDocumentFixture::fileExists(const QString& path) const
{
    return QFileInfo::exists(path);
}

bool CarotidDocumentFixture::copyFile(const QString& from, const QString& to) const
{
    // QFile::copy refuses an existing target, so it goes first; the result is ignored because a
    // missing target is normal.
    QFile::remove(to);
    return QFile::copy(from, to);
}

QStringList CarotidDocumentFixture::drawnColours(QObject* plugin, double seconds, int width, int height,
                                                 const QVariantList& points) const
{
    auto* receiver = qobject_cast<OVTPluginInterface*>(plugin);
    if (!receiver || width <= 0 || height <= 0)
        return {};
    cv::Mat frame(height, width, CV_8UC4, cv::Scalar(0, 0, 0, 255));
    // The colours are read right after this call, so they show what the plug-in drew into these
    // pixels before it returned.
    receiver->onFrameReceived(frame, seconds, true);
    QStringList colours;
    for (const QVariant& point : points) {
        const QPoint at = point.toPointF().toPoint();
        if (at.x() < 0 || at.y() < 0 || at.x() >= width || at.y() >= height) {
            // An empty string holds the place of a point outside the frame, so that colours and
            // points keep the same indices.
            colours.append(QString());
            continue;
        }
        const cv::Vec4b bgra = frame.at<cv::Vec4b>(at.y(), at.x());
        // The pixel is stored B, G, R, A, hence the reversed indices: 0, 128, 255 becomes
        // "#ff8000".
        colours.append(QColor(bgra[2], bgra[1], bgra[0]).name());
    }
    return colours;
}

} // namespace ovt::test
