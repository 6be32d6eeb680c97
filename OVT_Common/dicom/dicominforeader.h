#pragma once

#include "dicom/ovt_dicom_global.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class DcmItem;

// Reads the DICOM information map of a file: patient data, the single-image flag and the B-mode and
// Doppler calibrations of its ultrasound regions.
class OVT_DICOM_EXPORT DicomInfoReader
{
public:
    // A general setting by key (an invalid value when unknown); the calibration switches are read
    // through it anew for each region.
    using SettingReader = std::function<QVariant(const QString& key)>;

    // The general settings of the settings service; its defaults while the service is not running.
    static QVariant defaultGeneralSetting(const QString& key);

    explicit DicomInfoReader(SettingReader settings = &DicomInfoReader::defaultGeneralSetting);

    QVariantMap read(const QString& path) const;

private:
    bool isOn(const QString& key) const;
    void readRegions(DcmItem& dataset, QVariantMap& map) const;

    SettingReader m_settings;
};
