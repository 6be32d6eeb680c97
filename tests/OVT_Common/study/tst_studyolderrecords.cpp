/*
 * Builds study records of versions 1 and 2 by hand and checks what importing them does to a study
 * that already holds values. prepare fills the study with values that differ from those in the
 * records, so each comparison shows whether a property was replaced or kept. Most tests pass the
 * bytes through importRecord, which reads the magic and version first; the last one calls
 * importVersion directly to check the versions it refuses.
 */
#include "ovt_testmain.h"

#include "study/studyentity.h"

#include <QBuffer>
#include <QDataStream>
#include <QSignalSpy>

namespace {

// Differs from each date in the records, so a date that was overwritten shows.
const QDateTime kept(QDate(2025, 11, 2), QTime(8, 9, 10), Qt::UTC);

// A study as the import finds it before the record is read.
void prepare(StudyEntity& study)
{
    // Neither record holds this id: version 1 carries 5 and version 2 carries 44.
    study.setId(31);
    study.set_creation_date(kept);
    study.set_modification_date(kept);
    study.setNotes(QStringLiteral("before"));
    study.setMeasurements(7);
    // An entry the version 1 import must drop, since that test compares the whole map.
    study.legacyValues.insert(QStringLiteral("stale"), 1);
}

// Magic and version, then ten variants whose order is the format: changing it makes the reader
// assign values to the wrong properties. The last three are the patient, creator and institute
// ids.
QByteArray version1Record(const QString& oldType)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << StudyEntity::classMagic << quint32(1);
    out << QVariant(QStringLiteral("old")) << QVariant(5)
        << QVariant(QDateTime(QDate(2012, 1, 2), QTime(3, 4), Qt::UTC))
        << QVariant(QDateTime(QDate(2013, 1, 2), QTime(3, 4), Qt::UTC)) << QVariant(QStringLiteral("{plugin-v1}"))
        << QVariant(oldType) << QVariant(QStringLiteral("clip.avi")) << QVariant(11) << QVariant(12)
        << QVariant(13);
    return bytes;
}

// Values of a version-2 record, in property order; `measurements` is not among them.
QVariantList version2Values()
{
    // Positions matter to the tests below: id is at 1, creation date at 3, study type at 6,
    // institute at 10 and notes at 11.
    return {QVariant(QStringLiteral("name")),
            QVariant(44),
            QVariant(QStringLiteral("S140203040506007")),
            QVariant(QDateTime(QDate(2014, 2, 3), QTime(4, 5, 6, 7), Qt::UTC)),
            QVariant(QDateTime(QDate(2015, 2, 3), QTime(4, 5, 6, 7), Qt::UTC)),
            QVariant(QStringLiteral("{plugin-v2}")),
            QVariant(QStringLiteral("Carotid_Vantor")),
            QVariant(21),
            QVariant(22),
            QVariant(23),
            QVariant(24),
            QVariant(QStringLiteral("v2 notes"))};
}

// Writes the first `count` values only, which imitates a record cut short. `count` may be 0 but
// must not exceed the twelve values, as at() needs a valid index.
QByteArray version2Record(int count)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Set before the first write, because the stream version decides how the variants are encoded.
    // version1Record keeps the default of QDataStream instead.
    out.setVersion(QDataStream::Qt_5_11);
    out << StudyEntity::classMagic << quint32(2);
    const QVariantList values = version2Values();
    for (int i = 0; i < count; ++i)
        out << values.at(i);
    // What a record with measurements would hold next: never read.
    if (count == values.size())
        out << QVariant(99);
    return bytes;
}

// Returns the result of the import; the magic and version it hands over are not looked at
// afterwards.
bool importRecord(const QByteArray& bytes, StudyEntity& study)
{
    QDataStream in(bytes);
    quint32 magic = 0;
    quint32 version = 0;
    return OVTModel::importObject(in, &study, magic, version);
}

} // namespace

class TestStudyOlderRecords : public QObject
{
    Q_OBJECT

private slots:
    void version1MapsTheOldStudyType_data()
    {
        QTest::addColumn<QString>("oldType");
        QTest::addColumn<QString>("type");
        QTest::newRow("Carotid") << "Carotid" << "Carotid_Vantor";
        QTest::newRow("FMD") << "FMD" << "FMD_Vantor";
        QTest::newRow("other text") << "Vasodilation" << "FMD_Vantor";
        // The match is exact and case-sensitive: anything but "Carotid", even an empty text,
        // becomes FMD_Vantor.
        QTest::newRow("case differs") << "carotid" << "FMD_Vantor";
        QTest::newRow("empty") << "" << "FMD_Vantor";
    }

