/*
 * Checks the map of patient data and calibrations that is read from a DICOM file. Each case writes
 * a tiny file with the attributes and ultrasound regions it needs, reads it back and compares keys
 * and values. Most cases call DicomInfoReader with a fixed settings map; a few go through
 * QDicomDecoder, to check the default settings, the settings service and a custom setting reader.
 * A slot ending in _data supplies the rows for the slot of the same name, which fetches them by
 * column name.
 */
#include "ovt_testmain.h"

#include "dicom/dicominforeader.h"
#include "dicom/qdicomdecoder.h"
#include "dicomtestfile.h"
#include "archive/ovt_storage.h"
#include "settings/settingsmanager.h"

#include <QTemporaryDir>

using namespace ovt::test;

namespace {

using Attributes = QList<std::pair<DcmTagKey, QString>>;
using Regions = QList<UltrasoundRegion>;

// Marks an attribute that is not to be written at all. An empty string is different: it writes the
// element without a value.
const QString none = QStringLiteral("<absent>");

// The patient attributes of a complete file.
Attributes patient(const QString& id = "P-7", const QString& name = "Doe^Jane", const QString& birth = "19700101",
                   const QString& sex = "F")
{
    Attributes attributes;
    const std::pair<DcmTagKey, QString> all[] = {
        {DCM_PatientID, id}, {DCM_PatientName, name}, {DCM_PatientBirthDate, birth}, {DCM_PatientSex, sex}};
    // Skips just the marked attributes, so patient("P-7", none) lacks the name but still has birth
    // date and sex.
    for (const auto& a : all)
        if (a.second != none)
            attributes << a;
    return attributes;
}

QVariantMap settingsOf(bool bmode, bool doppler)
{
    return {{"use_dicom_patient_data", true}, {"use_dicom_bmode_calibration", bmode},
            {"use_dicom_doppler_calibration", doppler}};
}

} // namespace

// The temporary directory is shared by all cases and deleted with the object.
class TestDicomInfoReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the files i1.dcm, i2.dcm and so on, so that no case reads what another one wrote.
    int m_count = 0;

    // The image is written without Number of Frames, so that `frames` alone decides whether the
    // element exists. A failed save gives an empty path, for which the reader returns just an
    // empty PatientID, and the caller's comparison then fails.
    QString write(const Attributes& attributes, const Regions& regions = {}, const QString& frames = none)
    {
        DicomTestFile file;
        file.image(QStringLiteral("MONOCHROME2"), 4, 4, 1, QByteArray(16, char(7)), 1, false);
        for (const auto& [key, value] : attributes)
            file.set(key, value);
        if (frames != none)
            file.set(DCM_NumberOfFrames, frames);
        for (const UltrasoundRegion& r : regions)
            file.region(r);
        const QString path = m_dir.filePath(QStringLiteral("i%1.dcm").arg(++m_count));
        return file.save(path) ? path : QString();
    }

    // Uses a new reader per call, so nothing carries over between cases. A key missing from
    // `settings` reaches the reader as an invalid QVariant.
    static QVariantMap read(const QString& path, const QVariantMap& settings = settingsOf(true, true))
    {
        return DicomInfoReader([settings](const QString& key) { return settings.value(key); }).read(path);
    }

