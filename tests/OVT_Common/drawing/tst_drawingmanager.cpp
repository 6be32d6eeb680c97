/*
 * Paints dots and lines with DrawingManager onto small synthetic four-channel frames and compares
 * the pixels with values worked out from colour, alpha, radius and position. The helpers build
 * frames, read pixels and measure a painted dot; a table of dot types supplies the parameters that
 * several tests share. Most tests go through drawOverlay, one calls drawPoints and drawLine
 * directly on wrapped images, and the last ones check name lookup and point conversion. Frames,
 * drawers and message catchers are local to a test function, so no test depends on the order of
 * the others.
 */
#include "ovt_testmain.h"

#include "drawing/drawingmanager.h"

#include <QColor>
#include <QRandomGenerator>

#include <opencv2/core.hpp>

#include <cmath>

namespace {

cv::Mat solidFrame(int level, int width = 64, int height = 48)
{
    // Channels are in B, G, R, A order. Alpha is 255, so blending over this frame needs no account
    // of a transparent background.
    return cv::Mat(height, width, CV_8UC4, cv::Scalar(level, level, level, 255));
}

// An opaque frame of random pixels, fixed by its seed.
cv::Mat randomFrame(quint32 seed, int width = 96, int height = 64)
{
    cv::Mat frame(height, width, CV_8UC4);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.at<cv::Vec4b>(y, x) = cv::Vec4b(uchar(random.bounded(256)), uchar(random.bounded(256)),
                                                   uchar(random.bounded(256)), 255);
    return frame;
}

// B, G, R of a colour as the frame holds it.
cv::Vec3b bgr(const QColor& c)
{
    return cv::Vec3b(uchar(c.blue()), uchar(c.green()), uchar(c.red()));
}

cv::Vec3b pixel(const cv::Mat& frame, int x, int y)
{
    const cv::Vec4b p = frame.at<cv::Vec4b>(y, x);
    return cv::Vec3b(p[0], p[1], p[2]);
}

// Size and type are compared first because cv::norm throws on matrices that differ in them.
// NORM_INF takes the largest difference over all channels, so a change in alpha alone also counts.
bool sameBytes(const cv::Mat& a, const cv::Mat& b)
{
    return a.size == b.size && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// Coverage of each pixel by a dot painted over black: its strongest channel against the colour's.
struct Blob
{
    // Sum of the coverages, in pixels. A pixel half covered adds 0.5.
    double area = 0;
    // Centroid in pixel indexes: a dot centred on the middle of pixel 10, at 10.5 in painter
    // coordinates, gives 10.
    double cx = 0;
    double cy = 0;
};

// The background must be black, since whatever the channel holds is counted as coverage, and the
// colour must not be black, since its strongest channel is the divisor. If nothing was painted the
// area is 0 and the centroid becomes NaN, which fails the callers' range checks.
Blob measure(const cv::Mat& frame, const QColor& color)
{
    int channel = 0;
    const cv::Vec3b target = bgr(color);
    // The strict comparison keeps the first of equal channels: cyan is (255, 255, 0) in B, G, R
    // order, so blue is used.
    for (int c = 1; c < 3; ++c)
        if (target[c] > target[channel])
            channel = c;
    Blob blob;
    for (int y = 0; y < frame.rows; ++y) {
        for (int x = 0; x < frame.cols; ++x) {
            const double coverage = frame.at<cv::Vec4b>(y, x)[channel] / double(target[channel]);
            blob.area += coverage;
            blob.cx += coverage * x;
            blob.cy += coverage * y;
        }
    }
    blob.cx /= blob.area;
    blob.cy /= blob.area;
    return blob;
}

// The dot types with their colours and radii.
struct DotType
{
    const char* name;
    // Equals the row's index in the table, since tests look a type up with at(type).
    int type;
    QColor color;
    double radius;
};

// Rows must stay in the order of their type numbers, 0 to 11. The colours ending in T have alpha
// 80, the others are opaque.
QList<DotType> dotTypeTable()
{
    const QColor cyan(0, 255, 255), red(255, 0, 0), cyanT(0, 255, 255, 80), redT(255, 0, 0, 80);
    return {{"DiameterPointsLI", 0, cyan, 1.5},       {"DiameterTPointsLI", 1, cyanT, 1.5},
            {"DiameterPointsMA", 2, red, 1.5},        {"DiameterTPointsMA", 3, redT, 1.5},
            {"CenterPoints", 4, red, 3.0},            {"CenterTPoints", 5, redT, 3.0},
            {"DiameterPoints", 6, cyan, 1.5},         {"DiameterTPoints", 7, cyanT, 1.5},
            {"DopplerPoints", 8, QColor(0, 255, 0), 1.0}, {"DopplerPosPeakPoints", 9, red, 2.0},
            {"DopplerNegPeakPoints", 10, QColor(0, 174, 239), 2.0}, {"DopplerEDPeakPoints", 11, QColor(0, 0, 255), 2.0}};
}

} // namespace

// Qt Test runs the private slots, and calls a slot once for each row that the slot of the same
// name with _data added. A failed QVERIFY or QCOMPARE returns from the slot, so later checks for
// that row are not reached.
class TestDrawingManager : public QObject
{
    Q_OBJECT

private slots:
    void dotTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("radius");
        for (const DotType& t : dotTypeTable())
            QTest::newRow(t.name) << t.type << t.color << t.radius;
    }

