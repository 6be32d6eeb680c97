/*
 * Measures a drawing of two walls, a centre line and plaques against an image frame. The
 * registered elements are sorted into roles by name, a walk along the centre line fills the
 * results view and finds each plaque's narrowest place, and then every plaque gets its shape,
 * grey-level and stenosis values. The plaque's index in the list of roles links the two stages.
 * Per-plaque results are written into the plaques themselves, while the view gets the worst
 * stenosis and the grey levels. The centre line is made by a separate call and counts only once it
 * is registered under its expected name.
 */
#include "drawing/dataprocessor.h"

#include "archive/ovt_nullvalue.h"
#include "drawing/centerline.h"
#include "drawing/constrainedspline.h"
#include "drawing/geometryutils.h"
#include "drawing/greylevels.h"
#include "drawing/imageutils.h"
#include "drawing/lumencontour.h"
#include "drawing/lumenwidthwalk.h"
#include "drawing/mathutils.h"

#include <QDebug>
#include <QMutexLocker>
#include <QQmlEngine>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Roles are recognised by these names alone, so an element named otherwise takes no part in the
// measurement.
const QString wall0Name = QStringLiteral("border_0");
const QString wall1Name = QStringLiteral("border_1");
const QString centreLineName = QStringLiteral("centerLine");
const QString plaquePrefix = QStringLiteral("plaque_");
const QString resultsName = QStringLiteral("results");

// The roles of the listed elements.
struct Drawing
{
    // Borrowed pointers, null for a role that was not found; they hold only as long as the
    // elements live.
    const ElementSpline* wall0 = nullptr;
    const ElementSpline* wall1 = nullptr;
    const ElementSpline* centreLine = nullptr;
    std::vector<ConstrainedSpline*> plaques;
};

Drawing findRoles(const std::vector<QPointer<GraphicalElement>>& elements)
{
    Drawing drawing;
    // Elements deleted since they were registered are skipped. If a wall or centre line name
    // occurs twice the last one wins, while plaques are all kept in list order.
    for (const QPointer<GraphicalElement>& element : elements) {
        if (!element)
            continue;
        const QString name = element->name();
        if (name == wall0Name || name == wall1Name || name == centreLineName) {
            const auto* spline = qobject_cast<const ElementSpline*>(element.data());
            if (!spline)
                continue;
            if (name == wall0Name)
                drawing.wall0 = spline;
            else if (name == wall1Name)
                drawing.wall1 = spline;
            else
                drawing.centreLine = spline;
        } else if (name.startsWith(plaquePrefix)) {
            if (auto* plaque = qobject_cast<ConstrainedSpline*>(element.data()))
                drawing.plaques.push_back(plaque);
        }
    }
    return drawing;
}

bool usableCalibration(double calibration)
{
    // NaN and negative values fail the first test, infinity the second; zero would make the later
    // divisions meaningless.
    return calibration > 0 && std::isfinite(calibration);
}