    void version1MapsTheOldStudyType()
    {
        QFETCH(QString, oldType);
        QFETCH(QString, type);
        StudyEntity study;
        prepare(study);
        // Created after prepare, so the spies count only the signals of the import.
        QSignalSpy typeChanged(&study, &StudyEntity::studyTypeChanged);
        QSignalSpy notesChanged(&study, &StudyEntity::notesChanged);
        QVERIFY(importRecord(version1Record(oldType), study));
        QCOMPARE(study.study_type(), type);
        QCOMPARE(typeChanged.count(), 1);
        // The old type text is kept as it was read, even where the mapping loses it:
        // "Vasodilation" stays here while study_type is FMD_Vantor.
        QCOMPARE(study.legacyValues,
                 (QVariantMap{{QStringLiteral("study_type_v3"), oldType}, {QStringLiteral("file"), "clip.avi"}}));
        QCOMPARE(study.plugin_uuid(), QStringLiteral("{plugin-v1}"));
        QCOMPARE(study.patient_id(), 11);
        QCOMPARE(study.creator_id(), 12);
        // The record has a single user id, 12, which serves as creator and as last modifier.
        QCOMPARE(study.last_modifier_id(), 12);
        QCOMPARE(study.institute_id(), 13);
        // Version 1 has no notes, so the earlier "before" is cleared, and this happens without a
        // change signal.
        QCOMPARE(study.notes(), QString());
        QCOMPARE(notesChanged.count(), 0);
        // Row id and dates of the record are not applied.
        QCOMPARE(study.id(), 31);
        QCOMPARE(study.creation_date(), kept);
        QCOMPARE(study.modification_date(), kept);
        QCOMPARE(study.measurements(), 7);
    }

    void version2ReadsStoredPropertiesButMeasurements()
    {
        StudyEntity study;
        prepare(study);
        QVERIFY(importRecord(version2Record(int(version2Values().size())), study));
        QCOMPARE(study.objectName(), QStringLiteral("name"));
        // Unlike version 1, this version does replace the row id and both dates.
        QCOMPARE(study.id(), 44);
        QCOMPARE(study.idOvt(), QStringLiteral("S140203040506007"));
        QCOMPARE(study.creation_date(), QDateTime(QDate(2014, 2, 3), QTime(4, 5, 6, 7), Qt::UTC));
        QCOMPARE(study.modification_date(), QDateTime(QDate(2015, 2, 3), QTime(4, 5, 6, 7), Qt::UTC));
        QCOMPARE(study.plugin_uuid(), QStringLiteral("{plugin-v2}"));
        QCOMPARE(study.study_type(), QStringLiteral("Carotid_Vantor"));
        QCOMPARE(study.patient_id(), 21);
        QCOMPARE(study.creator_id(), 22);
        QCOMPARE(study.last_modifier_id(), 23);
        QCOMPARE(study.institute_id(), 24);
        QCOMPARE(study.notes(), QStringLiteral("v2 notes"));
        // The 99 that follows the notes in the full record must not arrive here.
        QCOMPARE(study.measurements(), 7);
    }

    // A record that ends early applies what it holds and keeps the rest.
    void shortVersion2RecordKeepsWhatItDidNotReach_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        // Five values are positions 0 to 4, so both dates are in and the plugin id is not.
        QTest::newRow("up to the dates") << 5;
        QTest::newRow("up to the study type") << 7;
        QTest::newRow("all but the notes") << 11;
    }

    void shortVersion2RecordKeepsWhatItDidNotReach()
    {
        QFETCH(int, count);
        StudyEntity study;
        prepare(study);
        QVERIFY(importRecord(version2Record(count), study));
        // A value at position i is applied when count is above i. With count 5 the id becomes 44
        // and the creation date is the one in the record, while study type and institute keep
        // their defaults, which prepare does not touch.
        QCOMPARE(study.id(), count > 1 ? 44 : 31);
        QCOMPARE(study.creation_date(), count > 3 ? version2Values().at(3).toDateTime() : kept);
        QCOMPARE(study.study_type(), count > 6 ? QStringLiteral("Carotid_Vantor") : QString());
        QCOMPARE(study.institute_id(), count > 10 ? 24 : -1);
        // Notes sit at position 11 and the longest row here stops at 11 values, so none reaches
        // them. The old text stays, whereas a version 1 import clears it.
        QCOMPARE(study.notes(), QStringLiteral("before"));
        QCOMPARE(study.measurements(), 7);
    }

    void otherVersionsReadNothing_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("0") << 0;
        QTest::newRow("3") << 3;
        QTest::newRow("4") << 4;
    }

    void otherVersionsReadNothing()
    {
        QFETCH(int, version);
        // The bytes are a valid version 1 record, so only the version number passed in can be the
        // reason for the refusal.
        QByteArray bytes = version1Record(QStringLiteral("Carotid"));
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // Skips the magic and the version, four bytes each, which importVersion expects to be read
        // already.
        QVERIFY(buffer.seek(8));
        QDataStream in(&buffer);
        StudyEntity study;
        prepare(study);
        QVERIFY(!study.importVersion(in, version));
        // The refusal must not consume input: the position is still where the values begin.
        QCOMPARE(buffer.pos(), qint64(8));
        QCOMPARE(study.plugin_uuid(), QString());
        QCOMPARE(study.notes(), QStringLiteral("before"));
    }
};

OVT_TEST_MAIN(TestStudyOlderRecords)
#include "tst_studyolderrecords.moc"