    // One dot at (10, 20) over black: its colour (blended over black by its alpha) at the centre, an
    // area of pi r^2 (the painter flattens small circles, hence the margin) and its centre on the middle
    // of pixel (10, 20), i.e. at (10.5, 20.5).
    void dotTypes()
    {
        QFETCH(int, type);
        QFETCH(QColor, color);
        QFETCH(double, radius);
        cv::Mat frame = solidFrame(0);
        DrawingManager drawer;
        drawer.drawOverlay(frame, DrawingManager::Type(type), {QPointF(10, 20)});

        const double alpha = color.alpha() / 255.0;
        const cv::Vec3b centre = pixel(frame, 10, 20);
        const cv::Vec3b expected = bgr(color);
        // A difference of one level is allowed for rounding in the blend. At alpha 80 a full
        // channel is expected at 80 rather than 255.
        for (int c = 0; c < 3; ++c)
            QVERIFY2(std::abs(centre[c] - expected[c] * alpha) <= 1, qPrintable(QString::number(centre[c])));

        QColor opaque = color;
        opaque.setAlpha(255);
        const Blob blob = measure(frame, opaque);
        // A blended dot looks to measure like a less covered one, so the area shrinks with alpha.
        // Radius 1.5 gives about 7.07 when opaque and about 2.22 at alpha 80.
        const double area = M_PI * radius * radius * alpha;
        QVERIFY2(std::abs(blob.area - area) <= 0.12 * area, qPrintable(QString::number(blob.area)));
        QVERIFY2(std::abs(blob.cx - 10) < 0.02 && std::abs(blob.cy - 20) < 0.02,
                 qPrintable(QStringLiteral("%1, %2").arg(blob.cx).arg(blob.cy)));
        // The first pixel below the dot that it cannot reach. With radius 3 the dot ends at 20.5 +
        // 3 = 23.5 and the pixel checked is row 24; with radius 1.5 it ends at 22, where row 22
        // begins.
        QCOMPARE(pixel(frame, 10, 20 + int(std::ceil(radius + 0.5))), cv::Vec3b(0, 0, 0));
    }

    // Half-transparent dots let the image show through (source-over, alpha 80 of 255).
    void halfTransparentDotBlends_data()
    {
        QTest::addColumn<int>("background");
        QTest::newRow("over black") << 0;
        QTest::newRow("over grey") << 100;
        QTest::newRow("over white") << 255;
    }

    void halfTransparentDotBlends()
    {
        QFETCH(int, background);
        cv::Mat frame = solidFrame(background);
        DrawingManager drawer;
        drawer.drawOverlay(frame, DrawingManager::DiameterTPointsLI, {QPointF(30, 20)});
        const double a = 80 / 255.0;
        const cv::Vec3b centre = pixel(frame, 30, 20);
        // Cyan has full blue and green but no red, so red only keeps the dimmed background. Over
        // grey 100 that makes about 149 for blue and green and 69 for red; over white, 255 and
        // 175.
        const double cyanChannel = 255 * a + background * (1 - a);
        QVERIFY(std::abs(centre[0] - cyanChannel) <= 1);
        QVERIFY(std::abs(centre[1] - cyanChannel) <= 1);
        QVERIFY(std::abs(centre[2] - background * (1 - a)) <= 1);
        // The frame has to stay opaque although the dot's own alpha is 80.
        QCOMPARE(frame.at<cv::Vec4b>(20, 30)[3], uchar(255));
    }