// The frame as one 8-bit grey channel; empty for a null frame.
cv::Mat greyFrame(const QImage& frame)
{
    const cv::Mat bgr = GeometryUtils::fromQImage2CvMat(frame);
    // cvtColor throws on an empty matrix, so a null frame has to stop here.
    if (bgr.empty())
        return cv::Mat();
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

// Integer sum of the sample heights, truncated at every step (as the wall of the white level is chosen).
long long heightSum(const ElementSpline* wall, long long start)
{
    if (!wall)
        return start;
    QList<QPointF> samples;
    GeometryUtils::discretizeSpline(wall->polygon(), wall->closed(), samples);
    long long sum = start;
    // Heights of 10.7 and 10.7 add up to 10 and then 20, not 21, because the fraction is dropped
    // after each sample.
    for (const QPointF& sample : std::as_const(samples))
        sum = (long long)(double(sum) + sample.y());
    return sum;
}

// The black and white levels of the stretch; -1 each when it cannot be found.
struct Levels
{
    int black = -1;
    int white = -1;
};

Levels findLevels(const cv::Mat& grey, double calibration, const Drawing& drawing)
{
    Levels levels;
    if (grey.empty() || !usableCalibration(calibration)) {
        qDebug() << "DataProcessor: no grey-level stretch without a frame and a calibration," << calibration;
        return levels;
    }
    const float width = float(calibration);
    cv::Mat bloodMask = cv::Mat::zeros(grey.rows, grey.cols, CV_8UC1);
    cv::Mat wallMask = cv::Mat::zeros(grey.rows, grey.cols, CV_8UC1);
    if (drawing.centreLine)
        levels.black = int(computeBloodAreaMin(grey, bloodMask, width, drawing.centreLine));
    // The upper wall, by the height sums (the second wall's starts at 1).
    const ElementSpline* reference = drawing.wall1;
    // Image heights grow downwards, so the smaller sum is taken as the upper wall. The second
    // wall's head start of 1 settles a tie: equal sums of 5000 compare as 5000 < 5001 and choose
    // wall 0. If only one wall exists, it is used.
    if (drawing.wall0 && (!drawing.wall1 || heightSum(drawing.wall0, 0) < heightSum(drawing.wall1, 1)))
        reference = drawing.wall0;
    if (reference)
        levels.white = int(computeBorderAreaMax(grey, wallMask, width, reference));
    // The levels are valid together or not at all, which lets startComputation() test the black
    // one alone.
    if (levels.black < 0 || levels.white < 0) {
        qDebug() << "DataProcessor: no black or white level; the grey scale is left as it is";
        return Levels();
    }
    return levels;
}

// The part of the frame the plaque's mask can cover, so that its statistics need not scan the whole frame.
cv::Rect outlineBounds(const ConstrainedSpline& plaque, const cv::Size& frame)
{
    const QPolygonF outline = plaque.areaPolygon();
    if (outline.isEmpty())
        return cv::Rect();
    const QRectF box = outline.boundingRect();
    // Clamped before the conversion, so that no coordinate overflows an int. The mask's corners are
    // truncated toward zero, inside [floor, ceil] of the outline's; a pixel of margin besides.
    const auto edge = [](double value, int limit) { return int(std::clamp(value, -1.0, double(limit) + 1)); };
    // The right and bottom edges are exclusive. An outline from x = 10.4 to 20.6 gives 9 and 23,
    // so columns 9 to 22, while the mask's truncated corners lie at 10 and 20.
    const cv::Rect bounds(cv::Point(edge(std::floor(box.left()) - 1, frame.width),
                                    edge(std::floor(box.top()) - 1, frame.height)),
                          cv::Point(edge(std::ceil(box.right()) + 2, frame.width),
                                    edge(std::ceil(box.bottom()) + 2, frame.height)));
    // Clipping to the frame keeps the later sub-matrices in range; an outline wholly outside
    // leaves an empty rectangle.
    return bounds & cv::Rect(0, 0, frame.width, frame.height);
}

// Area, perimeter and grey-level statistics of one plaque.
void writeShape(ConstrainedSpline& plaque, const cv::Mat& grey, double calibration)
{
    const double perimeter = plaque.computePerimeter();
    // Calibration is in pixels per millimetre: 120 px at 10 px/mm is 12 mm.
    plaque.setPerimeter(usableCalibration(calibration) ? perimeter / calibration : ovt::nullValue);

    double area = ovt::nullValue;
    double mean = ovt::nullValue;
    double stddev = ovt::nullValue;
    double skewness = ovt::nullValue;
    double kurtosis = ovt::nullValue;
    if (!grey.empty()) {
        const cv::Mat fullMask = plaque.computeMask(QSize(grey.cols, grey.rows));
        const cv::Rect bounds = outlineBounds(plaque, grey.size());
        // Mask and grey levels are cut by the same rectangle, so the points found in the mask
        // index both of them. The cuts are views into the full matrices, not copies.
        const cv::Mat mask = bounds.empty() ? cv::Mat() : fullMask(bounds);
        const cv::Mat levels = bounds.empty() ? cv::Mat() : grey(bounds);
        const float pixels = ImageUtils::computeArea(mask);
        // Area scales with the square of the calibration: 500 pixels at 10 px/mm are 5 square
        // millimetres.
        if (usableCalibration(calibration))
            area = double(pixels) / (calibration * calibration);
        // Without a covered pixel a mean has no meaning, so the statistics keep the null value
        // even though the area may be 0.
        if (pixels > 0) {
            std::vector<cv::Point> points;
            cv::findNonZero(mask, points);
            float m = 0;
            float sd = 0;
            ImageUtils::computeMeanAndStddev(levels, mask, m, sd);
            mean = m;
            stddev = sd;
            skewness = MathUtils::computeSkewness(mean, stddev, levels, mask, points, false);
            kurtosis = MathUtils::computeKurtosis(mean, stddev, levels, mask, points, false);
        }
    }
    // Written in every case, null values included, so that nothing from an earlier run remains.
    plaque.setArea(area);
    plaque.setMean(mean);
    plaque.setStddev(stddev);
    plaque.setSkewness(skewness);
    plaque.setKurtosis(kurtosis);
}

// Diameter and area stenosis at the plaque's narrowest sample; the null value when no sample reached it.
void writeStenosis(ConstrainedSpline& plaque, const PlaqueRatioRange& range, const ResultsView& view)
{
    const double inner = view.getDistanceIn(range.minIndex);
    const double outer = view.getDistanceOut(range.minIndex);
    // The negated comparison rejects a NaN outer width as well as zero, either of which would
    // spoil the ratio below.
    if (range.minIndex < 0 || !(outer > 0)) {
        plaque.setStenosi(ovt::nullValue);
        plaque.setStenosi_circ(ovt::nullValue);
        return;
    }
    plaque.setStenosi((1 - range.minRatio) * 100);
    const double diameterRatio = inner / outer;
    // Areas go with the square of the diameters: inner 2 and outer 5 give a ratio of 0.4, hence (1
    // - 0.16) * 100 = 84 percent, where the diameter alone gives 60.
    plaque.setStenosi_circ((1 - diameterRatio * diameterRatio) * 100);
}

} // namespace

