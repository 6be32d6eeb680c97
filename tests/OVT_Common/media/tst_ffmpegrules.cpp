/*
 * Checks the arithmetic in ovt::ff that picks time base, rate limits, frame period and picture
 * sizes. Plain values go in and plain values are compared, so no media file is needed. Qt Test
 * runs each slot once for every row of the table filled by the slot with the same name plus _data.
 * The column names and types must agree between the two, because QFETCH looks a value up by both.
 */
#include "ovt_testmain.h"

#include "media/ffmpeg/ovt_ffmpeg.h"

class TestFfmpegRules : public QObject
{
    Q_OBJECT

private slots:
    void timeBase_data();
    void timeBase();
    void rateControl_data();
    void rateControl();
    void outputFramePeriod_data();
    void outputFramePeriod();
    void outputSize_data();
    void outputSize();
    void sourceSize_data();
    void sourceSize();
};

void TestFfmpegRules::timeBase_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("den");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("gop");
    QTest::newRow("25") << 25.0 << 1 << 25 << 25.0 << 125;
    QTest::newRow("30") << 30.0 << 1 << 30 << 30.0 << 150;
    // 29.97 is held exactly in hundredths as 100/2997. The group of pictures spans five seconds,
    // cut to a whole number: 5 * 29.97 = 149.85 gives 149.
    QTest::newRow("29.97") << 29.97 << 100 << 2997 << 29.97 << 149;
    // A rate of 0 gives the time base 1/0, which must still read back as rate 0 and group size 0.
    QTest::newRow("0") << 0.0 << 1 << 0 << 0.0 << 0;
}

void TestFfmpegRules::timeBase()
{
    QFETCH(double, fps);
    QFETCH(int, num);
    QFETCH(int, den);
    QFETCH(double, rate);
    QFETCH(int, gop);
    const AVRational tb = ovt::ff::frameRateTimeBase(fps);
    QCOMPARE(tb.num, num);
    QCOMPARE(tb.den, den);
    QCOMPARE(ovt::ff::timeBaseFrameRate(tb), rate);
    QCOMPARE(ovt::ff::gopSize(ovt::ff::timeBaseFrameRate(tb)), gop);
}

void TestFfmpegRules::rateControl_data()
{
    QTest::addColumn<uint>("bitRate");
    QTest::addColumn<uint>("quantizer");
    QTest::addColumn<qint64>("maxRate");
    QTest::addColumn<qint64>("minRate");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("q");
    // The limits lie a quarter of the bit rate above and below it: 1200000 + 300000 and 1200000 -
    // 300000. With a bit rate given, the quantizer 2 is ignored and q is -1.
    QTest::newRow("1.2 Mbit/s") << 1200000u << 2u << qint64(1500000) << qint64(900000) << 300000 << -1;
    // Without a bit rate the quantizer decides: it becomes both qmin and qmax, and the rate limits
    // are 0.
    QTest::newRow("constant quantizer") << 0u << 2u << qint64(0) << qint64(0) << 0 << 2;
    QTest::newRow("quantizer 5") << 0u << 5u << qint64(0) << qint64(0) << 0 << 5;
    // 1001 / 4 = 250.25 is cut to 250, and the limits agree with 1001 + 250 and 1001 - 250.
    // Cutting 750.75 itself would give 750, not 751.
    QTest::newRow("tolerance truncated") << 1001u << 2u << qint64(1251) << qint64(751) << 250 << -1;
}

void TestFfmpegRules::rateControl()
{
    QFETCH(uint, bitRate);
    QFETCH(uint, quantizer);
    QFETCH(qint64, maxRate);
    QFETCH(qint64, minRate);
    QFETCH(int, tolerance);
    QFETCH(int, q);
    const ovt::ff::RateControl rc = ovt::ff::rateControl(bitRate, quantizer);
    QCOMPARE(rc.bitRate, qint64(bitRate));
    QCOMPARE(rc.maxRate, maxRate);
    QCOMPARE(rc.minRate, minRate);
    QCOMPARE(rc.tolerance, tolerance);
    QCOMPARE(rc.qmin, q);
    QCOMPARE(rc.qmax, q);
}

