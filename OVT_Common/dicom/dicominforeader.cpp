/*
 * Builds a flat map of patient data, a single-image flag and ultrasound calibrations from one
 * DICOM file. read() loads the file into a local object, fills in the patient fields as far as
 * they are present, then walks the ultrasound regions. A region counts only when its four type
 * codes match a known kind and the setting for that kind is on. Values that cannot be read stay as
 * empty strings or are left out, so a caller must check before using a number.
 */
#include "dicom/dicominforeader.h"

#include "settings/settingsmanager.h"

#include "dicom/dicomfile.h"

#include <QDate>
#include <QDebug>
#include <QStringList>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <cmath>

namespace {

using ovt::dicom::numberValue;
using ovt::dicom::stringValue;

// Deltas of this size or smaller count as no calibration, which also keeps the divisions below
// away from zero.
constexpr double smallestDelta = 1e-5;
const QString bmodeSetting = QStringLiteral("use_dicom_bmode_calibration");
const QString dopplerSetting = QStringLiteral("use_dicom_doppler_calibration");

int integerValue(DcmItem& item, const DcmTagKey& key)
{
    return stringValue(item, key.getGroup(), key.getElement()).trimmed().toInt(); // 0 when no integer
}

// The four codes that together identify what a region shows and in which units.
struct RegionKind
{
    int spatialFormat;
    int dataType;
    int unitsX;
    int unitsY;
};
constexpr RegionKind bmodeRegion{1, 1, 3, 3};   // 2D tissue, cm by cm
constexpr RegionKind dopplerRegion{3, 3, 4, 7}; // spectral PW Doppler, seconds by cm/s

// An absent or unreadable code reads as 0, which neither kind uses, so an incomplete region never
// matches.
bool isKind(DcmItem& region, const RegionKind& kind)
{
    return integerValue(region, DCM_RegionSpatialFormat) == kind.spatialFormat
        && integerValue(region, DCM_RegionDataType) == kind.dataType
        && integerValue(region, DCM_PhysicalUnitsXDirection) == kind.unitsX
        && integerValue(region, DCM_PhysicalUnitsYDirection) == kind.unitsY;
}

// The four bounds as "<prefix>_x0" ...; written only when none of them is empty.
void writeBounds(DcmItem& region, const QString& prefix, QVariantMap& map)
{
    const DcmTagKey keys[] = {DCM_RegionLocationMinX0, DCM_RegionLocationMinY0, DCM_RegionLocationMaxX1,
                              DCM_RegionLocationMaxY1};
    const char* const names[] = {"_x0", "_y0", "_x1", "_y1"};
    // All four texts are collected before any is written, so a region with one bound missing adds
    // no bounds at all and the caller's empty x0 entry remains. Text that is present but no
    // integer is written as 0.
    QString texts[4];
    for (int i = 0; i < 4; ++i) {
        texts[i] = stringValue(region, keys[i].getGroup(), keys[i].getElement()).trimmed();
        if (texts[i].isEmpty())
            return;
    }
    for (int i = 0; i < 4; ++i)
        map.insert(prefix + QLatin1String(names[i]), texts[i].toInt());
}

// Physical Delta X and Y are binary doubles; 0 when absent, empty or not finite.
double delta(DcmItem& region, const DcmTagKey& key)
{
    // The binary value comes first; the text form is the fallback when that read fails or is not
    // finite.
    Float64 value = 0.0;
    if (region.findAndGetFloat64(key, value).good() && std::isfinite(value))
        return value;
    return numberValue(region, key.getGroup(), key.getElement());
}

// Patient ID, name, birth date and sex, in this order, up to the first one that is absent.
void readPatient(DcmItem& dataset, QVariantMap& map)
{
    bool found = false;
    const QString id = stringValue(dataset, 0x0010, 0x0020, &found);
    if (!found) {
        qDebug() << "Error: failed to access patient id!";
        return;
    }
    map.insert(QStringLiteral("PatientID"), id);

    const QString name = stringValue(dataset, 0x0010, 0x0010, &found);
    if (!found) {
        qDebug() << "Error: failed to access patient name!";
        return;
    }
    // "A^B" gives last name A, first name B and three empty parts. A name without "^", or with
    // more than five parts, goes whole into the first name and leaves the last name empty.
    QStringList parts = name.split(QLatin1Char('^'));
    if (parts.size() < 2 || parts.size() > 5)
        parts = QStringList{QString(), name};
    while (parts.size() < 5)
        parts.append(QString());
    const char* const keys[] = {"PatientLastName", "PatientFirstName", "PatientMiddleName", "PatientPrefix",
                                "PatientSuffix"};
    for (int i = 0; i < 5; ++i)
        map.insert(QLatin1String(keys[i]), parts.at(i));

    const QString birth = stringValue(dataset, 0x0010, 0x0030, &found);
    if (!found)
        return;
    // "19700131" becomes "1970-01-31"; a date that does not parse still writes the key, with an
    // empty value.
    const QDate date = QDate::fromString(birth.trimmed(), QStringLiteral("yyyyMMdd"));
    map.insert(QStringLiteral("PatientBirthDate"),
               date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString());

    const QString sex = stringValue(dataset, 0x0010, 0x0040, &found);
    if (!found)
        return;
    map.insert(QStringLiteral("PatientSex"), sex);
}

} // namespace

