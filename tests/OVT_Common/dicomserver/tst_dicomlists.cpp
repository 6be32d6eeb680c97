/*
 * Feeds hand-made records to the instance list model and the patient list model and checks what
 * the views would read from them: roles, order, filters, selection and resets. Each test builds a
 * model of its own, so no state passes from one test to the next. Instances are sorted and
 * filtered as soon as they are added, while patients wait for applyFilter(). Results are read back
 * row by row through data(), so a comparison covers both which rows are shown and their order.
 */
#include "ovt_testmain.h"

#include "dicomserver/dicominstancemodel.h"
#include "dicomserver/dicompatientmodel.h"

#include <QSignalSpy>

namespace {

using Instance = DicomInstanceModel::Instance;

// Sets just the fields that ordering and filtering look at; the others keep their defaults. Dates
// are numbers of the form 20230101 and times of the form 90001 for 09:00:01, with 0 for a missing
// one. The default modality "US" means a test names a modality only for the records that should
// differ.
Instance instance(const QString& id, int date, int time, const QString& modality = QStringLiteral("US"),
                  const QString& key = QString(), const QString& search = QString())
{
    Instance made;
    made.instanceId = id;
    made.studyDate = date;
    made.studyTime = time;
    made.modality = modality;
    made.patientKey = key;
    made.searchText = search;
    return made;
}

// Reads through index() and data() as a view does, so the list holds the rows left by the filters
// in the order shown, not the order added.
QStringList shownIds(const DicomInstanceModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row), DicomInstanceModel::InstanceIdRole).toString();
    return ids;
}

// Uses the key and not the name, since two patients may share a name while the model holds one row
// per key.
QStringList shownKeys(const DicomPatientModel& model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys << model.data(model.index(row), DicomPatientModel::KeyRole).toString();
    return keys;
}

} // namespace

// Qt Test runs the private slots one by one; a slot whose name ends in _data fills the table for
// the slot of the same name without that ending, which then runs once per row.
class TestDicomLists : public QObject
{
    Q_OBJECT

private slots:
    void instanceRolesAndValues()
    {
        DicomInstanceModel model;
        Instance full;
        full.instanceId = QStringLiteral("id-1");
        full.patientName = QStringLiteral("Jane Doe");
        full.patientId = QStringLiteral("PID-7");
        full.patientKey = QStringLiteral("Doe^Jane|PID-7");
        full.studyDate = 20240115;
        full.studyTime = 101530;
        full.studyDescription = QStringLiteral("Carotid left");
        full.studyInstanceUID = QStringLiteral("1.2.3");
        full.referringPhysician = QStringLiteral("Who^Doctor");
        full.modality = QStringLiteral("US");
        full.sopInstanceUID = QStringLiteral("1.2.3.4");
        full.fileUrl = QStringLiteral("file:///cache/1.2.3/1.2.3.4.dcm");
        model.addInstances({full});

        // The roles are checked by number as well as by name: entry i of both lists below belongs
        // to role 257 + i, where 256 is Qt::UserRole. With twelve entries the roles run from 257
        // to 268, so inserting or reordering a role means changing both lists in step.
        const QHash<int, QByteArray> roles = model.roleNames();
        const QList<QByteArray> names = {"instanceId",       "patientName",      "patientId",
                                         "patientKey",       "studyDate",        "studyTime",
                                         "studyDescription", "studyInstanceUID", "referringPhysician",
                                         "modality",         "sopInstanceUID",   "fileUrl"};
        const QVariantList values = {full.instanceId,       full.patientName,      full.patientId,
                                     full.patientKey,       full.studyDate,        full.studyTime,
                                     full.studyDescription, full.studyInstanceUID, full.referringPhysician,
                                     full.modality,         full.sopInstanceUID,   full.fileUrl};
        // The loop walks only the expected names, so a role added to the model would go unnoticed
        // without this comparison of sizes.
        QCOMPARE(roles.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(roles.value(257 + i), names.at(i));
            QCOMPARE(model.data(model.index(0), 257 + i), values.at(i));
        }
        // The nearest misses on each side: role numbers 256 and 269 enclose the valid range, row 1
        // is just past the single row, and a default index belongs to no row. Each must give an
        // invalid QVariant.
        QVERIFY(!model.data(model.index(0), 256).isValid());
        QVERIFY(!model.data(model.index(0), 269).isValid());
        QVERIFY(!model.data(model.index(1), 257).isValid());
        QVERIFY(!model.data(QModelIndex(), 257).isValid());
        QCOMPARE(model.instanceAt(0).instanceId, QStringLiteral("id-1"));
    }

