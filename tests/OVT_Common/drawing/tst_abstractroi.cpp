/*
 * Checks what the region items share through AbstractROI: which geometry they accept, which
 * signals they send, and how state, colours, keyboard mode and creation hang together. init()
 * makes a new window of 640 x 480 with one ROI_Rectangle for each test and data row, and placed()
 * gives it a known geometry through setData(). Spies are mostly set up after that, so that they
 * count the step under test and not the preparation. The setters refuse what does not fit and
 * leave the region as it was, while setData() and copies follow other rules, which have tests of
 * their own.
 */
#include "ovt_testmain.h"

#include "drawing/abstractroi.h"
#include "drawing/drawingregistration.h"
#include "drawing/roi_ellipse.h"
#include "drawing/roi_rectangle.h"
#include "roitestwindow.h"

#include <QSignalSpy>

using namespace ovt::test;

namespace {

const QColor defaultBlue(QStringLiteral("#00AAFF"));
const QColor inactiveNavy(QStringLiteral("#000080"));

// How many pixels of the picture have this colour.
int pixelsOf(const QImage& picture, const QColor& color)
{
    // The match is exact, so pixels blended at an antialiased edge do not count.
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

} // namespace

class TestAbstractRoi : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoiTestWindow> m_window;
    // Not owned here: the item belongs to the window's content, so cleanup() clears the pointer
    // once the window is gone.
    AbstractROI* m_roi = nullptr;

    // A region of 100 x 50 at (100, 100) on a 640 x 480 item, unless told otherwise.
    AbstractROI* placed(QPointF centre = QPointF(100, 100), QPointF size = QPointF(100, 50), double rotation = 0)
    {
        // The default box reaches from 50 to 150 across and from 75 to 125 down; the border cases
        // in the tests are worked out from these numbers.
        m_roi->setData(centre, size, rotation);
        return m_roi;
    }

private slots:
    void initTestCase()
    {
        // The graphics API has to be chosen before the first window is made. The types are
        // registered before it too, as the QML of each item imports them.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        drawing::registerTypes();
    }

    void init()
    {
        m_window = std::make_unique<RoiTestWindow>();
        m_roi = m_window->make<AbstractROI>("ROI_Rectangle {}");
        QVERIFY(m_roi);
    }

    void cleanup()
    {
        m_window.reset();
        m_roi = nullptr;
    }