private slots:
    void patientName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("parts"); // last, first, middle, prefix, suffix
        QTest::newRow("five parts") << "Doe^Jane^Q^Dr^Jr" << QStringList{"Doe", "Jane", "Q", "Dr", "Jr"};
        QTest::newRow("two parts") << "Doe^Jane" << QStringList{"Doe", "Jane", "", "", ""};
        QTest::newRow("empty parts kept") << "Doe^^Q" << QStringList{"Doe", "", "Q", "", ""};
        // A name is split only when it has two to five parts. With no caret, or with six parts as
        // in the next row, the whole text is expected as the first name and the other keys are
        // empty.
        QTest::newRow("no caret") << "Jane Doe" << QStringList{"", "Jane Doe", "", "", ""};
        QTest::newRow("six parts") << "a^b^c^d^e^f" << QStringList{"", "a^b^c^d^e^f", "", "", ""};
        QTest::newRow("empty name") << "" << QStringList{"", "", "", "", ""};
        // The helper stores the name as Latin-1 and writes no character set element, so the reader
        // has to decode the single bytes for ü and ë as Latin-1.
        QTest::newRow("latin-1 letters") << QString::fromUtf8("Müller^Zoë") << QStringList{QString::fromUtf8("Müller"), QString::fromUtf8("Zoë"), "", "", ""};
    }
    void patientName()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, parts);
        const QVariantMap map = read(write(patient("P-7", name)));
        const char* const keys[] = {"PatientLastName", "PatientFirstName", "PatientMiddleName", "PatientPrefix",
                                    "PatientSuffix"};
        for (int i = 0; i < 5; ++i) {
            // Checked apart from the value, because a missing key also yields an empty string and
            // would pass wherever an empty part is expected.
            QVERIFY2(map.contains(keys[i]), keys[i]);
            QCOMPARE(map.value(keys[i]).toString(), parts.at(i));
        }
    }

    void birthDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("eight digits") << "19700101" << "1970-01-01";
        // Anything but a full, existing date is expected as empty text with the key still present.
        QTest::newRow("year alone") << "1970" << "";
        QTest::newRow("month 13") << "19701301" << "";
        QTest::newRow("empty") << "" << "";
    }
    void birthDate()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        const QVariantMap map = read(write(patient("P-7", "Doe^Jane", stored)));
        QVERIFY(map.contains("PatientBirthDate"));
        QCOMPARE(map.value("PatientBirthDate").toString(), text);
        // The sex is read even when the date is unusable: an invalid or empty birth date does not
        // end the patient data, only an absent one does.
        QCOMPARE(map.value("PatientSex").toString(), QStringLiteral("F"));
    }

    // Patient keys stop at the first absent attribute; the calibrations are read all the same.
    void missingPatientAttribute_data()
    {
        QTest::addColumn<Attributes>("attributes");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("message");
        // The keys that the single B-mode region of this test adds; they are expected in every
        // row, whichever patient attribute is absent.
        const QStringList calibration{"hasBModeCalibration", "bmode_calib", "bmode_x0", "bmode_y0", "bmode_x1",
                                      "bmode_y1"};
        const QStringList names{"PatientLastName", "PatientFirstName", "PatientMiddleName", "PatientPrefix",
                                "PatientSuffix"};
        // PatientID is in the map even when the file has none, while the name, birth date and sex
        // keys are left out although the file has those attributes.
        QTest::newRow("no patient id") << patient(none) << QStringList{"PatientID", "single_image"} + calibration
                                       << "Error: failed to access patient id!";
        QTest::newRow("no name") << patient("P-7", none) << QStringList{"PatientID", "single_image"} + calibration
                                 << "Error: failed to access patient name!";
        // The sex is in this file, yet its key is not expected, since reading stops at the birth
        // date. An empty message means that none is looked for, not that the log must be silent.
        QTest::newRow("no birth date") << patient("P-7", "Doe^Jane", none)
                                       << QStringList{"PatientID", "single_image"} + names + calibration << "";
        QTest::newRow("no sex") << patient("P-7", "Doe^Jane", "19700101", none)
                                << QStringList{"PatientID", "single_image", "PatientBirthDate"} + names + calibration
                                << "";
        QTest::newRow("complete")
            << patient() << QStringList{"PatientID", "single_image", "PatientBirthDate", "PatientSex"} + names + calibration
            << "";
    }
    void missingPatientAttribute()
    {
        QFETCH(Attributes, attributes);
        QFETCH(QStringList, keys);
        QFETCH(QString, message);
        const QString path = write(attributes, {UltrasoundRegion::bmode()});
        MessageCatcher catcher;
        const QVariantMap map = read(path);
        QStringList expected = keys;
        // QMap returns its keys in ascending order, so the expected list has to be sorted before
        // the two can be equal.
        expected.sort();
        QCOMPARE(map.keys(), expected);
        if (!message.isEmpty())
            QVERIFY(catcher.contains(message));
        QCOMPARE(map.value("bmode_calib").toDouble(), 10.0);
    }

    // Only the integer text 1 counts as a single image. An absent frame count does not, and
    // neither does "1.0", which is not an integer.
    void singleImage_data()
    {
        QTest::addColumn<QString>("frames");
        QTest::addColumn<bool>("single");
        QTest::newRow("one") << "1" << true;
        QTest::newRow("absent") << none << false;
        QTest::newRow("three") << "3" << false;
        QTest::newRow("no integer") << "1.0" << false;
    }
    void singleImage()
    {
        QFETCH(QString, frames);
        QFETCH(bool, single);
        const QString path = write(patient(), {}, frames);
        QDicomDecoder decoder;
        // The same decoder has to be used for both checks: isSingleImage() is asked after the file
        // was read and must agree with the map.
        QCOMPARE(decoder.retrieveDicomInfos(path).value("single_image").toBool(), single);
        QCOMPARE(decoder.isSingleImage(), single);
    }

    void calibration_data()
    {
        QTest::addColumn<Regions>("regions");
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QVariantMap>("expected"); // every calibration key of the map

        const QVariantMap on = settingsOf(true, true);
        UltrasoundRegion tinyDelta = UltrasoundRegion::bmode(0.000001);
        UltrasoundRegion emptyY1 = UltrasoundRegion::bmode();
        // A cleared text makes region() write the bound as an empty element instead of leaving it
        // out.
        emptyY1.y1.clear();
        UltrasoundRegion negative = UltrasoundRegion::bmode(-0.02);
        UltrasoundRegion other = UltrasoundRegion::bmode();
        // Differs from a B-mode region in the data type alone, which is enough for the reader to
        // ignore it.
        other.dataType = 2;
        UltrasoundRegion second = UltrasoundRegion::bmode(0.005);
        second.x0 = "1";
        second.y0 = "2";
        second.x1 = "3";
        second.y1 = "4";
        UltrasoundRegion secondEmpty = UltrasoundRegion::bmode(0.02);
        secondEmpty.x1.clear();
        UltrasoundRegion doppler = UltrasoundRegion::doppler(0.005, -2.5);
        UltrasoundRegion dopplerZero = UltrasoundRegion::doppler(0.0, 0.0);

        const QVariantMap bmodeBounds{{"bmode_x0", 10}, {"bmode_y0", 20}, {"bmode_x1", 300}, {"bmode_y1", 400}};
        // Takes the bounds by value, so adding the two common keys does not alter bmodeBounds for
        // the rows that follow.
        auto bmode = [&](const QVariant& calib, QVariantMap bounds) {
            bounds.insert("hasBModeCalibration", "TRUE");
            bounds.insert("bmode_calib", calib);
            return bounds;
        };
        // The calibration is 0.1 / delta, that is pixels per millimetre for a delta in
        // centimetres: 0.01 cm is 0.1 mm, which gives 10.
        QTest::newRow("b-mode 0.01 cm") << Regions{UltrasoundRegion::bmode()} << on << bmode(10.0, bmodeBounds);
        // A delta this close to zero gives an empty calibration instead of a huge number, while
        // the bounds are still reported.
        QTest::newRow("b-mode delta too small") << Regions{tinyDelta} << on << bmode(QString(), bmodeBounds);
        // The sign is kept for B-mode: 0.1 / -0.02 = -5.
        QTest::newRow("b-mode negative delta") << Regions{negative} << on << bmode(-5.0, bmodeBounds);
        // One empty bound, here y1, discards all four: bmode_x0 becomes empty and the other three
        // keys are not set, although x0, y0 and x1 have values.
        QTest::newRow("b-mode empty bound") << Regions{emptyY1} << on << bmode(10.0, {{"bmode_x0", QString()}});
        QTest::newRow("b-mode setting off") << Regions{UltrasoundRegion::bmode()} << settingsOf(false, true)
                                            << QVariantMap{};
        // QVariant would convert the text "yes" to true, so this row requires the reader to check
        // the type and treat anything but a bool as off.
        QTest::newRow("b-mode setting not a bool") << Regions{UltrasoundRegion::bmode()}
                                                   << QVariantMap{{"use_dicom_bmode_calibration", "yes"}}
                                                   << QVariantMap{};
        QTest::newRow("other region") << Regions{other} << on << QVariantMap{};
        // Both regions write the same keys, so the last one in the sequence remains: 0.1 / 0.005 =
        // 20, with its bounds 1 to 4.
        QTest::newRow("later region wins")
            << Regions{UltrasoundRegion::bmode(), second} << on
            << bmode(20.0, {{"bmode_x0", 1}, {"bmode_y0", 2}, {"bmode_x1", 3}, {"bmode_y1", 4}});
        // The second region sets the calibration to 0.1 / 0.02 = 5, but its empty x1 only blanks
        // bmode_x0. The other three bounds are still those of the first region.
        QTest::newRow("later region without bounds keeps the others")
            << Regions{UltrasoundRegion::bmode(), secondEmpty} << on
            << bmode(5.0, {{"bmode_x0", QString()}, {"bmode_y0", 20}, {"bmode_x1", 300}, {"bmode_y1", 400}});
        // Doppler calibrations are 1 / delta for each axis, without the factor for millimetres: 1
        // / 0.005 = 200. A y delta of -2.5 gives 0.4, without the minus sign.
        QTest::newRow("doppler")
            << Regions{doppler} << on
            << QVariantMap{{"hasDopplerCalibration", "TRUE"}, {"doppler_calibx", 200.0}, {"doppler_caliby", 0.4},
                           {"doppler_x0", 10}, {"doppler_y0", 20}, {"doppler_x1", 300}, {"doppler_y1", 400}};
        // Zero deltas must not be divided by; they give empty calibrations, and the region still
        // counts as found.
        QTest::newRow("doppler without deltas")
            << Regions{dopplerZero} << on
            << QVariantMap{{"hasDopplerCalibration", "TRUE"}, {"doppler_calibx", QString()},
                           {"doppler_caliby", QString()}, {"doppler_x0", 10}, {"doppler_y0", 20},
                           {"doppler_x1", 300}, {"doppler_y1", 400}};
        QTest::newRow("doppler setting off") << Regions{doppler} << settingsOf(true, false) << QVariantMap{};
        // The two kinds use separate keys, so neither overwrites the other, even with equal
        // bounds.
        QTest::newRow("both") << Regions{doppler, UltrasoundRegion::bmode()} << on
                              << QVariantMap{{"hasDopplerCalibration", "TRUE"}, {"doppler_calibx", 200.0},
                                             {"doppler_caliby", 0.4}, {"doppler_x0", 10}, {"doppler_y0", 20},
                                             {"doppler_x1", 300}, {"doppler_y1", 400},
                                             {"hasBModeCalibration", "TRUE"}, {"bmode_calib", 10.0},
                                             {"bmode_x0", 10}, {"bmode_y0", 20}, {"bmode_x1", 300},
                                             {"bmode_y1", 400}};
        QTest::newRow("no regions") << Regions{} << on << QVariantMap{};
    }
    void calibration()
    {
        QFETCH(Regions, regions);
        QFETCH(QVariantMap, settings);
        QFETCH(QVariantMap, expected);
        QVariantMap map = read(write(patient(), regions), settings);
        // remove() returns 1 only for a key that was there, so this loop both requires the patient
        // keys and strips them, leaving the calibration keys for the exact comparison below.
        for (const char* key : {"PatientID", "single_image", "PatientLastName", "PatientFirstName",
                                   "PatientMiddleName", "PatientPrefix", "PatientSuffix", "PatientBirthDate",
                                   "PatientSex"})
            QVERIFY2(map.remove(key) == 1, key);
        QCOMPARE(map.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QVariant got = map.value(it.key());
            if (it.value().typeId() == QMetaType::Double) {
                QCOMPARE(got.typeId(), int(QMetaType::Double));
                QVERIFY2(qAbs(got.toDouble() - it.value().toDouble()) < 1e-9, qPrintable(it.key()));
            } else {
                QCOMPARE(got, it.value());
            }
        }
    }

    void differingDeltasWarn()
    {
        UltrasoundRegion region = UltrasoundRegion::bmode();
        region.deltaX = 0.02;
        const QString path = write(patient(), {region});
        MessageCatcher catcher;
        const QVariantMap map = read(path);
        // The result shows which delta is used: Y with 0.01 gives 10, whereas X with 0.02 would
        // give 5.
        QCOMPARE(map.value("bmode_calib").toDouble(), 10.0);
        QVERIFY(catcher.contains("Dicom calibration values Physical Delta X and Physical Delta Y have different values"));
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty path") << "" << "path cannot be empty";
        QTest::newRow("not dicom") << "text" << "could not be validated as Dicom file";
        QTest::newRow("header only") << "header" << "Error: cannot read DICOM file (";
    }
    void unreadable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // Stays empty for the row whose kind is empty, which is the empty path case.
        QString path;
        if (kind == "text") {
            path = m_dir.filePath("text.dcm");
            QVERIFY(writeFile(path, QByteArray(300, 'a')));
        } else if (kind == "header") {
            path = write(patient());
            // The first 150 bytes hold the 128-byte preamble, the four-byte DICM prefix and 18
            // bytes of the header. The file is thus recognised as DICOM, but reading it fails.
            QVERIFY(writeFile(path, readFile(path).left(150)));
        }
        MessageCatcher catcher;
        const QVariantMap map = read(path);
        // Whatever the cause, the map holds an empty PatientID and nothing else, not even
        // single_image.
        QCOMPARE(map, (QVariantMap{{"PatientID", QString()}}));
        // filter() matches parts of a message, so the expected text may omit what follows, such as
        // the rest after the open bracket.
        QVERIFY2(!catcher.messages().filter(message).isEmpty(), qPrintable(catcher.messages().join('\n')));
    }

    void defaultSettingsAreOn()
    {
        for (const char* key : {"use_dicom_patient_data", "use_dicom_bmode_calibration", "use_dicom_doppler_calibration"})
            QCOMPARE(DicomInfoReader::defaultGeneralSetting(key), QVariant(true));
        QVERIFY(!DicomInfoReader::defaultGeneralSetting("other").isValid());
        // This decoder is given no setting reader, and the class starts the settings service only
        // in the next test, so both calibrations depend on the defaults.
        const QVariantMap map = QDicomDecoder().retrieveDicomInfos(
            write(patient(), {UltrasoundRegion::bmode(), UltrasoundRegion::doppler(0.01, 1.0)}));
        QCOMPARE(map.value("hasBModeCalibration").toString(), QStringLiteral("TRUE"));
        QCOMPARE(map.value("hasDopplerCalibration").toString(), QStringLiteral("TRUE"));
    }

    void settingsServiceDecides()
    {
        QDir().mkpath(getDataLocationDirectory());
        SettingsManager::init(nullptr, nullptr);
        QVariantMap general = settingsManager()->getGeneralSettings();
        // Only B-mode is switched off. The Doppler result below then shows that the settings are
        // looked up one by one.
        general.insert("use_dicom_bmode_calibration", false);
        QVERIFY(settingsManager()->setGeneralSettings(general));
        const QVariantMap map = QDicomDecoder().retrieveDicomInfos(
            write(patient(), {UltrasoundRegion::bmode(), UltrasoundRegion::doppler(0.01, 1.0)}));
        // The settings are restored before the checks, because a failing QVERIFY leaves the
        // function at once and B-mode would stay off for whatever runs later.
        settingsManager()->resetGeneralSettings();
        SettingsManager::uninit();
        QVERIFY(!map.contains("hasBModeCalibration"));
        QCOMPARE(map.value("hasDopplerCalibration").toString(), QStringLiteral("TRUE"));
    }

    void decoderUsesItsSettingReader()
    {
        QDicomDecoder decoder;
        QStringList asked;
        // The lambda records each key in `asked` by reference and answers false to all of them.
        decoder.setSettingReader([&asked](const QString& key) {
            asked << key;
            return QVariant(false);
        });
        const QVariantMap map = decoder.retrieveDicomInfos(write(patient(), {UltrasoundRegion::bmode()}));
        QVERIFY(!map.contains("hasBModeCalibration"));
        // The file has a B-mode region only, so just that key is requested, and once. The Doppler
        // setting is not asked for without such a region, nor is the one for patient data.
        QCOMPARE(asked, QStringList{"use_dicom_bmode_calibration"});
    }
};

// The generated moc source has to be included after the class, since a Q_OBJECT class defined in a
// .cpp file is not visible to a separately compiled moc file.
OVT_TEST_MAIN(TestDicomInfoReader)
#include "tst_dicominforeader.moc"
