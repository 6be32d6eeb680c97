#include "ovt_testmain.h"
#include "roaddata.h"
#include "roadrun.h"
#include "syntheticwall.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTest>

using namespace ovt::test;

namespace {

// The roads' artery, 6 mm at the 7 px/mm the roads trace, widening by 4 px at each systolic peak.
WallSequence pulsatingArtery()
{
    return videos::pulsatingCarotid();
}

// The run of a carotid road from the wizard on a 6 s video of the artery.
bool prepare(RoadRun& road)
{
    if (wizardArchive(road) <= 0)
        return false;
    const QString data = road.folders().folder(QStringLiteral("data-files"));
    return videos::writeCarotid(data + QStringLiteral("/artery.mp4"), pulsatingArtery(), 150);
}

// The road's pictures, copied to the build folder to be looked at; each is of the window's size.
void keepPictures(const RoadRun& road, const QStringList& names)
{
    QVERIFY(QDir().mkpath(QStringLiteral(OVT_CAROTID_PICTURES)));
    for (const QString& name : names) {
        const QImage picture = road.picture(name);
        QCOMPARE(picture.size(), QSize(1366, 768));
        QVERIFY(picture.save(QDir(QStringLiteral(OVT_CAROTID_PICTURES)).filePath(name)));
    }
}

} // namespace

// The carotid analysis view in the real program, from the dashboard's tile through the wizard, on a
// pulsating artery of known size: the calibration, the region, the live diameter and its heart cycles;
// the setup pages and the blood pressure page.
class TestCarotidRoads : public QObject
{
    Q_OBJECT

private slots:
    // The truth the roads wait for: 42 px at the feet, 46 px at the peaks, a tenth of a pixel apart.
    void theArteryHasItsKnownDiameters()
    {
        const WallSequence artery = pulsatingArtery();
        double narrowest = 1e9;
        double widest = 0;
        for (int k = 0; k < 150; ++k) {
            narrowest = std::min(narrowest, artery.diameterAt(k));
            widest = std::max(widest, artery.diameterAt(k));
        }
        QVERIFY2(std::abs(narrowest - 42) < 0.1, qPrintable(QString::number(narrowest)));
        QVERIFY2(std::abs(widest - 46) < 0.1, qPrintable(QString::number(widest)));
    }

    void measuresTheDiameterOfACalibratedArtery()
    {
        RoadRun road(QStringLiteral("carotidanalysis.road"));
        QVERIFY(prepare(road));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        keepPictures(road, {QStringLiteral("carotid-calibrated.png"), QStringLiteral("carotid-diameter.png")});
    }

    void showsTheHeartCyclesOfALiveAnalysis()
    {
        RoadRun road(QStringLiteral("carotidlive.road"));
        QVERIFY(prepare(road));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        keepPictures(road, {QStringLiteral("carotid-live.png"), QStringLiteral("carotid-live-reviewed.png")});
    }

    void walksTheSetupPagesAndTheBloodPressure()
    {
        RoadRun road(QStringLiteral("carotidsetup.road"));
        QVERIFY(prepare(road));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        keepPictures(road, {QStringLiteral("carotid-setup-length.png"), QStringLiteral("carotid-setup-doppler.png"),
                            QStringLiteral("carotid-pressure-refused.png"), QStringLiteral("carotid-pressure.png")});
    }
};

OVT_TEST_MAIN(TestCarotidRoads)
#include "tst_carotidroads.moc"
