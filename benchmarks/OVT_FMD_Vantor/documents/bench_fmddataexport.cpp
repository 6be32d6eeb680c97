#include "documents/ovtfmddocumentfmd.h"
#include "ovt_testmain.h"

#include "settings/configflags.h"
#include "series/ovtgraphvalues.h"

#include <cmath>

// The data section of a 10-minute FMD test at 25 frames per second (15,001 rows) with every series,
// the peak columns and the Doppler envelope: what one export of the review builds in memory. Goal:
// under 500 ms.
class BenchFMDDataExport : public QObject
{
    Q_OBJECT

    static OVTGraphValues wave(int count, double base, double amplitude, double period, int gapEvery)
    {
        OVTGraphValues series;
        series.setFps(25);
        for (int i = 0; i < count; ++i) {
            // A missing sample now and then, as the tracker leaves them.
            const bool missing = gapEvery > 0 && i % gapEvery == 7;
            series.append(missing ? OVTGraphValues::nullValue()
                                  : base + amplitude * std::sin(2 * M_PI * i / (period * 25)));
        }
        return series;
    }

private slots:
    void dataSection()
    {
        ConfigFlags::set(QStringLiteral("DOPPLER_PEAKS"), true);
        ConfigFlags::set(QStringLiteral("EXPORT_DOPPLER_ENVELOPE"), true);
        constexpr int frames = 10 * 60 * 25 + 1;
        OVTFMDDocumentFMD document;
        document.setInstantDiameter(wave(frames, 3.8, 0.05, 0.9, 0));
        document.setMeanDiameter(wave(frames, 3.8, 0.2, 600, 97));
        document.setShearPositive(wave(frames, 150, 60, 0.9, 53));
        document.setShearNegative(wave(frames, -10, 4, 0.9, 53));
        document.setVelocityPositive(wave(frames, 30, 12, 0.9, 53));
        document.setVelocityNegative(wave(frames, -3, 1, 0.9, 53));
        document.setVelocityMax(wave(frames, 60, 20, 0.9, 53));
        document.setVelocityMin(wave(frames, -8, 2, 0.9, 53));
        document.setVelocityEd(wave(frames, 10, 3, 0.9, 53));
        document.setPwVelBuffer(wave(2400, 20, 15, 0.9, 0));
        document.setPwVelStartTime(500);
        document.setPwVelEndTime(596);
        document.setMeanDiameterEditing({QVariant(QVariantList{100, 120}), QVariant(QVariantList{400, 401.5})});

        QString section;
        QBENCHMARK {
            section = document.exportGetDataDocument(',');
        }
        QVERIFY(section.count(u'\n') > frames);
    }
};

OVT_TEST_MAIN(BenchFMDDataExport)
#include "bench_fmddataexport.moc"
