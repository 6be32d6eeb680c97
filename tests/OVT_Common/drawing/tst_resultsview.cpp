/*
 * Checks the measurements, stored values and painting of ResultsView. Most tests load the same
 * three samples through fillThreeSamples() and then change one setting; the painting tests render
 * into a transparent picture and probe single pixels. The expected numbers follow from the sample
 * offsets, the chosen indexes and the calibration, so a change to the samples affects nearly every
 * test.
 */
#include "ovt_testmain.h"

#include "drawing/resultsview.h"
#include "roitestwindow.h"

#include <QPainter>

using namespace ovt::test;

namespace {

// Three samples across a horizontal vessel at x = 20, 40, 60 (centre y = 50, direction down): lumen widths
// 40, 10, 30 and wall widths 40, 40, 42; the narrowest is the second, the widest the third.
void fillThreeSamples(ResultsView& view)
{
    const QVector2D down(0, 1);
    view.addPoint(QPointF(20, 50), down, -20, 20, -20, 20, 1, 2);
    // Offsets run along the direction from the centre: the first pair is the wall, the second the
    // lumen. Here the wall spans y = 30 to 70 and the lumen y = 45 to 55.
    view.addPoint(QPointF(40, 50), down, -20, 20, -5, 5, 3, 4);
    view.addPoint(QPointF(60, 50), down, -21, 21, -15, 15, 5, 6);
    view.setMinIndex(1);
    view.setMaxIndex(2);
    // Ten pixels per millimetre: a width of 42 pixels reads as 4.2.
    view.setCalibration(10);
}

QImage paintView(ResultsView& view)
{
    QImage picture(100, 100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. The tests take alpha 0 to mean that nothing was painted
    // there, so the picture must start transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    view.paint(&painter);
    return picture;
}

} // namespace

class TestResultsView : public QObject
{
    Q_OBJECT

private slots:
    void newViewHoldsNoResult()
    {
        ResultsView view;
        QCOMPARE(view.elementType(), 2);
        QCOMPARE(view.color(), QColor(QStringLiteral("#FFFFFF")));
        QCOMPARE(view.minIndex(), -1);
        QCOMPARE(view.maxIndex(), -1);
        QCOMPARE(view.getDiameterMin(), 0.0);
        QCOMPARE(view.getDiameterMax(), 0.0);
        // Without samples even index 0 is out of range, and an invalid index answers -1 where the
        // diameters answer 0.
        QCOMPARE(view.getDistanceIn(0), -1.0);
        QCOMPARE(view.getDistanceOut(-1), -1.0);
        QCOMPARE(view.getInfos(), QStringLiteral("\n"));
        QCOMPARE(view.getStenosi(), -1.0);
        QCOMPARE(view.getStenosiCirc(), -1.0);
        QCOMPARE(view.getBlackValue(), -1);
        QCOMPARE(view.getWhiteValue(), -1);
        QVERIFY(view.getImage().isNull());
        QImage blank(100, 100, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        QCOMPARE(paintView(view), blank);
    }

    void diametersInMillimetres()
    {
        ResultsView view;
        fillThreeSamples(view);
        // The minimum is taken from the lumen and the maximum from the wall: 10 / 10 = 1 and 42 /
        // 10 = 4.2.
        QCOMPARE(view.getDiameterMin(), 1.0);
        QCOMPARE(view.getDiameterMax(), 4.2);
        QCOMPARE(view.getInfos(), QStringLiteral("min = 1\nmax = 4.2\n"));
        QCOMPARE(view.getDistanceIn(2), 30.0);
        QCOMPARE(view.getDistanceOut(2), 42.0);
        // One past the last sample names none.
        QCOMPARE(view.getDistanceIn(3), -1.0);
        QCOMPARE(view.getDistanceOut(3), -1.0);
    }

    void anIndexPastTheSamplesGivesNoDiameter()
    {
        ResultsView view;
        fillThreeSamples(view);
        // Valid indexes are 0 to 2. The maximum becomes 0 while the minimum stays readable, but
        // the info text needs both and falls back to a bare line break.
        view.setMaxIndex(3);
        QCOMPARE(view.getDiameterMax(), 0.0);
        QCOMPARE(view.getDiameterMin(), 1.0);
        QCOMPARE(view.getInfos(), QStringLiteral("\n"));
        // A zero calibration gives a diameter of 0 instead of a division by zero.
        view.setCalibration(0);
        QCOMPARE(view.getDiameterMin(), 0.0);
    }

    void settersAndClear()
    {
        ResultsView view;
        fillThreeSamples(view);
        view.setStenosi(62.5);
        view.setStenosiCirc(85.9375);
        view.setBlackValue(12);
        view.setWhiteValue(230);
        // Clearing drops the samples and keeps the rest, so the indexes 1 and 2 now point at
        // nothing and the diameter must cope with that.
        view.clear();
        QVERIFY(view.samples().empty());
        QCOMPARE(view.getDiameterMin(), 0.0);
        QCOMPARE(view.minIndex(), 1);
        QCOMPARE(view.maxIndex(), 2);
        QCOMPARE(view.getStenosi(), 62.5);
        QCOMPARE(view.getStenosiCirc(), 85.9375);
        QCOMPARE(view.getBlackValue(), 12);
        QCOMPARE(view.getWhiteValue(), 230);
    }

    void paintsLumenNarrowestAndWidest()
    {
        ResultsView view;
        fillThreeSamples(view);
        view.setScaleFactor(8);
        const QImage picture = paintView(view);
        // An ordinary sample: its open lumen in the element's colour.
        QVERIFY(paintedLike(picture.pixelColor(20, 66), "#FFFFFF"));
        QCOMPARE(picture.pixelColor(20, 76).alpha(), 0);
        // The narrowest: its open lumen in magenta, nothing beyond.
        QVERIFY(paintedLike(picture.pixelColor(40, 52), "#FF00FF"));
        QCOMPARE(picture.pixelColor(40, 66).alpha(), 0);
        // The widest: wall to wall in cyan.
        QVERIFY(paintedLike(picture.pixelColor(60, 69), "#00FFFF"));
        QVERIFY(paintedLike(picture.pixelColor(60, 31), "#00FFFF"));
    }

    void theNarrowestRuleWinsOnOneSample()
    {
        ResultsView view;
        fillThreeSamples(view);
        // Sample 1 is now both narrowest and widest. The third sample becomes an ordinary one,
        // drawn in white up to y = 65 without its wall.
        view.setMaxIndex(1);
        view.setScaleFactor(8);
        const QImage picture = paintView(view);
        QVERIFY(paintedLike(picture.pixelColor(40, 52), "#FF00FF"));
        QCOMPARE(picture.pixelColor(40, 66).alpha(), 0);
        QVERIFY(paintedLike(picture.pixelColor(60, 62), "#FFFFFF"));
        QCOMPARE(picture.pixelColor(60, 69).alpha(), 0);
    }

    void selectedViewDrawsInTheSelectionColour()
    {
        ResultsView view;
        fillThreeSamples(view);
        view.setScaleFactor(8);
        view.setState(GraphicalElement::SELECTED);
        const QImage picture = paintView(view);
        QVERIFY(paintedLike(picture.pixelColor(20, 66), "#FFFF00"));
        // Selection replaces the element's own colour, not the magenta that marks the narrowest
        // sample.
        QVERIFY(paintedLike(picture.pixelColor(40, 52), "#FF00FF"));
    }
};

OVT_TEST_MAIN(TestResultsView)
#include "tst_resultsview.moc"