    void lines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        // The line is centred on y = 30.5 and spans 29.75 to 31.25: row 30 is full, rows 29 and 31
        // get a quarter each, and row 32 gets nothing. The update line does the same with columns
        // around 40.
        QTest::newRow("zero line") << 12 << QPointF(5, 30) << QPointF(60, 30) << QPoint(20, 30) << QPoint(20, 32);
        QTest::newRow("update line") << 13 << QPointF(40, 2) << QPointF(40, 45) << QPoint(40, 25) << QPoint(42, 25);
    }

    // A yellow line of width 1.5 through the middles of the two pixels: their row or column is fully
    // covered, the second one beside it not at all.
    void lines()
    {
        QFETCH(int, type);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        cv::Mat frame = solidFrame(0);
        DrawingManager drawer;
        drawer.drawOverlay(frame, DrawingManager::Type(type), {from, to});
        QCOMPARE(pixel(frame, inside.x(), inside.y()), cv::Vec3b(0, 255, 255));
        QCOMPARE(pixel(frame, outside.x(), outside.y()), cv::Vec3b(0, 0, 0));
        // The neighbour is taken across the line: above the horizontal type 12, left of the
        // vertical type 13. It must be partly covered, which shows that the line is antialiased
        // and wider than one pixel.
        const cv::Vec3b side = type == 12 ? pixel(frame, inside.x(), inside.y() - 1) : pixel(frame, inside.x() - 1, inside.y());
        QVERIFY(side[2] > 0 && side[2] < 255);
    }

    void nothingDrawn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("points");
        // Lines need exactly two points, dots at least one, and the type must lie in 0 to 13.
        // Anything else leaves the frame alone without a message.
        QTest::newRow("zero line with one point") << 12 << 1;
        QTest::newRow("zero line with three points") << 12 << 3;
        QTest::newRow("update line with none") << 13 << 0;
        QTest::newRow("dots without points") << 8 << 0;
        QTest::newRow("type 14") << 14 << 2;
        QTest::newRow("type -1") << -1 << 2;
    }

    void nothingDrawn()
    {
        QFETCH(int, type);
        QFETCH(int, points);
        QVariantList list;
        for (int i = 0; i < points; ++i)
            list.append(QPointF(5 + 10 * i, 5 + 7 * i));
        cv::Mat frame = randomFrame(7);
        // A plain cv::Mat copy would share the pixels and change along with the frame, so a clone
        // is needed. The random content makes a stray write visible whatever colour it has.
        const cv::Mat before = frame.clone();
        ovt::test::MessageCatcher catcher;
        DrawingManager drawer;
        drawer.drawOverlay(frame, DrawingManager::Type(type), list);
        QVERIFY(sameBytes(frame, before));
        QVERIFY(catcher.messages().isEmpty());
    }

    void pointsThatAreNotFiniteAreSkipped()
    {
        cv::Mat frame = solidFrame(0);
        ovt::test::MessageCatcher catcher;
        DrawingManager drawer;
        // The valid point comes last, so the test also shows that a skipped point does not end the
        // loop. The three before it cover NaN and both infinities, in x, in y and in both.
        drawer.drawOverlay(frame, DrawingManager::CenterPoints,
                           {QPointF(qQNaN(), 5), QPointF(5, qInf()), QPointF(-qInf(), qQNaN()), QPointF(30, 20)});
        cv::Mat alone = solidFrame(0);
        drawer.drawOverlay(alone, DrawingManager::CenterPoints, {QPointF(30, 20)});
        QVERIFY(sameBytes(frame, alone));
        QCOMPARE(pixel(frame, 30, 20), cv::Vec3b(0, 0, 255));
        QVERIFY(catcher.messages().isEmpty());
    }

    void emptyFrameIsRefused()
    {
        ovt::test::MessageCatcher catcher;
        DrawingManager drawer;
        cv::Mat empty;
        drawer.drawOverlay(empty, DrawingManager::CenterPoints, {QPointF(1, 1)});
        drawer.drawOverlay(empty, DrawingManager::ZeroLine, {QPointF(1, 1), QPointF(5, 1)});
        // One message per refused call, the same for dots and for lines, hence the text twice.
        QCOMPARE(catcher.messages(), QStringList(2, QStringLiteral("Frame is empty. Cannot draw on it.")));
        QVERIFY(empty.empty());
    }

    // Only four 8-bit channels can be wrapped; anything else would be painted past its rows.
    void otherMatricesAreRefused()
    {
        ovt::test::MessageCatcher catcher;
        // Three channels instead of four, in a frame that is otherwise valid and not empty, so
        // only the matrix type can be the reason for the refusal.
        cv::Mat frame(48, 64, CV_8UC3, cv::Scalar(1, 2, 3));
        const cv::Mat before = frame.clone();
        DrawingManager drawer;
        drawer.drawOverlay(frame, DrawingManager::CenterPoints, {QPointF(10, 10)});
        QVERIFY(cv::norm(frame, before, cv::NORM_INF) == 0);
        QCOMPARE(catcher.messages().size(), 1);
    }

    // A frame that is a region of a wider matrix: painted through its own row step, inside it only.
    void regionOfAWiderMatrix()
    {
        cv::Mat source = solidFrame(0, 200, 100);
        // Shares the pixels of source without copying. Its rows hold 64 * 4 = 256 bytes but start
        // 200 * 4 = 800 bytes apart, so code that assumed packed rows would paint in the wrong
        // places.
        cv::Mat frame = source(cv::Rect(50, 30, 64, 48));
        DrawingManager drawer;
        // The second point is the last pixel of the region. Its radius of 3 crosses the right and
        // bottom edges, where source has more pixels that must not be touched.
        drawer.drawOverlay(frame, DrawingManager::CenterPoints, {QPointF(10, 20), QPointF(63, 47)});
        cv::Mat alone = solidFrame(0);
        drawer.drawOverlay(alone, DrawingManager::CenterPoints, {QPointF(10, 20), QPointF(63, 47)});
        QVERIFY(sameBytes(frame.clone(), alone));
        cv::Mat outside = source.clone();
        // Resets the region to the initial black in a copy, so that any difference left comes from
        // painting outside it.
        outside(cv::Rect(50, 30, 64, 48)).setTo(cv::Scalar(0, 0, 0, 255));
        // countNonZero accepts a single channel only, so reshape(1) lays the four channels out
        // side by side before the comparison.
        QCOMPARE(cv::countNonZero(outside.reshape(1) != solidFrame(0, 200, 100).reshape(1)), 0);
    }

    // On opaque frames, as the frame sources deliver them, painting through a premultiplied wrap gives
    // the very bytes of the ARGB32 one.
    void premultipliedWrapGivesTheSamePixels_data()
    {
        QTest::addColumn<int>("type");
        for (int type = 0; type <= 13; ++type)
            QTest::addRow("type %d", type) << type;
    }

    void premultipliedWrapGivesTheSamePixels()
    {
        QFETCH(int, type);
        QVariantList points;
        QRandomGenerator random(quint32(type) + 11);
        const int count = type >= 12 ? 2 : 60;
        // x runs from -4 to 100 and y from -4 to 68 on a 96 by 64 frame, so shapes can also be cut
        // by the edges or lie outside. The seed depends on the type alone, which makes a failure
        // repeatable.
        for (int i = 0; i < count; ++i)
            points.append(QPointF(random.bounded(104.0) - 4, random.bounded(72.0) - 4));
        cv::Mat a = randomFrame(quint32(type));
        cv::Mat b = a.clone();
        // Both images wrap the matrices' memory without owning it, so painting writes straight
        // into a and b, which must outlive them. The row step is passed on explicitly. With alpha
        // 255 straight and premultiplied values are equal, so both wraps start from the same
        // picture.
        QImage argb(a.data, a.cols, a.rows, qsizetype(a.step[0]), QImage::Format_ARGB32);
        QImage premultiplied(b.data, b.cols, b.rows, qsizetype(b.step[0]), QImage::Format_ARGB32_Premultiplied);
        if (type >= 12) {
            DrawingManager::drawLine(argb, points.at(0).toPointF(), points.at(1).toPointF(), Qt::yellow, 1.5);
            DrawingManager::drawLine(premultiplied, points.at(0).toPointF(), points.at(1).toPointF(), Qt::yellow, 1.5);
        } else {
            const DotType t = dotTypeTable().at(type);
            DrawingManager::drawPoints(argb, points, t.color, t.radius);
            DrawingManager::drawPoints(premultiplied, points, t.color, t.radius);
        }
        QVERIFY(sameBytes(a, b));
    }

    // Frames are filled without a painter: every pixel of a dot anywhere between pixel centres carries
    // the share of its square the circle covers (a fine grid of samples), to within 0.1, as the
    // painter's flattened circles do.
    void dotsCoverTheirCircles_data()
    {
        QTest::addColumn<int>("type");
        for (const DotType& t : dotTypeTable())
            QTest::newRow(t.name) << t.type;
    }

    void dotsCoverTheirCircles()
    {
        QFETCH(int, type);
        const DotType t = dotTypeTable().at(type);
        QColor opaque = t.color;
        opaque.setAlpha(255);
        int channel = 0;
        for (int c = 1; c < 3; ++c)
            if (bgr(opaque)[c] > bgr(opaque)[channel])
                channel = c;
        // What a fully covered pixel holds over black: 255 for the opaque colours and 80 for those
        // with alpha 80. Dividing by it turns a channel value back into coverage.
        const double full = bgr(opaque)[channel] * t.color.alphaF();
        QRandomGenerator random(quint32(type) + 101);
        DrawingManager drawer;
        double worst = 0;
        for (int trial = 0; trial < 8; ++trial) {
            // The fractional offset varies from trial to trial. The centre stays below 11.5 and
            // 13.5, so even a radius of 3 fits inside the 24 by 24 frame and no dot is clipped.
            const QPointF point(10 + random.generateDouble(), 12 + random.generateDouble());
            cv::Mat frame = solidFrame(0, 24, 24);
            drawer.drawOverlay(frame, DrawingManager::Type(type), {point});
            // Points name pixels by index, while the samples below use continuous coordinates in
            // which pixel x spans x to x + 1. The half moves the centre to the middle of its
            // pixel.
            const QPointF centre = point + QPointF(0.5, 0.5);
            for (int y = 0; y < frame.rows; ++y) {
                for (int x = 0; x < frame.cols; ++x) {
                    // 256 samples per pixel, each at the middle of its cell, so the reference
                    // share moves in steps of 1/256, well below the tolerance of 0.1.
                    constexpr int grid = 16;
                    int inside = 0;
                    for (int j = 0; j < grid; ++j)
                        for (int i = 0; i < grid; ++i)
                            inside += std::hypot(x + (i + 0.5) / grid - centre.x(), y + (j + 0.5) / grid - centre.y())
                                              <= t.radius
                                          ? 1
                                          : 0;
                    const double exact = inside / double(grid * grid);
                    const double drawn = frame.at<cv::Vec4b>(y, x)[channel] / full;
                    worst = std::max(worst, std::abs(drawn - exact));
                }
            }
        }
        QVERIFY2(worst <= 0.1, qPrintable(QString::number(worst)));
    }

    void typeValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        // The position in this list is the value expected for the name, so the order matters:
        // ZeroLine is at 12 and UpdateLine at 13.
        const char* names[] = {"DiameterPointsLI", "DiameterTPointsLI", "DiameterPointsMA", "DiameterTPointsMA",
                               "CenterPoints", "CenterTPoints", "DiameterPoints", "DiameterTPoints",
                               "DopplerPoints", "DopplerPosPeakPoints", "DopplerNegPeakPoints",
                               "DopplerEDPeakPoints", "ZeroLine", "UpdateLine"};
        for (int i = 0; i < 14; ++i)
            QTest::newRow(names[i]) << QString::fromLatin1(names[i]) << i;
        // Only the exact bare name matches. Other case, a scope, a trailing space or the number as
        // text all give -1.
        QTest::newRow("lower case") << QStringLiteral("zeroline") << -1;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("with scope") << QStringLiteral("DrawingManager::ZeroLine") << -1;
        QTest::newRow("with a space") << QStringLiteral("ZeroLine ") << -1;
        QTest::newRow("number") << QStringLiteral("12") << -1;
    }

    void typeValue()
    {
        QFETCH(QString, name);
        QFETCH(int, value);
        DrawingManager drawer;
        QCOMPARE(drawer.typeValue(name), value);
        // Neither a type nor the -1 for unknown names, so a call that left the result unwritten
        // would show up. Calling by name also requires typeValue to stay known to the meta-object
        // system with a QString parameter.
        int invoked = -2;
        QVERIFY(QMetaObject::invokeMethod(&drawer, "typeValue", Q_RETURN_ARG(int, invoked), Q_ARG(QString, name)));
        QCOMPARE(invoked, value);
    }

    void conversions()
    {
        // Fractions are cut towards zero, so (2.9, -1.7) becomes (2, -1) and -0.4 becomes 0.
        // Entries that are no point become (0, 0) instead of being dropped, which keeps indexes
        // aligned with the input. NaN becomes 0, and 1e12 is clamped to the largest int.
        const QVariantList points{QPointF(2.9, -1.7), QPointF(-0.4, 7), QVariant(), QStringLiteral("x"),
                                  QPoint(3, 4), QPointF(qQNaN(), 1e12)};
        const std::vector<cv::Point> converted = DrawingManager::convertToCvPoints(points);
        const std::vector<cv::Point> expected{cv::Point(2, -1), cv::Point(0, 7), cv::Point(0, 0), cv::Point(0, 0),
                                              cv::Point(3, 4), cv::Point(0, std::numeric_limits<int>::max())};
        QVERIFY(converted == expected);
        QCOMPARE(DrawingManager::convertToCvPoint(QVariant()), cv::Point(0, 0));
    }
};

// The moc output has to be included here because the Q_OBJECT class is defined in a source file
// rather than a header.
OVT_TEST_MAIN(TestDrawingManager)
#include "tst_drawingmanager.moc"