DataProcessor::DataProcessor(QObject* parent) : QObject(parent)
{
}

void DataProcessor::adopt(QObject* object)
{
    // The parent deletes the object along with the processor, and the explicit C++ ownership keeps
    // the QML engine from collecting it while still in use here.
    object->setParent(this);
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
}

ElementSpline* DataProcessor::computeCenterLine(GraphicalElement* pBordo0, GraphicalElement* pBordo1)
{
    const auto* wall0 = qobject_cast<const ElementSpline*>(pBordo0);
    const auto* wall1 = qobject_cast<const ElementSpline*>(pBordo1);
    if (!wall0 || !wall1) {
        qDebug() << "DataProcessor::computeCenterLine: needs two wall splines, got" << pBordo0 << pBordo1;
        return nullptr;
    }
    QList<QPointF> samples0;
    QList<QPointF> samples1;
    GeometryUtils::discretizeSpline(wall0->polygon(), wall0->closed(), samples0);
    GeometryUtils::discretizeSpline(wall1->polygon(), wall1->closed(), samples1);
    const QList<QPointF> points = centerLinePoints(samples0, samples1);
    if (points.isEmpty()) {
        qDebug() << "DataProcessor::computeCenterLine: a wall has fewer than two samples (" << samples0.size()
                 << "and" << samples1.size() << ")";
        return nullptr;
    }
    // Created only after every early return, so a failure leaves no object behind.
    auto* line = new ElementSpline();
    for (const QPointF& point : points)
        line->addPoint(point);
    // Control points are computed once, after the whole set of points is in place.
    line->computeCPs();
    adopt(line);
    return line;
}