    void sortPutsUndatedLast_data()
    {
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        // "none" has neither date nor time; "timeOnly" has a time and no date.
        QTest::newRow("newest first") << false
                                      << QStringList{"late", "sameDayEarly", "early", "timeOnly", "none"};
        // Not the reverse of the row above. A missing date counts as 0, so "timeOnly" comes before
        // 20230101 when ascending, but a record with neither date nor time stays last in both
        // directions. Reversing the descending list would put "none" first.
        QTest::newRow("oldest first") << true
                                      << QStringList{"timeOnly", "early", "sameDayEarly", "late", "none"};
    }
    void sortPutsUndatedLast()
    {
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        DicomInstanceModel model;
        // The direction is set before anything is added, so adding has to apply it. The records
        // come in an order that matches neither expected list, and "early" and "sameDayEarly"
        // differ by one second to show that the time decides within a day.
        model.setSortAscending(ascending);
        model.addInstances({instance("none", 0, 0), instance("early", 20230101, 90000), instance("late", 20240301, 0),
                            instance("timeOnly", 0, 235959), instance("sameDayEarly", 20230101, 90001)});
        QCOMPARE(shownIds(model), expected);
    }

    // Records with equal date and time keep the order they were added in, whichever the direction.
    // Turning a sorted list round would give d, c, e, b, a here, so the ascending order needs a
    // stable sort of its own.
    void equalMomentsKeepServerOrder()
    {
        DicomInstanceModel model;
        model.addInstances({instance("a", 20240101, 1), instance("b", 20240101, 1), instance("c", 0, 0),
                            instance("d", 0, 0), instance("e", 20240101, 1)});
        QCOMPARE(shownIds(model), (QStringList{"a", "b", "e", "c", "d"}));
        model.setSortAscending(true);
        QCOMPARE(shownIds(model), (QStringList{"a", "b", "e", "c", "d"}));
    }

    void sameOrderStillResorts()
    {
        DicomInstanceModel model;
        model.addInstances({instance("a", 20240101, 0)});
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Newest first is already the order of a fresh model, and setting it again must still
        // reset once. An early return for an unchanged value would fail here, unlike in the
        // patient model, where an unchanged filter text is ignored.
        model.setSortAscending(false);
        QCOMPARE(reset.count(), 1);
    }

    // The browser keeps its choice by ID: the row it names now, whatever the order or filters did.
    void rowOfFollowsTheInstance()
    {
        DicomInstanceModel model;
        model.addInstances({instance("old", 20230101, 0), instance("new", 20240101, 0, "MR")});
        QCOMPARE(model.rowOf(QStringLiteral("old")), 1);
        model.setSortAscending(true);
        QCOMPARE(model.rowOf(QStringLiteral("old")), 0);
        QCOMPARE(model.rowOf(QStringLiteral("new")), 1);
        // The arguments are patient keys, US only, first date, last date and search text; an empty
        // set, a 0 or an empty text leaves that filter off. Only the modality counts here: "new"
        // is MR and gets -1, and "old" keeps row 0.
        model.applyFilters({}, true, 0, 0, QString());
        QCOMPARE(model.rowOf(QStringLiteral("new")), -1);
        QCOMPARE(model.rowOf(QStringLiteral("old")), 0);
        QCOMPARE(model.rowOf(QStringLiteral("missing")), -1);
        QCOMPARE(model.rowOf(QString()), -1);
    }

