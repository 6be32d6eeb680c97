/*
 * Checks the built-in flag table and the overrides laid over it, which are shared by the whole
 * process until reset() drops them.
 */
#include "ovt_testmain.h"
#include "settings/configflags.h"

class TestConfigFlags : public QObject
{
    Q_OBJECT
private slots:
    void builtInTable()
    {
        const QVariantMap& defaults = ConfigFlags::defaults();
        QCOMPARE(defaults.size(), 32);
        QStringList on;
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
            QCOMPARE(it.value().metaType(), QMetaType::fromType<bool>());
            if (it.value().toBool())
                on << it.key();
        }
        // A QVariantMap is walked in key order, so this list has to stay sorted.
        QCOMPARE(on, (QStringList{"CHECK_DATABASE_VERSION", "DOPPLER_PEAKS", "ENABLE_ACCESSIBILITY",
                                  "USE_CUSTOM_TAGS"}));
        QVERIFY(ConfigFlags::isOn("CHECK_DATABASE_VERSION"));
        QVERIFY(!ConfigFlags::isOn("AUTO_LOGIN"));
        QVERIFY(!ConfigFlags::value("auto_login").isValid()); // names are case-sensitive
    }

    void overrideAndReset()
    {
        ConfigFlags::set("CHECK_DATABASE_VERSION", false);
        ConfigFlags::set("MY_FLAG", QStringLiteral("yes"));
        QVERIFY(!ConfigFlags::isOn("CHECK_DATABASE_VERSION"));
        // QVariant would turn the text "yes" into true, so isOn() cannot simply rely on toBool().
        QVERIFY(!ConfigFlags::isOn("MY_FLAG")); // only a real true counts
        QVERIFY(ConfigFlags::contains("MY_FLAG"));
        // Brings back the default and removes the added name; otherwise both changes would reach
        // later tests.
        ConfigFlags::reset();
        QVERIFY(ConfigFlags::isOn("CHECK_DATABASE_VERSION"));
        QVERIFY(!ConfigFlags::contains("MY_FLAG"));
    }
};

OVT_TEST_MAIN(TestConfigFlags)
#include "tst_configflags.moc"
