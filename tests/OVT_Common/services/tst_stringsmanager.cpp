/*
 * Checks the table that turns internal names into display names, and the life of its single shared
 * instance. init() creates that instance, which stringsManager() then returns until uninit() or
 * the deletion of its parent ends it. The lookup tests use local instances instead, so they do not
 * depend on that shared state.
 */
#include "ovt_testmain.h"
#include "services/stringsmanager.h"

#include <QQmlContext>
#include <QQmlEngine>

using Entry = QPair<QString, QString>;

class TestStringsManager : public QObject
{
    Q_OBJECT
private slots:
    void initPublishesAndParentOwns()
    {
        // Holds only while no earlier test has left an instance behind, so each test that calls
        // init() must also end the instance.
        QVERIFY(!stringsManager());
        auto* parent = new QObject;
        QQmlEngine engine;
        StringsManager::init(parent, engine.rootContext());
        QVERIFY(stringsManager());
        QCOMPARE(stringsManager()->parent(), parent);
        QCOMPARE(engine.rootContext()->contextProperty("stringsManager").value<QObject*>(), stringsManager());

        // The application deletes the parent, never calls uninit: no dangling instance is left.
        delete parent;
        QVERIFY(!stringsManager());
    }

    void uninitEmptiesAndDeletes()
    {
        // Without a parent nothing else owns the instance, so uninit() has to delete it. The
        // context may be null as well.
        StringsManager::init(nullptr, nullptr);
        // A QPointer becomes null when its object is destroyed, so it shows a real deletion and
        // not just a cleared global pointer.
        QPointer<StringsManager> manager = stringsManager();
        manager->addConversionEntry("IMT", "IMT study");
        StringsManager::uninit();
        QVERIFY(!manager);
        QVERIFY(!stringsManager());

        StringsManager::init(nullptr, nullptr);
        // The entry added before uninit() must not turn up in the next instance.
        QCOMPARE(stringsManager()->getFriendlyName("IMT"), QStringLiteral("--UNDEFINED--"));
        StringsManager::uninit();
    }

    void friendlyName_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        const QString undefined = QStringLiteral("--UNDEFINED--");
        QTest::newRow("empty table") << QList<Entry>{} << "IMT" << undefined;
        QTest::newRow("found") << QList<Entry>{{"Lateral Left", "Seitlich links"}} << "Lateral Left"
                               << "Seitlich links";
        QTest::newRow("second replaces first")
            << QList<Entry>{{"IMT", "IMT first"}, {"IMT", "IMT second"}} << "IMT" << "IMT second";
        // An empty display name gives the same result as a missing entry, so a caller never gets
        // an empty text here.
        QTest::newRow("empty display name") << QList<Entry>{{"IMT", ""}} << "IMT" << undefined;
        QTest::newRow("case-sensitive") << QList<Entry>{{"Lateral Left", "Lateral Left"}} << "lateral left"
                                        << undefined;
        QTest::newRow("other name") << QList<Entry>{{"IMT", "IMT study"}} << "FMD" << undefined;
    }

    void friendlyName()
    {
        // The alias Entry keeps the comma of QPair<QString, QString> out of the macro, which would
        // take it as a separator between arguments.
        QFETCH(QList<Entry>, entries);
        QFETCH(QString, name);
        QFETCH(QString, expected);

        StringsManager manager;
        for (const Entry& entry : entries)
            manager.addConversionEntry(entry.first, entry.second);
        QCOMPARE(manager.getFriendlyName(name), expected);
    }

    void invokableFromQml()
    {
        StringsManager manager;
        // Looks the method up by name at run time, as QML does. It returns false if the method is
        // no longer invokable or its parameter types change.
        QVERIFY(QMetaObject::invokeMethod(&manager, "addConversionEntry", Q_ARG(QString, "FMD"),
                                          Q_ARG(QString, "Flow-mediated dilation")));
        QString friendly;
        QVERIFY(QMetaObject::invokeMethod(&manager, "getFriendlyName", Q_RETURN_ARG(QString, friendly),
                                          Q_ARG(QString, "FMD")));
        QCOMPARE(friendly, QStringLiteral("Flow-mediated dilation"));
    }
};

OVT_TEST_MAIN(TestStringsManager)
#include "tst_stringsmanager.moc"