    // The expected lists refer to the five records built in filters() and are in the default
    // order, newest first. On 20230101 "us1" at 08:00 therefore comes before "lowerUs" at 07:00.
    void filters_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("usOnly");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        QTest::newRow("no filter") << none << false << 0 << 0 << QString()
                                   << QStringList{"mr", "us2", "us1", "lowerUs", "undated"};
        QTest::newRow("lower bound hides undated") << none << false << 20230601 << 0 << QString()
                                                   << QStringList{"mr", "us2"};
        // A missing date is 0 and so passes any upper bound, whereas the lower bound 20230601 in
        // the row above removes it.
        QTest::newRow("upper bound alone keeps undated") << none << false << 0 << 20230601 << QString()
                                                         << QStringList{"us1", "lowerUs", "undated"};
        QTest::newRow("bounds are inclusive") << none << false << 20230101 << 20230101 << QString()
                                              << QStringList{"us1", "lowerUs"};
        // The modality must equal "US" exactly; "lowerUs" carries "us" and drops out.
        QTest::newRow("us only, case counts") << none << true << 0 << 0 << QString()
                                              << QStringList{"us2", "us1", "undated"};
        QTest::newRow("patients") << QStringList{"p2", "p3"} << false << 0 << 0 << QString()
                                  << QStringList{"mr", "lowerUs"};
        // The records hold their search text in small letters, so the model has to bring the typed
        // text to the same case before it compares.
        QTest::newRow("text, capitals") << none << false << 0 << 0 << QStringLiteral("CAROTID")
                                        << QStringList{"us2", "us1"};
        QTest::newRow("text across two parts") << none << false << 0 << 0 << QStringLiteral("left us")
                                               << QStringList{"us1"};
        // Patient, modality and the inclusive range leave "us1" and "us2", the latter dated
        // exactly on the last day; the text "left" then decides between them.
        QTest::newRow("all together") << QStringList{"p1"} << true << 20230101 << 20231231 << QStringLiteral("left")
                                      << QStringList{"us1"};
    }
    void filters()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, usOnly);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        DicomInstanceModel model;
        model.addInstances({instance("us1", 20230101, 80000, "US", "p1", "carotid left us"),
                            instance("mr", 20240101, 0, "MR", "p2", "brain mr"),
                            instance("lowerUs", 20230101, 70000, "us", "p3", "thyroid us"),
                            instance("us2", 20231231, 0, "US", "p1", "carotid right us"),
                            instance("undated", 0, 0, "US", "p4", "unknown us")});
        model.applyFilters(QSet<QString>(keys.begin(), keys.end()), usOnly, from, to, search);
        QCOMPARE(shownIds(model), expected);
    }

    void clearKeepsFiltersAndOrder()
    {
        DicomInstanceModel model;
        model.setSortAscending(true);
        model.applyFilters({}, true, 0, 0, QString());
        model.addInstances({instance("mr", 20240101, 0, "MR"), instance("us", 20240102, 0)});
        QCOMPARE(shownIds(model), QStringList{"us"});
        // Created after the first batch, so it counts from clear() on: one reset for clear() and
        // one for the next batch make the 2 checked at the end.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(reset.count(), 1);
        // The order and the US filter were set before clear() and are not set again. That "mr2" is
        // hidden and "us1" comes before "us2" shows that both survived it.
        model.addInstances({instance("us2", 20240102, 0), instance("mr2", 20240101, 0, "MR"),
                            instance("us1", 20240101, 0)});
        QCOMPARE(shownIds(model), (QStringList{"us1", "us2"}));
        // Nothing added, nothing told.
        model.addInstances({});
        QCOMPARE(reset.count(), 2);
    }

    void patientRolesAndGet()
    {
        DicomPatientModel model;
        model.addPatient(QStringLiteral("Jane"), QStringLiteral("Doe"), QStringLiteral("PID-7"), QStringLiteral("Doe^Jane|PID-7"));
        model.applyFilter();
        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(roles.value(257), QByteArray("first_name"));
        QCOMPARE(roles.value(258), QByteArray("last_name"));
        QCOMPARE(roles.value(259), QByteArray("id_ovt"));
        QCOMPARE(roles.value(260), QByteArray("key"));
        QCOMPARE(model.data(model.index(0), 257).toString(), QStringLiteral("Jane"));
        QCOMPARE(model.data(model.index(0), 260).toString(), QStringLiteral("Doe^Jane|PID-7"));
        QVERIFY(!model.data(model.index(0), 261).isValid());
        // A row has no children: asked for the rows below a valid index, a flat list has to answer
        // 0.
        QCOMPARE(model.rowCount(model.index(0)), 0);
        const QVariantMap row = model.get(0);
        QCOMPARE(row.value("first_name").toString(), QStringLiteral("Jane"));
        QCOMPARE(row.value("last_name").toString(), QStringLiteral("Doe"));
        QCOMPARE(row.value("id_ovt").toString(), QStringLiteral("PID-7"));
        QCOMPARE(row.value("key").toString(), QStringLiteral("Doe^Jane|PID-7"));
        // Rows on either side of the only one give an empty map, so a caller may ask for a row
        // that has gone.
        QVERIFY(model.get(-1).isEmpty());
        QVERIFY(model.get(1).isEmpty());
    }

    // Four additions give two rows. The second "Doe^Jane|1" repeats a known key, and "|" stands
    // for a patient with neither name nor ID; "|2" has an ID and is kept.
    void patientPerKeyAndNamedOnly()
    {
        DicomPatientModel model;
        model.addPatient("Jane", "Doe", "1", "Doe^Jane|1");
        model.addPatient("Jane", "Doe", "1", "Doe^Jane|1");
        model.addPatient("", "", "", "|");
        model.addPatient("", "", "2", "|2");
        // Nothing is shown before the batch's applyFilter.
        QCOMPARE(model.rowCount(), 0);
        model.applyFilter();
        QCOMPARE(shownKeys(model), (QStringList{"Doe^Jane|1", "|2"}));
    }

    // Matches at the start of a first or last name come before matches inside one, and each group
    // keeps the order of entry. For "an" the first group is Anderson (k2) and Anna (k4), the
    // second Susan (k1) and Chan (k5). Blanks around the text and its case do not count.
    void prefixMatchesBeforeContainsMatches_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty: entry order") << QString() << QStringList{"k1", "k2", "k3", "k4", "k5"};
        QTest::newRow("blanks around two letters") << QStringLiteral("  an ")
                                                   << QStringList{"k2", "k4", "k1", "k5"};
        QTest::newRow("capitals") << QStringLiteral("AN") << QStringList{"k2", "k4", "k1", "k5"};
        QTest::newRow("by id") << QStringLiteral("x9") << QStringList{"k3"};
        QTest::newRow("nothing") << QStringLiteral("zz") << QStringList{};
    }
    void prefixMatchesBeforeContainsMatches()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        DicomPatientModel model;
        model.addPatient("Susan", "Miller", "P1", "k1");   // contains "an"
        model.addPatient("Bob", "Anderson", "P2", "k2");   // last name starts with "an"
        model.addPatient("Carl", "Smith", "X9", "k3");
        model.addPatient("Anna", "Berg", "P4", "k4");      // first name starts with "an"
        model.addPatient("Li", "Chan", "P5", "k5");        // contains "an"
        model.setFilterText(filter);
        model.applyFilter();
        QCOMPARE(shownKeys(model), expected);
    }

    void sameFilterTextChangesNothing()
    {
        DicomPatientModel model;
        model.addPatient("Anna", "Berg", "P4", "k4");
        model.setFilterText(QStringLiteral("an"));
        // Watches from after the first setFilterText() on, so the reset of that first change is
        // not counted.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setFilterText(QStringLiteral("an"));
        QCOMPARE(reset.count(), 0);
        model.setFilterText(QStringLiteral("anx"));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 0);
    }

    void selectedPatientsLeaveAndComeBack()
    {
        DicomPatientModel model;
        // The key doubles as the first name, because a patient without name and ID would not be
        // listed at all.
        for (const char* key : {"k1", "k2", "k3"})
            model.addPatient(QLatin1String(key), QString(), QString(), QLatin1String(key));
        model.applyFilter();
        model.selectPatient(QStringLiteral("k2"));
        QCOMPARE(shownKeys(model), (QStringList{"k1", "k3"}));
        model.selectPatient(QStringLiteral("k1"));
        // An empty key must be ignored; were it stored, the set compared below would have three
        // members.
        model.selectPatient(QString());
        QCOMPARE(shownKeys(model), QStringList{"k3"});
        QCOMPARE(model.selectedKeys(), (QSet<QString>{"k1", "k2"}));
        model.deselectPatient(QStringLiteral("k2"));
        // A patient who is deselected returns to the place of entry, before k3, and not to the end
        // of the list.
        QCOMPARE(shownKeys(model), (QStringList{"k2", "k3"}));
        model.deselectAllPatients();
        QCOMPARE(shownKeys(model), (QStringList{"k1", "k2", "k3"}));
    }

    void patientClearForgetsEverything()
    {
        DicomPatientModel model;
        model.addPatient("Anna", "Berg", "P4", "k4");
        model.selectPatient(QStringLiteral("k4"));
        model.setFilterText(QStringLiteral("an"));
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.selectedKeys().isEmpty());
        QVERIFY(model.filterText().isEmpty());
        // The key is known no longer: it may come again.
        model.addPatient("Anna", "Berg", "P4", "k4");
        // The row can only show if clear() dropped the selection as well as the known keys: a
        // selected patient is left out of the list, and a known key is not added twice.
        model.applyFilter();
        QCOMPARE(shownKeys(model), QStringList{"k4"});
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc file has to be
// included after it; without that the meta-object would be undefined.
OVT_TEST_MAIN(TestDicomLists)
#include "tst_dicomlists.moc"
