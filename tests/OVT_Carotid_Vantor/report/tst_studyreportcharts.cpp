/*
 * Paints markers onto chart pictures through studyreportcharts and probes single pixels for their
 * colour. The marker tests come as pairs of slots: Qt Test calls the one ending in _data first,
 * then runs its namesake once per row, where QFETCH reads the columns by name. They draw on white
 * pictures made in memory, so whatever is not white came from the drawing code. The later tests
 * take chart bases from a StudyReportSet, let drawAll write its files into a temporary folder and
 * inspect what arrived there. No state is kept between the slots, so their order does not matter.
 */
#include "ovt_testmain.h"

#include "archive/ovt_nullvalue.h"
#include "report/studyreportcharts.h"
#include "report/studyreportset.h"

#include <QTemporaryDir>

#include <cstdlib>

using namespace ovt::test;
using carotidreference::Sex;
namespace charts = studyreportcharts;

// QTest::addColumn and QFETCH handle the enum through Qt's metatype system. The macro specialises
// a template at global scope, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(carotidreference::Sex)

namespace {

QImage whiteBase(int width, int height)
{
    // A new QImage of a given size holds uninitialised pixels; the fill is what makes the colour
    // probes and the comparisons with the base repeatable.
    QImage base(width, height, QImage::Format_RGB32);
    base.fill(Qt::white);
    return base;
}

bool isBlue(const QImage& picture, int x, int y)
{
    // The limits leave room for a shade that is not pure blue, while white fails on its red and
    // green of 255.
    const QColor c = picture.pixelColor(x, y);
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

bool isGrey(const QImage& picture, int x, int y)
{
    // Grey is three nearly equal channels in the middle range. Black and white have equal channels
    // too, so the limits of 100 and 200 are needed to shut them out.
    const QColor c = picture.pixelColor(x, y);
    return std::abs(c.red() - c.green()) < 10 && std::abs(c.green() - c.blue()) < 10 && c.red() > 100 && c.red() < 200;
}

bool same(const QImage& a, const QImage& b)
{
    // QImage compares the pixel format along with the content, and a PNG read back may have
    // another format than the picture it is held against, so both sides are brought to ARGB32
    // first.
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestStudyReportCharts : public QObject
{
    Q_OBJECT

private slots:
    // The point at x = (age - 15) × 1264 / 70 + 236, y = (1 - c / 1.2) × 822 + 59, truncated, with its
    // guides starting at the axes.
    void imtMarker_data()
    {
        QTest::addColumn<double>("cImt");
        QTest::addColumn<int>("age");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("0.6 mm at 40") << 0.6 << 40 << 687 << 470;
        // y = (1 - 0.375) × 822 + 59 = 572.75 has to become 572; rounding to the nearest pixel
        // would give 573.
        QTest::newRow("0.45 mm at 15") << 0.45 << 15 << 236 << 572;
        QTest::newRow("1.2 mm at 84") << 1.2 << 84 << 1481 << 59;
        QTest::newRow("0 mm at 62") << 0.0 << 62 << 1084 << 881;
    }
    void imtMarker()
    {
        QFETCH(double, cImt);
        QFETCH(int, age);
        QFETCH(int, x);
        QFETCH(int, y);
        const QImage picture = charts::imtGraph(whiteBase(1643, 1058), cImt, age);
        QCOMPARE(picture.size(), QSize(1643, 1058));
        QVERIFY(isBlue(picture, x, y));
        // Together the probes bound the marker's size: it covers 6 pixels to the left and 5 along
        // the diagonal, but ends before 12 to the left and 11 to the right.
        QVERIFY(isBlue(picture, x - 6, y));
        QVERIFY(isBlue(picture, x + 5, y + 5));
        QVERIFY(!isBlue(picture, x - 12, y));
        QVERIFY(!isBlue(picture, x + 11, y));
        // The guide is probed at its far end, on the axis, and just when the marker is more than
        // 12 pixels away. Nearer than that, as for 0 mm where y is 881 itself, the marker would
        // cover the probe.
        if (y < 881 - 12)
            QVERIFY(isGrey(picture, x, 881));
        if (x > 236 + 12)
            QVERIFY(isGrey(picture, 236, y));
    }

    void distensibilityMarker_data()
    {
        QTest::addColumn<double>("distensibility");
        QTest::addColumn<int>("age");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // x = (age - 15) × 1263 / 70 + 237, y = (1 - d / 80) × 820 + 60.
        QTest::newRow("40 at 40") << 40.0 << 40 << 688 << 470;
        // x = 55 × 1263 / 70 + 237 = 1229.4 and y = (1 - 0.15625) × 820 + 60 = 751.9, cut to 1229
        // and 751.
        QTest::newRow("12.5 at 70") << 12.5 << 70 << 1229 << 751;
        QTest::newRow("80 at 15") << 80.0 << 15 << 237 << 60;
    }
    void distensibilityMarker()
    {
        QFETCH(double, distensibility);
        QFETCH(int, age);
        QFETCH(int, x);
        QFETCH(int, y);
        const QImage picture = charts::distensibilityGraph(whiteBase(1643, 1058), distensibility, age);
        QVERIFY(isBlue(picture, x, y));
        QVERIFY(!isBlue(picture, x - 12, y));
        QVERIFY(!isBlue(picture, x, y + 11));
        if (y < 880 - 12)
            QVERIFY(isGrey(picture, x, 880));
    }

    // Outside the plot frame, or without an age, the chart is the base as it was.
    void noMarkerOutsideTheFrame_data()
    {
        QTest::addColumn<bool>("imt");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("age");
        // Ages from 15 to 84 get a marker: imtMarker draws one at both ends, while 85, whose x
        // would be 1500, and 14 get none. An age of 0 stands for unknown.
        QTest::newRow("cIMT at 85") << true << 0.6 << 85;
        QTest::newRow("cIMT at 14") << true << 0.6 << 14;
        QTest::newRow("cIMT without age") << true << 0.6 << 0;
        // The limits of the value belong to the frame: exactly 1.2 mm, 0 mm and a distensibility
        // of 80 are drawn in the tests above, and the first step beyond is not.
        QTest::newRow("cIMT above 1.2") << true << 1.21 << 40;
        QTest::newRow("cIMT below 0") << true << -0.1 << 40;
        QTest::newRow("cIMT null") << true << ovt::nullValue << 40;
        QTest::newRow("distensibility above 80") << false << 80.5 << 40;
        QTest::newRow("distensibility at 85") << false << 20.0 << 85;
        QTest::newRow("distensibility null") << false << ovt::nullValue << 40;
    }
    void noMarkerOutsideTheFrame()
    {
        QFETCH(bool, imt);
        QFETCH(double, value);
        QFETCH(int, age);
        const QImage base = whiteBase(1643, 1058);
        const QImage picture = imt ? charts::imtGraph(base, value, age) : charts::distensibilityGraph(base, value, age);
        QVERIFY(same(picture, base));
    }

    // A vertical line of width 10 from y 10 to 174 at x = percentile × 1354 / 100 + 68, once the age is known.
    void percentileStripe_data()
    {
        QTest::addColumn<double>("percentile");
        QTest::addColumn<int>("x");
        QTest::newRow("50") << 50.0 << 745;
        QTest::newRow("2") << 2.0 << 95;
        // 98 × 1354 / 100 + 68 = 1394.92, cut to 1394.
        QTest::newRow("98") << 98.0 << 1394;
        QTest::newRow("62.5") << 62.5 << 914;
    }
    void percentileStripe()
    {
        QFETCH(double, percentile);
        QFETCH(int, x);
        const QImage base = whiteBase(1491, 241);
        const QImage picture = charts::stripe(base, percentile, 40);
        for (int y : {11, 92, 173})
            QVERIFY(isBlue(picture, x, y));
        QVERIFY(isBlue(picture, x - 4, 92));
        QVERIFY(isBlue(picture, x + 4, 92));
        // A width of 10 reaches 5 pixels to either side of x, so 4 must be painted and 6 must not.
        QVERIFY(!isBlue(picture, x - 6, 92));
        QVERIFY(!isBlue(picture, x + 6, 92));
        // Rows 4 and 180 lie 6 pixels beyond the ends of the line, so end caps of half the pen
        // width would still pass.
        QVERIFY(!isBlue(picture, x, 4));
        QVERIFY(!isBlue(picture, x, 180));
        // Age 0 alone suppresses the line, although the percentile is a valid one.
        QVERIFY(same(charts::stripe(base, percentile, 0), base));
    }

    // Always a line of width 12 from y 190 to 610 at x = stenosis × 1385 / 100 + 170, and the caption.
    void plaqueStages_data()
    {
        QTest::addColumn<double>("stenosis");
        QTest::addColumn<int>("x");
        QTest::newRow("0") << 0.0 << 170;
        // 45.3 × 1385 / 100 + 170 = 797.4, cut to 797.
        QTest::newRow("45.3") << 45.3 << 797;
        QTest::newRow("100") << 100.0 << 1555;
    }
    void plaqueStages()
    {
        QFETCH(double, stenosis);
        QFETCH(int, x);
        const QImage picture = charts::plaqueStages(whiteBase(1816, 775), stenosis, QStringLiteral("Left Carotid"));
        for (int y : {191, 400, 609})
            QVERIFY(isBlue(picture, x, y));
        QVERIFY(isBlue(picture, x - 5, 400));
        QVERIFY(isBlue(picture, x + 5, 400));
        QVERIFY(!isBlue(picture, x - 7, 400));
        QVERIFY(!isBlue(picture, x + 7, 400));
        QVERIFY(!isBlue(picture, x, 620));
        // The caption in black above the artery, its baseline at y 110, from x 170 on.
        int dark = 0;
        // Glyph shapes depend on the font at hand, so dark pixels are counted instead of compared.
        // The stenosis line cannot add to the count: it starts at y 190 and its blue is too light
        // for the limit of 60.
        for (int y = 50; y <= 112; ++y) {
            for (int px = 170; px < 700; ++px)
                dark += picture.pixelColor(px, y).lightness() < 60 ? 1 : 0;
        }
        QVERIFY2(dark > 500, qPrintable(QString::number(dark)));
        for (int px = 0; px < 168; ++px)
            QCOMPARE(picture.pixelColor(px, 100), QColor(Qt::white));
    }

    // Every picture is written, each from the base of the patient's sex, also without any marker.
    void drawAllWritesEveryPicture_data()
    {
        QTest::addColumn<Sex>("sex");
        QTest::addColumn<QString>("imtBase");
        QTest::addColumn<QString>("distensibilityBase");
        QTest::newRow("man") << Sex::Male << "imtGraphMale.png" << "distGraphMale.png";
        QTest::newRow("woman") << Sex::Female << "imtGraphFemale.png" << "distGraphFemale.png";
        QTest::newRow("neither") << Sex::Unknown << "imtGraphNoGender.png" << "distGraphNoGender.png";
    }
    void drawAllWritesEveryPicture()
    {
        QFETCH(Sex, sex);
        QFETCH(QString, imtBase);
        QFETCH(QString, distensibilityBase);
        QTemporaryDir folder;
        const StudyReportSet set = StudyReportSet::builtIn();
        // Apart from the sex the marks keep their defaults. The comparisons below rely on those
        // defaults giving no marker on the graphs and stripes.
        charts::Marks marks;
        marks.sex = sex;
        QVERIFY(charts::drawAll(set, QDir(folder.path()), marks));
        const QDir work(folder.path());
        // The folder is listed by name, so the expected list has to stay in alphabetical order.
        QCOMPARE(work.entryList(QDir::Files, QDir::Name),
                 (QStringList{"distGraph.png", "distStripe.png", "imtGraph.png", "imtStripe.png",
                              "plaqueStages_left.png", "plaqueStages_right.png"}));
        QVERIFY(same(QImage(work.filePath("imtGraph.png")), QImage(set.chartPath(imtBase))));
        QVERIFY(same(QImage(work.filePath("distGraph.png")), QImage(set.chartPath(distensibilityBase))));
        QVERIFY(same(QImage(work.filePath("imtStripe.png")), QImage(set.chartPath("stripe1.png"))));
        QVERIFY(same(QImage(work.filePath("distStripe.png")), QImage(set.chartPath("stripe2.png"))));
        // The stages always carry their line and caption.
        QCOMPARE(QImage(work.filePath("plaqueStages_left.png")).size(), QSize(1816, 775));
        QVERIFY(!same(QImage(work.filePath("plaqueStages_left.png")), QImage(set.chartPath("plaqueStages.png"))));
        QVERIFY(!same(QImage(work.filePath("plaqueStages_left.png")), QImage(work.filePath("plaqueStages_right.png"))));
    }

    // The built-in chart bases keep the sizes the marker places are measured on.
    void builtInBasesHaveTheirSizes()
    {
        const StudyReportSet set = StudyReportSet::builtIn();
        for (const char* name : {"imtGraphMale.png", "imtGraphFemale.png", "imtGraphNoGender.png", "distGraphMale.png",
                                 "distGraphFemale.png", "distGraphNoGender.png"})
            QCOMPARE(QImage(set.chartPath(name)).size(), QSize(1643, 1058));
        QCOMPARE(QImage(set.chartPath("stripe1.png")).size(), QSize(1491, 241));
        QCOMPARE(QImage(set.chartPath("stripe2.png")).size(), QSize(1491, 241));
        QCOMPARE(QImage(set.chartPath("plaqueStages.png")).size(), QSize(1816, 775));
        // These pictures are addressed through pictureFolder, because chartPath looks in the
        // separate img_edit folder.
        for (const char* name : {"imt_dummy.png", "stiffness_dummy.png", "plaque_dummy.png"})
            QCOMPARE(QImage(set.pictureFolder() + u'/' + QLatin1String(name)).size(), QSize(600, 600));
    }

    void missingBaseIsLeftOut()
    {
        QTemporaryDir custom;
        QTemporaryDir work;
        // The folder constant is joined without separators on either side, so it has to bring its
        // own leading and trailing slash.
        const QString setFolder = custom.path() + QLatin1String(StudyReportSet::setFolder);
        QVERIFY(QDir().mkpath(setFolder + "img_edit"));
        // Without a template, choose would fall back to the built-in set, which has the bases this
        // test needs to be absent.
        QVERIFY(writeFile(setFolder + "CAR_Vantor_Report.html", "<html/>"));
        QVERIFY(whiteBase(1491, 241).save(setFolder + "img_edit/stripe1.png"));
        const StudyReportSet set = StudyReportSet::choose(custom.path());
        QVERIFY(set.isCustomised());
        // A missing base makes drawAll report false but does not stop it: the one base present,
        // stripe1.png, still becomes imtStripe.png.
        QVERIFY(!charts::drawAll(set, QDir(work.path()), charts::Marks()));
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList{"imtStripe.png"});
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source and not in
// a header.
OVT_TEST_MAIN(TestStudyReportCharts)
#include "tst_studyreportcharts.moc"