    void newRegionIsVisibleOnly()
    {
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::VISIBLE_ONLY);
        QCOMPARE(m_roi->roiSize(), QPointF(0, 0));
        QCOMPARE(m_roi->getRoiType(), 0);
        // A new region counts as not valid until testValidity() has found it so.
        QVERIFY(!m_roi->valid());
        QVERIFY(!m_roi->inEditing());
        QCOMPARE(m_roi->defaultColor(), defaultBlue);
        QCOMPARE(m_roi->modificationColor(), QColor(QStringLiteral("#00FFFF")));
        QCOMPARE(m_roi->inactiveColor(), inactiveNavy);
        // These limits belong to testValidity(), not to the setters: a setter takes a width below
        // 40 as long as the box fits.
        QCOMPARE(m_roi->property("minWidth").toDouble(), 40.0);
        QCOMPARE(m_roi->property("maxHeight").toDouble(), 200.0);
    }

    // Each setter tests the geometry it would make: centre inside, turned box strictly inside.
    void setters_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("taken");
        // The centre at 589.9 plus half the width of 100 gives 639.9, just below 640. The next row
        // gives exactly 640 and is refused.
        QTest::newRow("box ending just left of the right border") << QByteArray("roiPosition") << QVariant(QPointF(589.9, 100)) << true;
        QTest::newRow("box ending on the right border") << QByteArray("roiPosition") << QVariant(QPointF(590, 100)) << false;
        // 455 + 25 = 480 lies on the border and is refused; 454.9 in the next row ends at 479.9
        // and is taken.
        QTest::newRow("box ending on the bottom border") << QByteArray("roiPosition") << QVariant(QPointF(100, 455)) << false;
        QTest::newRow("box ending just above the bottom border") << QByteArray("roiPosition") << QVariant(QPointF(100, 454.9)) << true;
        // 100 / 2 = 50, so the box starts at exactly 0. The left and top borders belong to the
        // inside, the right and bottom ones do not.
        QTest::newRow("box starting at x = 0") << QByteArray("roiPosition") << QVariant(QPointF(50, 100)) << true;
        QTest::newRow("box starting left of x = 0") << QByteArray("roiPosition") << QVariant(QPointF(49.9, 100)) << false;
        QTest::newRow("box starting at y = 0") << QByteArray("roiPosition") << QVariant(QPointF(100, 25)) << true;
        // The centre moves to (50, 25) and the box starts at (0, 0). In the next row it would end
        // at 541 + 100 = 641.
        QTest::newRow("top-left moves the box inside") << QByteArray("topLeft") << QVariant(QPointF(0, 0)) << true;
        QTest::newRow("top-left moves the box out") << QByteArray("topLeft") << QVariant(QPointF(541, 0)) << false;
        // The centre stays at x = 100, so a width of 199.9 starts at 0.05, while 201 in the next
        // row would start at -0.5.
        QTest::newRow("wider, still inside") << QByteArray("roiWidth") << QVariant(199.9) << true;
        QTest::newRow("wider than the left border allows") << QByteArray("roiWidth") << QVariant(201.0) << false;
        // A region this thin counts as having no size, which is also what lets a new region be
        // given one later.
        QTest::newRow("thinner than 0.001: no box test") << QByteArray("roiWidth") << QVariant(0.0005) << true;
        QTest::newRow("negative width") << QByteArray("roiWidth") << QVariant(-20.0) << false;
        // Ordered comparisons with NaN are false, so a test for "too large" or "too small" alone
        // would let it through.
        QTest::newRow("not a number") << QByteArray("roiWidth") << QVariant(qQNaN()) << false;
        QTest::newRow("higher than the top border allows") << QByteArray("roiHeight") << QVariant(201.0) << false;
        QTest::newRow("size that fits") << QByteArray("roiSize") << QVariant(QPointF(150, 150)) << true;
        // Half of 250 is 125, so the box would start at y = -25. The width alone would fit, but
        // the size is taken or refused as a whole.
        QTest::newRow("size that does not") << QByteArray("roiSize") << QVariant(QPointF(150, 250)) << false;
        // The limit of 45 degrees counts as allowed, in both directions. The turned box reaches
        // about 53 from the centre at (100, 100), so room is not what decides these rows.
        QTest::newRow("rotation 45") << QByteArray("roiRotation") << QVariant(45.0) << true;
        QTest::newRow("rotation -45") << QByteArray("roiRotation") << QVariant(-45.0) << true;
        QTest::newRow("rotation 45.0001") << QByteArray("roiRotation") << QVariant(45.0001) << false;
        QTest::newRow("rotation -45.0001") << QByteArray("roiRotation") << QVariant(-45.0001) << false;
        QTest::newRow("rotation NaN") << QByteArray("roiRotation") << QVariant(qQNaN()) << false;
    }

    void setters()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(bool, taken);
        placed();
        const RectExt before = m_roi->getRectExt();
        QSignalSpy changed(m_roi, &AbstractROI::roiChanged);
        // setProperty() returns true when the property exists and can be written, also if the
        // setter then refuses the value. Whether it was taken shows in the signal and the
        // geometry.
        QVERIFY(m_roi->setProperty(property, value));
        QCOMPARE(changed.count(), taken ? 1 : 0);
        const RectExt after = m_roi->getRectExt();
        // The whole geometry is compared, so a refused value must not have moved or resized the
        // region by the way either.
        const bool same = after.pos == before.pos && after.size == before.size && after.rotation == before.rotation;
        QCOMPARE(same, !taken);
        // The top-left corner is read back in topLeftMovesTheCentre().
        if (taken && property != "topLeft")
            QCOMPARE(m_roi->property(property), value);
    }

    void rotationDisabledTakesNoRotation()
    {
        placed();
        QSignalSpy enabledChanged(m_roi, &AbstractROI::rotationEnabledChanged);
        m_roi->setRotationEnabled(false);
        // The second call changes nothing and must stay silent.
        m_roi->setRotationEnabled(false);
        QCOMPARE(enabledChanged.count(), 1);
        m_roi->setRoiRotation(10);
        QCOMPARE(m_roi->roiRotation(), 0.0);
        // setData does not ask.
        m_roi->setData(QPointF(200, 200), QPointF(100, 50), 20);
        QCOMPARE(m_roi->roiRotation(), 20.0);
    }

    // The turned box of a 100 x 50 region at 45 degrees reaches 53.03 each way from its centre.
    void rotationNeedsRoomForTheTurnedBox()
    {
        // Unturned, the box starts at 52 - 50 = 2 and fits. Turned, it would start at 52 - 53.03 =
        // -1.03, so the rotation is refused; from x = 54 it starts at 0.97 and is taken.
        placed(QPointF(52, 200));
        m_roi->setRoiRotation(45);
        QCOMPARE(m_roi->roiRotation(), 0.0);
        m_roi->setRoiPosition(QPointF(54, 200));
        m_roi->setRoiRotation(45);
        QCOMPARE(m_roi->roiRotation(), 45.0);
    }

    // A region without size (new, or reset) can be given one by the setters.
    void zeroSizeRegionTakesASize_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("new") << false;
        QTest::newRow("reset") << true;
    }

    void zeroSizeRegionTakesASize()
    {
        QFETCH(bool, reset);
        if (reset) {
            placed(QPointF(300, 300), QPointF(100, 50), 20);
            m_roi->reset();
        }
        QCOMPARE(m_roi->roiSize(), QPointF(0, 0));
        // Without a size there is no box to test, so a position inside the item is enough.
        m_roi->setRoiPosition(QPointF(200, 200));
        QCOMPARE(m_roi->roiPosition(), QPointF(200, 200));
        m_roi->setRoiSize(QPointF(100, 50));
        QCOMPARE(m_roi->roiSize(), QPointF(100, 50));
        m_roi->reset();
        m_roi->setRoiPosition(QPointF(200, 200));
        // Width and height come one after the other, so in between the region has a width of 120
        // and no height. The box test must not refuse that step, or the region could not be sized
        // this way.
        m_roi->setRoiWidth(120);
        m_roi->setRoiHeight(60);
        QCOMPARE(m_roi->roiSize(), QPointF(120, 60));
        // Still only what fits.
        m_roi->reset();
        m_roi->setRoiPosition(QPointF(200, 200));
        // 200 - 250 = -50 is outside, so the size is refused and stays at zero, not cut down to
        // what would fit.
        m_roi->setRoiSize(QPointF(500, 50));
        QCOMPARE(m_roi->roiSize(), QPointF(0, 0));
        // A refused size does not block the region: a geometry that fits is still taken
        // afterwards.
        m_roi->setData(QPointF(300, 200), QPointF(100, 50), 10);
        QCOMPARE(m_roi->roiSize(), QPointF(100, 50));
        QCOMPARE(m_roi->roiRotation(), 10.0);
    }

    void zeroSizeEllipseTakesASize()
    {
        auto* ellipse = m_window->make<ROI_Ellipse>("ROI_Ellipse {}");
        QVERIFY(ellipse);
        ellipse->setRoiPosition(QPointF(200, 200));
        ellipse->setRoiSize(QPointF(100, 50));
        QCOMPARE(ellipse->roiSize(), QPointF(100, 50));
        // 200 - 215 = -15 is above the top border, so the ellipse keeps the size it had.
        ellipse->setRoiSize(QPointF(100, 430));
        QCOMPARE(ellipse->roiSize(), QPointF(100, 50));
    }

    void setDataWithTheSameValuesDoesNothing()
    {
        placed();
        QSignalSpy changed(m_roi, &AbstractROI::roiChanged);
        // These are the values that placed() has just set, so no signal may follow.
        m_roi->setData(QPointF(100, 100), QPointF(100, 50), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_roi->roiSize(), QPointF(100, 50));
    }

    void refusedSetDataLeavesAUnitRegionAndSaysWhy()
    {
        placed();
        QSignalSpy changed(m_roi, &AbstractROI::roiChanged);
        MessageCatcher catcher;
        // The box would end at 620 + 50 = 670. Unlike a refused setter, this does not leave the
        // region alone: the position stays, but the size falls to 1 x 1, and no signal tells of
        // it.
        m_roi->setData(QPointF(620, 100), QPointF(100, 50), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_roi->roiPosition(), QPointF(100, 100));
        QCOMPARE(m_roi->roiSize(), QPointF(1, 1));
        QVERIFY(catcher.contains(QStringLiteral("position not valid: ")));
        // The text names the values that were refused, not the ones the region has afterwards.
        QVERIFY(catcher.contains(QStringLiteral("pos = QPointF(620,100)\nw = 100\nh = 50\nrot = 0")));
        QVERIFY(catcher.contains(QStringLiteral("inside an area of (640x480)")));
    }

    void topLeftMovesTheCentre()
    {
        placed();
        QSignalSpy changed(m_roi, &AbstractROI::roiChanged);
        // (50, 75) is where the corner already is: 100 - 50 and 100 - 25. Nothing moves and no
        // signal is sent.
        m_roi->setTopLeft(QPointF(50, 75));
        QCOMPARE(changed.count(), 0);
        MessageCatcher catcher;
        m_roi->setTopLeft(QPointF(60, 70));
        // The corner plus half the size: 60 + 50 = 110 and 70 + 25 = 95.
        QCOMPARE(m_roi->roiPosition(), QPointF(110, 95));
        QCOMPARE(m_roi->topLeft(), QPointF(60, 70));
        QVERIFY(catcher.contains(QStringLiteral("AbstractROI::setTopLeft")));
    }

    void resetAlwaysAnnouncesItself()
    {
        QSignalSpy changed(m_roi, &AbstractROI::roiChanged);
        QSignalSpy validity(m_roi, &AbstractROI::validStateChanged);
        // The region is new and has nothing to reset, yet the signal comes.
        m_roi->reset();
        QCOMPARE(changed.count(), 1);
        placed();
        m_roi->setActive();
        QVERIFY(m_roi->testValidity());
        m_roi->reset();
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::VISIBLE_ONLY);
        QCOMPARE(m_roi->roiSize(), QPointF(0, 0));
        QCOMPARE(m_roi->roiPosition(), QPointF(0, 0));
        // reset() does not judge the region anew: valid() keeps the last answer of testValidity(),
        // although the size is now zero, and no second signal follows.
        QVERIFY(m_roi->valid());
        QCOMPARE(validity.count(), 1);
    }

    void validityIsAnnouncedWhenItChanges()
    {
        QSignalSpy validity(m_roi, &AbstractROI::validStateChanged);
        // The setter rules allow a width of 20, but it is below minWidth. The region was not valid
        // before either, so the answer is no change and sends no signal.
        placed(QPointF(100, 100), QPointF(20, 50));
        QVERIFY(!m_roi->testValidity());
        QCOMPARE(validity.count(), 0);
        m_roi->setRoiWidth(60);
        // Asked twice, announced once: the signal marks the turn from not valid to valid.
        QVERIFY(m_roi->testValidity());
        QVERIFY(m_roi->testValidity());
        QCOMPARE(validity.count(), 1);
        QVERIFY(m_roi->isValidPosition(QPointF(100, 100), 60, 50, 0));
        QVERIFY(!m_roi->isValidPosition(QPointF(100, 100), 301, 50, 0));
        // A height of 39 would fit the item at this place and is still refused, so
        // isValidPosition() asks for more than room inside the borders.
        QVERIFY(!m_roi->isValidPosition(QPointF(100, 100), 60, 39, 0));
    }

    void rectExchange_data()
    {
        // The last three columns are the geometry expected afterwards; the region starts at (100,
        // 100) with 100 x 50 and 5 degrees.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("rotationEnabled");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QPointF>("size");
        QTest::addColumn<double>("rotation");
        // The centre is the corner plus half the size: 10 + 50 = 60 and 20 + 25 = 45. A QRectF has
        // no rotation, so the 5 degrees from before become 0.
        QTest::newRow("QRectF") << QVariant(QRectF(10, 20, 100, 50)) << true << QPointF(60, 45) << QPointF(100, 50) << 0.0;
        QTest::newRow("RectExt") << QVariant::fromValue(RectExt(300, 200, 120, 60, 30)) << true << QPointF(300, 200)
                                 << QPointF(120, 60) << 30.0;
        // The rotation from before stays.
        QTest::newRow("RectExt, rotation disabled") << QVariant::fromValue(RectExt(300, 200, 120, 60, 30)) << false
                                                    << QPointF(300, 200) << QPointF(120, 60) << 5.0;
        // Position and rotation are taken over all the same; the size is what falls back to 1 x 1.
        QTest::newRow("RectExt that does not fit") << QVariant::fromValue(RectExt(300, 200, 620, 60, 30)) << true
                                                   << QPointF(300, 200) << QPointF(1, 1) << 30.0;
        // A value of another type moves the region to (0, 0) with a size of 1 x 1, and the
        // rotation stays.
        QTest::newRow("anything else") << QVariant(QStringLiteral("region")) << true << QPointF(0, 0) << QPointF(1, 1) << 5.0;
    }

    void rectExchange()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, rotationEnabled);
        QFETCH(QPointF, centre);
        QFETCH(QPointF, size);
        QFETCH(double, rotation);
        // The start rotation is not 0, so that a rotation left alone can be told from one set to
        // 0.
        placed(QPointF(100, 100), QPointF(100, 50), 5);
        m_roi->setRotationEnabled(rotationEnabled);
        m_roi->setRectExt(value);
        QCOMPARE(m_roi->roiPosition(), centre);
        QCOMPARE(m_roi->roiSize(), size);
        QCOMPARE(m_roi->roiRotation(), rotation);
        const RectExt back = m_roi->getRectExt();
        // Type 0 is what getRoiType() gives for this rectangle.
        QCOMPARE(back.type, 0);
        QCOMPARE(back.pos, centre);
        QCOMPARE(back.size, size);
        QCOMPARE(back.rotation, rotation);
        QVERIFY(back.polygon.isEmpty());
    }

    void variantTypes()
    {
        MessageCatcher catcher;
        QCOMPARE(AbstractROI::getVariantType(QVariant()), -1);
        QVERIFY(catcher.contains(QStringLiteral("QVariant is NOT VALID!")));
        // A QRectF is a valid value but carries no kind, so it gives the same -1 as an empty
        // QVariant, without being one.
        QCOMPARE(AbstractROI::getVariantType(QVariant(QRectF())), -1);
        RectExt ellipse;
        ellipse.type = 1;
        QCOMPARE(AbstractROI::getVariantType(QVariant::fromValue(ellipse)), 1);
        QVERIFY(!AbstractROI::nullValue().isValid());
        auto* ellipseRoi = m_window->make<AbstractROI>("ROI_Ellipse {}");
        QCOMPARE(ellipseRoi->getRectExt().type, 1);
    }

    void comparisonLeavesOutTheKind()
    {
        auto* ellipse = m_window->make<AbstractROI>("ROI_Ellipse {}");
        placed(QPointF(100, 100), QPointF(100, 50), 10);
        ellipse->copyFrom(m_roi);
        // Rectangle and ellipse compare as equal once their geometry is the same; a difference of
        // one degree is enough to tell them apart again.
        QVERIFY(!(*ellipse != *m_roi));
        ellipse->setRoiRotation(11);
        QVERIFY(*ellipse != *m_roi);
        *ellipse = *m_roi;
        QCOMPARE(ellipse->roiRotation(), 10.0);
        // Copies take any geometry, without signals.
        QSignalSpy changed(ellipse, &AbstractROI::roiChanged);
        m_roi->setRotationEnabled(false);
        // 80 degrees is beyond what setRoiRotation() takes, and rotation is disabled too.
        // setData() and the copy ask for neither.
        m_roi->setData(QPointF(300, 300), QPointF(30, 30), 80);
        ellipse->copyFrom(m_roi);
        // A null source is ignored, so the values of the copy before it remain.
        ellipse->copyFrom(nullptr);
        QCOMPARE(ellipse->roiRotation(), 80.0);
        QCOMPARE(changed.count(), 0);
    }

    void modificationsCountOnceInitialized()
    {
        QSignalSpy modified(m_roi, &AbstractROI::modifiedChanged);
        placed();
        QVERIFY(!m_roi->modified());
        // Until this property is set, changes count as setting up the region: placed() has left
        // modified() false.
        m_roi->setProperty("initialized", true);
        m_roi->setRoiWidth(90);
        // The second change finds the region already modified, so there is one signal for both.
        // Clearing the flag sends the next one.
        m_roi->setRoiWidth(80);
        QVERIFY(m_roi->modified());
        QCOMPARE(modified.count(), 1);
        m_roi->setModified(false);
        QCOMPARE(modified.count(), 2);
    }

    void stateSetsColourAndEditing_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("inEditing");
        QTest::addColumn<QColor>("outline");
        QTest::newRow("visible only") << int(AbstractROI::ROI_State::VISIBLE_ONLY) << false << inactiveNavy;
        QTest::newRow("normal") << int(AbstractROI::ROI_State::NORMAL) << false << defaultBlue;
        QTest::newRow("editing") << int(AbstractROI::ROI_State::EDITING) << true << defaultBlue;
    }

    void stateSetsColourAndEditing()
    {
        QFETCH(int, state);
        QFETCH(bool, inEditing);
        QFETCH(QColor, outline);
        placed();
        // Starts from a state that is not among the rows. A new region is already VISIBLE_ONLY, so
        // that row would otherwise be no change and send no signal.
        m_roi->setState(AbstractROI::ROI_State::CREATION);
        QVERIFY(m_roi->inEditing());
        QSignalSpy stateChanged(m_roi, &AbstractROI::stateChanged);
        m_roi->setState(AbstractROI::ROI_State(state));
        m_roi->setState(AbstractROI::ROI_State(state));
        QCOMPARE(stateChanged.count(), 1);
        QCOMPARE(m_roi->inEditing(), inEditing);
        m_roi->setData(QPointF(100, 100), QPointF(100, 50), 0);
        const QImage picture = paintItem(m_roi);
        // The top edge lies at 100 - 25 = 75, so this pixel is the middle of its line.
        QCOMPARE(picture.pixelColor(100, 75), outline);
    }

    void defaultColourIsDrawnAtOnce()
    {
        placed();
        // Made by QML, it draws in the default colour whatever its state.
        QCOMPARE(paintItem(m_roi).pixelColor(150, 100), defaultBlue);
        // The way through NORMAL makes setInactive() a real change of state, and that change is
        // what brings in the inactive colour. The right edge looked at lies at x = 100 + 50 = 150.
        m_roi->setState(AbstractROI::ROI_State::NORMAL);
        m_roi->setInactive();
        QCOMPARE(paintItem(m_roi).pixelColor(150, 100), inactiveNavy);
        QSignalSpy colour(m_roi, &AbstractROI::defaultColorChanged);
        // The region is still inactive here, but a new default colour is drawn at once and
        // replaces the navy; setting it again is silent.
        m_roi->setDefaultColor(QColor(Qt::red));
        m_roi->setDefaultColor(QColor(Qt::red));
        QCOMPARE(colour.count(), 1);
        QCOMPARE(paintItem(m_roi).pixelColor(150, 100), QColor(Qt::red));
        // The others only change their own colour.
        m_roi->setInactiveColor(QColor(Qt::green));
        m_roi->setModificationColor(QColor(Qt::blue));
        QCOMPARE(paintItem(m_roi).pixelColor(150, 100), QColor(Qt::red));
        // Searches the whole picture, so the new inactive colour must not show in any part of the
        // region before a state change applies it.
        QVERIFY(pixelsOf(paintItem(m_roi), QColor(Qt::green)) == 0);
    }

    void keyboardSwitches()
    {
        placed();
        m_roi->setActive();
        QSignalSpy hovered(m_roi, &AbstractROI::hoverStateChanged);
        QSignalSpy control(m_roi, &AbstractROI::keyboardControlEnabledChanged);
        // Keyboard control counts as hovering although no pointer is over the region, and turning
        // it off ends the hovering.
        m_roi->setKeyboardControlEnabled(true);
        QVERIFY(m_roi->hovered());
        QCOMPARE(hovered.count(), 1);
        QCOMPARE(control.count(), 1);
        m_roi->setKeyboardControlEnabled(false);
        QVERIFY(!m_roi->hovered());

        // Leaving keyboard mode aborts a creation.
        QSignalSpy created(m_roi, &AbstractROI::roiCreated);
        m_roi->setKeyboardActivated(true);
        m_roi->startCreation();
        m_roi->setKeyboardActivated(false);
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::NORMAL);
        QCOMPARE(created.count(), 1);
        // The first argument of roiCreated tells whether the creation succeeded; an aborted one
        // sends false, so a receiver has to look at it.
        QCOMPARE(created.at(0).at(0).toBool(), false);
    }

    void creationLifecycle()
    {
        placed();
        // Hidden on purpose, as startCreation() has to show the region and give it the focus by
        // itself.
        m_roi->setVisible(false);
        QSignalSpy changed(m_roi, &AbstractROI::roiChanged);
        m_roi->startCreation();
        QVERIFY(m_roi->isVisible());
        QVERIFY(m_roi->hasActiveFocus());
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::CREATION);
        // Creation drops the geometry set by placed() and begins with a unit region at the origin.
        QCOMPARE(m_roi->roiSize(), QPointF(1, 1));
        QCOMPARE(m_roi->roiPosition(), QPointF(0, 0));
        // From here on changes count as modifications, so the region is modified as soon as its
        // creation starts.
        QVERIFY(m_roi->property("initialized").toBool());
        QVERIFY(m_roi->modified());
        // How many signals the start sends is left open; at least one must come.
        QVERIFY(changed.count() >= 1);
        QSignalSpy created(m_roi, &AbstractROI::roiCreated);
        m_roi->abortCreation();
        // Aborting leads to NORMAL, not back to the VISIBLE_ONLY state the region had before, and
        // gives up the focus.
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::NORMAL);
        QCOMPARE(created.count(), 1);
        QVERIFY(!m_roi->hasActiveFocus());
        m_roi->startEditing();
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::EDITING);
        m_roi->exitEditing();
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::NORMAL);
        m_roi->setInactive();
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::VISIBLE_ONLY);
    }

    void qmlSeesTheStates()
    {
        // The binding is worked out again when the state's change signal arrives. Without that
        // signal, or without the enum names in QML, "creating" would stay false.
        auto* roi = m_window->make<AbstractROI>(
            "ROI_Rectangle { property bool creating: state === AbstractROI.CREATION }");
        QVERIFY(roi);
        QVERIFY(!roi->property("creating").toBool());
        roi->startCreation();
        QVERIFY(roi->property("creating").toBool());
    }
};

OVT_TEST_MAIN(TestAbstractRoi)
#include "tst_abstractroi.moc"