ResultsView* DataProcessor::startComputation(const QImage& qimage, double calibrationValue, bool bNormalized)
{
    // Held until the return, so two computations cannot write to the same plaques at once.
    QMutexLocker locker(&m_mutex);
    // A view is returned even when walls, centre line or calibration are missing; the parts that
    // need them are then skipped or set to null.
    auto* view = new ResultsView();
    adopt(view);
    view->setCalibration(calibrationValue);
    view->setName(resultsName);

    const Drawing drawing = findRoles(m_elements);
    if (!drawing.wall0 || !drawing.wall1 || !drawing.centreLine)
        qDebug() << "DataProcessor::startComputation: without both walls and the centre line no lumen is measured";
    if (!usableCalibration(calibrationValue))
        qDebug() << "DataProcessor::startComputation: calibration" << calibrationValue
                 << "px/mm; sizes in millimetres are left out";

    std::vector<const ConstrainedSpline*> plaques0;
    std::vector<const ConstrainedSpline*> plaques1;
    // The plaques are split by wall, but each keeps its position in drawing.plaques, so the
    // results of both groups can be stored in one list.
    std::vector<int> indices0;
    std::vector<int> indices1;
    for (size_t k = 0; k < drawing.plaques.size(); ++k) {
        const ConstrainedSpline* plaque = drawing.plaques[k];
        // Whatever does not sit on wall 0 is grouped with wall 1, including a plaque whose border
        // no longer exists.
        const bool onWall0 = drawing.wall0 && plaque->constrainingBorder() == drawing.wall0;
        (onWall0 ? plaques0 : plaques1).push_back(plaque);
        (onWall0 ? indices0 : indices1).push_back(int(k));
    }
    std::vector<PlaqueRatioRange> ranges(drawing.plaques.size());

    LumenContour lumen0;
    LumenContour lumen1;
    if (drawing.wall0)
        lumen0.build(*drawing.wall0, plaques0, indices0);
    if (drawing.wall1)
        lumen1.build(*drawing.wall1, plaques1, indices1);
    if (drawing.centreLine)
        LumenWidthWalk(drawing.wall0, drawing.wall1, lumen0, lumen1).run(*drawing.centreLine, *view, ranges);

    cv::Mat grey = greyFrame(qimage);
    Levels levels;
    if (bNormalized) {
        // The stretch comes before the plaque loop, so mean, deviation and the other statistics
        // describe the stretched levels. It works on the converted grey matrix, not on the
        // caller's image.
        levels = findLevels(grey, calibrationValue, drawing);
        if (levels.black >= 0)
            stretchGreyLevels(grey, levels.black, levels.white);
    }

    // Stays at -1, not the null value, when no plaque has a valid stenosis.
    double stenosis = -1;
    double circularStenosis = -1;
    for (size_t k = 0; k < drawing.plaques.size(); ++k) {
        ConstrainedSpline& plaque = *drawing.plaques[k];
        writeShape(plaque, grey, calibrationValue);
        writeStenosis(plaque, ranges[k], *view);
        // The circular value is taken from the plaque with the largest diameter stenosis, so both
        // figures describe the same place. On a tie the first plaque is kept.
        if (ovt::isValid(plaque.stenosi()) && plaque.stenosi() > stenosis) {
            stenosis = plaque.stenosi();
            circularStenosis = plaque.stenosi_circ();
        }
    }
    view->setStenosi(stenosis);
    view->setStenosiCirc(circularStenosis);
    // Both levels remain -1 when no stretch was asked for or none could be found.
    view->setBlackValue(levels.black);
    view->setWhiteValue(levels.white);
    return view;
}

void DataProcessor::fillGraphicalElements(GraphicalElement* object)
{
    if (object)
        m_elements.emplace_back(object);
}

void DataProcessor::clearGraphicalElements()
{
    // Only the references are dropped; the elements themselves are not deleted.
    m_elements.clear();
}