QVariant DicomInfoReader::defaultGeneralSetting(const QString& key)
{
    if (const SettingsManager* settings = settingsManager())
        return settings->getGeneralSettingValue(key);
    // These three switches are on by default; any other key gives an invalid value.
    if (key == QLatin1String("use_dicom_patient_data") || key == bmodeSetting || key == dopplerSetting)
        return true;
    return {};
}

// An empty function is replaced by the default, because calling it in isOn() would throw.
DicomInfoReader::DicomInfoReader(SettingReader settings)
    : m_settings(settings ? std::move(settings) : SettingReader(&DicomInfoReader::defaultGeneralSetting))
{
}

bool DicomInfoReader::isOn(const QString& key) const
{
    // An invalid value, as for an unknown key, differs from true and so counts as off.
    return m_settings(key) == QVariant(true);
}

QVariantMap DicomInfoReader::read(const QString& path) const
{
    QVariantMap map;
    // Entered first so that the key exists even when the file cannot be loaded.
    map.insert(QStringLiteral("PatientID"), QString());

    DcmFileFormat file;
    if (!ovt::dicom::loadFile(file, path))
        return map;
    DcmDataset* dataset = file.getDataset();
    if (!dataset)
        return map;

    bool framesFound = false;
    const QString frames = stringValue(*dataset, 0x0028, 0x0008, &framesFound).trimmed();
    bool isInteger = false;
    // True only when the attribute is present and reads as the integer 1; an absent frame count
    // gives false. The conversion stands left of isInteger because it sets that flag.
    map.insert(QStringLiteral("single_image"), framesFound && frames.toInt(&isInteger, 10) == 1 && isInteger);

    // Patient fields stop at the first missing one; the calibrations do not depend on them.
    readPatient(*dataset, map);
    readRegions(*dataset, map);
    return map;
}

void DicomInfoReader::readRegions(DcmItem& dataset, QVariantMap& map) const
{
    // The sequence length is not asked for: the first index without an item ends the loop. A later
    // region of the same kind replaces the scale of an earlier one.
    for (signed long i = 0;; ++i) {
        DcmItem* region = nullptr;
        if (dataset.findAndGetSequenceItem(DCM_SequenceOfUltrasoundRegions, region, i).bad() || !region)
            return;
        if (isKind(*region, bmodeRegion) && isOn(bmodeSetting)) {
            map.insert(QStringLiteral("hasBModeCalibration"), QStringLiteral("TRUE"));
            // Empty entries mark the calibration as found but without usable values until the
            // lines below overwrite them.
            map.insert(QStringLiteral("bmode_x0"), QString());
            map.insert(QStringLiteral("bmode_calib"), QString());
            const double dx = delta(*region, DCM_PhysicalDeltaX);
            const double dy = delta(*region, DCM_PhysicalDeltaY);
            // A difference is only logged; the scale below is taken from Y alone.
            if (dx != dy)
                qWarning() << "Dicom calibration values Physical Delta X and Physical Delta Y have different values";
            // 0.01 cm per pixel is 0.1 mm per pixel, so the entry becomes 1 / (0.01 * 10) = 10
            // pixels per mm.
            if (std::abs(dy) > smallestDelta)
                map.insert(QStringLiteral("bmode_calib"), 1.0 / (dy * 10.0)); // cm per pixel to pixels per mm
            writeBounds(*region, QStringLiteral("bmode"), map);
        } else if (isKind(*region, dopplerRegion) && isOn(dopplerSetting)) {
            map.insert(QStringLiteral("hasDopplerCalibration"), QStringLiteral("TRUE"));
            map.insert(QStringLiteral("doppler_x0"), QString());
            map.insert(QStringLiteral("doppler_calibx"), QString());
            map.insert(QStringLiteral("doppler_caliby"), QString());
            const double dx = delta(*region, DCM_PhysicalDeltaX);
            const double dy = delta(*region, DCM_PhysicalDeltaY);
            // 0.005 s per pixel gives 200 pixels per second. The sign is dropped on both axes:
            // -0.5 cm/s per pixel gives 2 pixels per cm/s.
            if (std::abs(dx) > smallestDelta)
                map.insert(QStringLiteral("doppler_calibx"), std::abs(1.0 / dx));
            if (std::abs(dy) > smallestDelta)
                map.insert(QStringLiteral("doppler_caliby"), std::abs(1.0 / dy));
            writeBounds(*region, QStringLiteral("doppler"), map);
        }
    }
}
