/*
 * Keeps the flags in one mutable map that starts out filled with the built-in defaults, and
 * answers lookups from it. A second, constant map serves defaults(), so overriding a flag never
 * changes what that reports. Nothing here locks, so writes must be over before other threads read.
 */
#include "settings/configflags.h"

namespace {

QVariantMap makeDefaults()
{
    QVariantMap flags;
    const char* const offByDefault[] = {
        "KORUMI_LOGO",          "KORUMI_UI_CONNECT",       "FMDVANTOR_PRESSURE_IN_FMD", "AUTO_LOGIN",
        "KORUMI_FMD_REPORT",    "HIDE_CAR_ZEROLINE_ADJ",   "HIDE_FMD_ZEROLINE_ADJ",     "HIDE_FMD_FLOW_VELOCITY",
        "ENABLE_ALL_GRABBERS",  "ENABLE_TEST_PLAYERS",     "ENABLE_TEST_AREAS",         "ENABLE_VIDEO_DEBUG_DATA",
        "TESTING_BUILD",        "ENABLE_PROFILING",        "ENABLE_PROBES",             "ENABLE_DICOMSERVER",
        "ENABLE_VOZIDIDEZ",     "HIDE_WINDOW_TITLE_BAR",   "ENABLE_PDF_REPORT_PREVIEW", "DEBUG_HTM_PDF_REPORT",
        "SUCCESSFUL_EXPORT_DIALOG", "DEBUG_ON_VIDEO",      "EXPORT_CAR_UNF_DIAM",       "DOPPLER_UPDATE_POSITION",
        "COMPUTE_DOPPLER_ENVELOPE", "EXPORT_DOPPLER_ENVELOPE", "SHOW_DOPPLER_INST_RESULTS", "TRANSPARENT_OVERLAY",
    };
    const char* const onByDefault[] = {"ENABLE_ACCESSIBILITY", "USE_CUSTOM_TAGS", "CHECK_DATABASE_VERSION",
                                       "DOPPLER_PEAKS"};
    for (const char* name : offByDefault)
        flags.insert(QLatin1String(name), false);
    for (const char* name : onByDefault)
        flags.insert(QLatin1String(name), true);
    return flags;
}

QVariantMap& flags()
{
    // Built on first use, so a caller that runs during static initialisation still finds the
    // defaults in place.
    static QVariantMap map = makeDefaults();
    return map;
}

} // namespace

const QVariantMap& ConfigFlags::defaults()
{
    static const QVariantMap map = makeDefaults();
    return map;
}

QVariant ConfigFlags::value(const QString& name)
{
    return flags().value(name);
}

bool ConfigFlags::isOn(const QString& name)
{
    // An unknown name gives an invalid QVariant, which does not equal true and so reads as off.
    // The string "true" reads as off too, because Qt 6 does not convert it for the comparison.
    return value(name) == QVariant(true);
}

bool ConfigFlags::contains(const QString& name)
{
    return flags().contains(name);
}

QStringList ConfigFlags::names()
{
    return flags().keys();
}

void ConfigFlags::set(const QString& name, const QVariant& value)
{
    flags().insert(name, value);
}

void ConfigFlags::reset()
{
    // Flags that set() added without a built-in default disappear here as well.
    flags() = makeDefaults();
}