void TestFfmpegRules::outputFramePeriod_data()
{
    QTest::addColumn<int>("inNum");
    QTest::addColumn<int>("inDen");
    QTest::addColumn<int>("outNum");
    QTest::addColumn<int>("outDen");
    QTest::newRow("60 -> 30") << 1 << 60 << 1 << 30;
    QTest::newRow("50 -> 25") << 1 << 50 << 1 << 25;
    QTest::newRow("120 -> 30") << 1 << 120 << 1 << 30;
    // Periods are the inverse of the rate. Fast input keeps every n-th frame: 100 / 2 = 50 is
    // still above the 35 that may stay, so n is 3 and the period 3/100.
    QTest::newRow("100 -> 33.3") << 1 << 100 << 3 << 100;
    QTest::newRow("35 stays") << 1 << 35 << 1 << 35;
    QTest::newRow("30 stays") << 1 << 30 << 1 << 30;
    QTest::newRow("25 stays") << 1 << 25 << 1 << 25;
    QTest::newRow("17.5 stays") << 2 << 35 << 2 << 35;
    QTest::newRow("15 -> 30") << 1 << 15 << 1 << 30;
    // Slow input is doubled once, not raised to a fixed rate: 10 becomes 20, while 17.5 above is
    // already left alone.
    QTest::newRow("10 -> 20") << 1 << 10 << 1 << 20;
    QTest::newRow("29.97 stays") << 1001 << 30000 << 1001 << 30000;
}

void TestFfmpegRules::outputFramePeriod()
{
    QFETCH(int, inNum);
    QFETCH(int, inDen);
    QFETCH(int, outNum);
    QFETCH(int, outDen);
    const AVRational out = ovt::ff::outputFramePeriod(AVRational{inNum, inDen});
    QCOMPARE(out.num, outNum);
    QCOMPARE(out.den, outDen);
}

void TestFfmpegRules::outputSize_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("output");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(1600, 900);
    QTest::newRow("1080x1920") << QSize(1080, 1920) << QSize(900, 1600);
    // The longer side is limited to 1600 and the other follows: 1280 * 1600 / 1700 = 1204.7, which
    // comes out as 1204.
    QTest::newRow("1280x1700") << QSize(1280, 1700) << QSize(1204, 1600);
    QTest::newRow("1600x1600") << QSize(1600, 1600) << QSize(1600, 1600);
    QTest::newRow("640x480") << QSize(640, 480) << QSize(640, 480);
    // An empty size passes through unchanged, although 2000 is over the limit.
    QTest::newRow("zero width") << QSize(0, 2000) << QSize(0, 2000);
}

void TestFfmpegRules::outputSize()
{
    QFETCH(QSize, source);
    QFETCH(QSize, output);
    QCOMPARE(ovt::ff::limitedOutputSize(source), output);
}

void TestFfmpegRules::sourceSize_data()
{
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QSize>("source");
    QTest::newRow("no crop") << QRect() << QSize(640, 480);
    // Odd sides are rounded down to even ones. The position of the crop has no effect on the size.
    QTest::newRow("101x75 -> 100x74") << QRect(3, 5, 101, 75) << QSize(100, 74);
    QTest::newRow("even crop") << QRect(0, 0, 320, 240) << QSize(320, 240);
    QTest::newRow("2x2 is a crop") << QRect(0, 0, 2, 2) << QSize(2, 2);
    // A width of 1 would round down to 0, so such a crop counts as none and the full 640x480 is
    // used.
    QTest::newRow("1 wide is no crop") << QRect(0, 0, 1, 100) << QSize(640, 480);
}

void TestFfmpegRules::sourceSize()
{
    QFETCH(QRect, crop);
    QFETCH(QSize, source);
    QCOMPARE(ovt::ff::croppedSourceSize(crop, QSize(640, 480)), source);
}

OVT_TEST_MAIN(TestFfmpegRules)
#include "tst_ffmpegrules.moc"
