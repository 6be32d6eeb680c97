/*
 * Checks StudyFile by itself: how its name and code form the stored file name, how each
 * calibration setter saves at once, and how a file finds its study, is exported and is imported.
 * One study is saved at the start and shared by the tests, while documents and files are deleted
 * before each of them. The data-driven setter test goes through the property system and compares
 * signal, save count and database column for the same value. Most files here have no owning study
 * object and know the study by its id alone.
 */
#include "ovt_testmain.h"

#include "studyfixture.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <cmath>
#include <limits>

using namespace ovt::test;

namespace {

// Counts the saves that the setters make.
class CountingFile : public StudyFile
{
public:
    using StudyFile::StudyFile;
    // Counts calls, whether or not they succeed. A test sets it back to 0 after its own first
    // save, so that only the setters' saves are counted.
    int saves = 0;
    // Hands on to the real save, so the row is written as usual and the database can be checked
    // along with the count.
    bool save(bool preserveDates) override
    {
        ++saves;
        lastPreserveDates = preserveDates;
        return StudyFile::save(preserveDates);
    }
    // What the latest save was asked to do about the dates; calibration setters are expected to
    // ask for them to be kept.
    bool lastPreserveDates = false;
};

// An invalid result means that there is no row with this id.
QVariant fileColumn(int id, const char* column)
{
    return columnValue(QStringLiteral("files"), id, column);
}

} // namespace

// Tests share m_studyId, so a test must not remove that study or change its id.
class TestStudyFile : public QObject
{
    Q_OBJECT

    int m_studyId = -1;

private slots:
    // A file row needs a study to belong to, so one is saved first and only its id is kept; the
    // object is deleted at the end of the function.
    void initTestCase()
    {
        QVERIFY(openStudyArchive(this));
        QScopedPointer<StudyEntity> study(newStudy());
        QVERIFY(study->save());
        m_studyId = study->id();
    }

    void cleanupTestCase() { closeStudyArchive(); }

    // The studies table is left alone, because m_studyId has to stay valid through all tests.
    void init()
    {
        QVERIFY(execSql(QStringLiteral("DELETE FROM documents")));
        QVERIFY(execSql(QStringLiteral("DELETE FROM files")));
    }

    // Only the last full stop counts, so "a.b.avi" gives "a.b" and "avi". A name without one is
    // not split at all: prefix and ending both become the whole name, "clip" and "clip".
    void nameIsSplitAtTheLastFullStop_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("ext");
        QTest::newRow("plain") << "clip.mp4" << "clip" << "mp4";
        QTest::newRow("two dots") << "a.b.avi" << "a.b" << "avi";
        QTest::newRow("ends in a dot") << "clip." << "clip" << "";
        QTest::newRow("starts with its only dot") << ".png" << "" << "png";
        QTest::newRow("no dot") << "clip" << "clip" << "clip";
        QTest::newRow("empty") << "" << "" << "";
    }

    // Also fixes the starting values of a new file: no study, lengths of 1, a calibration value of
    // 0 and Doppler switched off.
    void nameIsSplitAtTheLastFullStop()
    {
        QFETCH(QString, name);
        QFETCH(QString, prefix);
        QFETCH(QString, ext);
        StudyFile file(nullptr, name);
        QCOMPARE(file.namePrefix(), prefix);
        QCOMPARE(file.ext(), ext);
        QCOMPARE(file.studyID(), -1);
        QCOMPARE(file.calLineLength(), 1);
        QCOMPARE(file.dopplerXLength(), 1);
        QCOMPARE(file.calLineValue(), 0.0);
        QVERIFY(!file.dopplerEnabled());
    }

    // The first computePath() call sets both dates to the present time in UTC and derives the code
    // from them. Later calls must reuse the code, since the path names a file on disk that would
    // otherwise no longer be found.
    void computePathFixesTheCodeOnce()
    {
        StudyFile file(nullptr, QStringLiteral("clip.mp4"));
        QSignalSpy created(&file, &OVTModel::creationDateChanged);
        QSignalSpy modified(&file, &OVTModel::modificationDateChanged);
        const QString path = file.computePath();
        QCOMPARE(created.count(), 1);
        QCOMPARE(modified.count(), 1);
        QVERIFY(file.creation_date().isValid());
        QCOMPARE(file.creation_date(), file.modification_date());
        QCOMPARE(file.creation_date().timeSpec(), Qt::UTC);
        // The code is the creation date as yyMMddhhmmsszzz, which makes 15 digits. For 5 March
        // 2024, 14:07:09.012 UTC it is 240305140709012, and the path becomes
        // clip_240305140709012.mp4.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{15}$")).match(file.idOvt()).hasMatch(),
                 qPrintable(file.idOvt()));
        QCOMPARE(file.idOvt(), file.creation_date().toString(QStringLiteral("yyMMddhhmmsszzz")));
        QCOMPARE(path, QStringLiteral("clip_") + file.idOvt() + QStringLiteral(".mp4"));

        const QDateTime dates = file.creation_date();
        QCOMPARE(file.computePath(), path);
        QCOMPARE(file.creation_date(), dates);
        QCOMPARE(created.count(), 1);
        // Working out the path only changes the object; nothing has been stored.
        QCOMPARE(rowCount(QStringLiteral("files")), 0);
    }

    // Each row names a property, a value that differs from the one a new file has, and the
    // database column where the value must arrive. A new calibration property needs a row here to
    // be covered.
    void calibrationSetterSavesOncePerRealChange_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("column");
        QTest::newRow("calLineStartPoint") << QByteArray("calLineStartPoint") << QVariant(QStringLiteral("(1, 2)"))
                                           << QByteArray("cal_line_start_point");
        QTest::newRow("calLineEndPoint") << QByteArray("calLineEndPoint") << QVariant(QStringLiteral("(3.5, 4)"))
                                         << QByteArray("cal_line_end_point");
        QTest::newRow("calLineLength") << QByteArray("calLineLength") << QVariant(10) << QByteArray("cal_line_length");
        QTest::newRow("calLineValue") << QByteArray("calLineValue") << QVariant(12.25) << QByteArray("cal_line_value");
        QTest::newRow("dopplerEnabled") << QByteArray("dopplerEnabled") << QVariant(true)
                                        << QByteArray("doppler_enabled");
        QTest::newRow("dopplerXStartPoint") << QByteArray("dopplerXStartPoint") << QVariant(QStringLiteral("(0, 1)"))
                                            << QByteArray("doppler_x_start_point");
        QTest::newRow("dopplerXEndPoint") << QByteArray("dopplerXEndPoint") << QVariant(QStringLiteral("(9, 1)"))
                                          << QByteArray("doppler_x_end_point");
        QTest::newRow("dopplerXLength") << QByteArray("dopplerXLength") << QVariant(5) << QByteArray("doppler_x_length");
        QTest::newRow("dopplerXValue") << QByteArray("dopplerXValue") << QVariant(2.5) << QByteArray("doppler_x_value");
        QTest::newRow("dopplerYStartPoint") << QByteArray("dopplerYStartPoint") << QVariant(QStringLiteral("(1, 0)"))
                                            << QByteArray("doppler_y_start_point");
        QTest::newRow("dopplerYEndPoint") << QByteArray("dopplerYEndPoint") << QVariant(QStringLiteral("(1, 9)"))
                                          << QByteArray("doppler_y_end_point");
        QTest::newRow("dopplerYLength") << QByteArray("dopplerYLength") << QVariant(7) << QByteArray("doppler_y_length");
        QTest::newRow("dopplerYValue") << QByteArray("dopplerYValue") << QVariant(3.75) << QByteArray("doppler_y_value");
        QTest::newRow("dopplerRoiPos") << QByteArray("dopplerRoiPos") << QVariant(QStringLiteral("(10, 20)"))
                                       << QByteArray("doppler_roi_pos");
        QTest::newRow("dopplerRoiSize") << QByteArray("dopplerRoiSize") << QVariant(QStringLiteral("(30, 40)"))
                                        << QByteArray("doppler_roi_size");
        QTest::newRow("dopplerSensitivity") << QByteArray("dopplerSensitivity") << QVariant(3)
                                            << QByteArray("doppler_sensitivity");
        QTest::newRow("dopplerZeroLine") << QByteArray("dopplerZeroLine") << QVariant(0.42)
                                         << QByteArray("doppler_zero_line");
    }

    // Three writes of one property: its present value, a new value, and the new value again. Only
    // the middle one may signal and save.
    void calibrationSetterSavesOncePerRealChange()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, column);
        CountingFile file(nullptr, QStringLiteral("clip.mp4"));
        file.setStudyID(m_studyId);
        QVERIFY(file.save(false));
        const QVariant created = fileColumn(file.id(), "creation_date");
        const QVariant modified = fileColumn(file.id(), "modification_date");
        // Saving the new file above was counted too, so the count starts afresh for the setters.
        file.saves = 0;

        const int index = file.metaObject()->indexOfProperty(property.constData());
        QVERIFY(index >= 0);
        const QMetaProperty meta = file.metaObject()->property(index);
        QSignalSpy changed(&file, meta.notifySignal());

        // Writing back what was just read is no change, so neither a signal nor a save may follow.
        QVERIFY(meta.write(&file, meta.read(&file)));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(file.saves, 0);

        QVERIFY(meta.write(&file, value));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(file.saves, 1);
        // Calibrating a file does not count as modifying it: the setter asks save() to preserve
        // the dates, and the two date columns are compared below.
        QVERIFY(file.lastPreserveDates);
        QVariant stored = fileColumn(file.id(), column.constData());
        // SQLite has no type of its own for booleans and returns true as 1, so the stored value is
        // converted to the type of the expected one before they are compared.
        QVERIFY(stored.convert(value.metaType()));
        QCOMPARE(stored, value);
        QCOMPARE(fileColumn(file.id(), "creation_date"), created);
        QCOMPARE(fileColumn(file.id(), "modification_date"), modified);

        QVERIFY(meta.write(&file, value));
        QCOMPARE(file.saves, 1);
        // Still one row: the setters updated the row of the first save and did not insert another.
        QCOMPARE(rowCount(QStringLiteral("files")), 1);
    }

    // NaN is not equal to itself, so a setter that compares the old value with the new one sees a
    // change each time. Two equal calls therefore give two saves, unlike with an ordinary number.
    void notANumberSavesEveryTime()
    {
        CountingFile file(nullptr, QStringLiteral("clip.mp4"));
        file.setStudyID(m_studyId);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        file.setCalLineValue(nan);
        file.setCalLineValue(nan);
        QCOMPARE(file.saves, 2);
        QVERIFY(std::isnan(file.calLineValue()));
    }

    // A setter saves even if the file has no row yet, so it inserts one. The row must be complete,
    // with study, name and code, and not just hold the changed column.
    void setterOfAFileWithoutRowInsertsIt()
    {
        StudyFile file(nullptr, QStringLiteral("clip.mp4"));
        file.setStudyID(m_studyId);
        QCOMPARE(file.id(), -1);
        file.setDopplerEnabled(true);
        QVERIFY(file.id() > 0);
        QCOMPARE(fileColumn(file.id(), "study_id").toInt(), m_studyId);
        QCOMPARE(fileColumn(file.id(), "doppler_enabled").toBool(), true);
        QCOMPARE(fileColumn(file.id(), "name_prefix").toString(), QStringLiteral("clip"));
        QCOMPARE(fileColumn(file.id(), "id_ovt").toString(), file.idOvt());
    }

    void rowReadsBackEveryColumn()
    {
        // There is no save() call in this test: each setter below stores the file, and the first
        // one inserts the row.
        StudyFile file(nullptr, QStringLiteral("loop.avi"));
        file.setStudyID(m_studyId);
        file.setCalLineStartPoint(QStringLiteral("(1, 2)"));
        file.setCalLineLength(20);
        file.setCalLineValue(4.5);
        file.setDopplerRoiSize(QStringLiteral("(5, 6)"));
        file.setDopplerSensitivity(2);
        file.setDopplerZeroLine(-1.25);

        StudyFile loaded;
        QSignalSpy studyId(&loaded, &StudyFile::studyIdChanged);
        QSignalSpy zeroLine(&loaded, &StudyFile::dopplerZeroLineChanged);
        QVERIFY(loaded.load(file.id()));
        QCOMPARE(studyId.count(), 1);
        QCOMPARE(zeroLine.count(), 1);
        QCOMPARE(loaded.studyID(), m_studyId);
        QCOMPARE(loaded.idOvt(), file.idOvt());
        // Equal paths show that the code came from the row. Had it been made anew from the time of
        // loading, the names would differ.
        QCOMPARE(loaded.computePath(), file.computePath());
        const QMetaObject* meta = file.metaObject();
        // Starting at propertyOffset() skips the properties of the base classes, and isStored()
        // leaves out those that are declared as not stored. A property added to StudyFile is thus
        // compared without a change here.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.isStored())
                QCOMPARE(property.read(&loaded), property.read(&file));
        }
    }

    // Without the read right the answer is -1 and not 0, so a caller can tell "not allowed to
    // know" from "used by no document".
    void countDocumentsNeedsTheReadRight()
    {
        StudyFile file(nullptr, QStringLiteral("clip.mp4"));
        file.setStudyID(m_studyId);
        QVERIFY(file.save(false));
        for (int document = 1; document <= 2; ++document) {
            // arg() replaces every %1 at once, so for document 1 the values begin with 1, 'D1',
            // and the study id then fills %2.
            QVERIFY(execSql(QStringLiteral("INSERT INTO documents (id, id_ovt, study_id, document_type, creation_date, "
                                           "modification_date) VALUES (%1, 'D%1', %2, 'T', '2024-01-01', '2024-01-01')")
                                .arg(document)
                                .arg(m_studyId)));
            QVERIFY(execSql(QStringLiteral("INSERT INTO documents_files (document_id, file_id) VALUES (%1, %2)")
                                .arg(document)
                                .arg(file.id())));
        }
        QCOMPARE(file.countDocuments(), 2);
        {
            PermissionScope noRead(false, false);
            QCOMPARE(file.countDocuments(), -1);
        }
        // init() deletes documents and files but not their links, so this test clears the link
        // table itself.
        QVERIFY(execSql(QStringLiteral("DELETE FROM documents_files")));
    }

    // A URL needs the study object that owns the file. A file loaded by itself has none and gives
    // an empty URL, even though its row names the study.
    void fileUrlNeedsALiveStudy()
    {
        QScopedPointer<StudyEntity> owner(new StudyEntity);
        QVERIFY(owner->load(m_studyId));
        StudyFile* file = owner->addStudyFile(QStringLiteral("clip.mp4"));
        QVERIFY(file->save(false));
        const QUrl url = file->fileUrl();
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), getStudyDir(m_studyId).absoluteFilePath(file->computePath()));

        StudyFile orphan;
        QVERIFY(orphan.load(file->id()));
        QVERIFY(orphan.fileUrl().isEmpty());
        // study() loads the study on first use, makes it a child of the file and returns the same
        // object afterwards.
        StudyEntity* loaded = orphan.study();
        QVERIFY(loaded);
        QCOMPARE(loaded->id(), m_studyId);
        QCOMPARE(loaded->parent(), &orphan);
        QCOMPARE(orphan.study(), loaded);
        // The loaded study is deleted behind the file's back. The file has to notice this:
        // fileUrl() must not reach for the deleted object, and study() must load a new one.
        delete loaded;
        QVERIFY(orphan.fileUrl().isEmpty());
        QVERIFY(orphan.study() != nullptr);
    }

    // Exporting copies the source to a new target and returns false if the target exists or the
    // source is missing.
    void exportToNeverOverwrites()
    {
        const QString folder = ovt::test::userFoldersRoot();
        const QString source = folder + QStringLiteral("/source.bin");
        const QString target = folder + QStringLiteral("/target.bin");
        // Files left over from an earlier run are removed first, as an old target would make the
        // first export fail.
        QFile::remove(source);
        QFile::remove(target);
        QFile in(source);
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write("media");
        in.close();
        StudyFile file;
        QVERIFY(file.exportTo(QUrl::fromLocalFile(source), QUrl::fromLocalFile(target)));
        QCOMPARE(readFile(target), QByteArray("media"));
        // WriteOnly empties the source before writing. "other" is as long as "media", so only the
        // content, not the size, shows that the target was kept.
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write("other");
        in.close();
        QVERIFY(!file.exportTo(QUrl::fromLocalFile(source), QUrl::fromLocalFile(target)));
        QCOMPARE(readFile(target), QByteArray("media"));
        QVERIFY(!file.exportTo(QUrl::fromLocalFile(folder + QStringLiteral("/missing")),
                               QUrl::fromLocalFile(folder + QStringLiteral("/new.bin"))));
    }

    // Import first searches for a stored file like this one. If it finds one, the object takes
    // over that row's id; if not, a new row is inserted.
    void importAdoptsTheSameFile()
    {
        StudyFile stored(nullptr, QStringLiteral("clip.mp4"));
        stored.setStudyID(m_studyId);
        QVERIFY(stored.save(false));
        StudyFile same(nullptr, QStringLiteral("clip.mp4"));
        same.setStudyID(m_studyId);
        // Name, study and code now all agree with the stored file. Without this line the object
        // would have no code yet.
        same.setIdOvt(stored.idOvt());
        QCOMPARE(StudyFile::search(&same), stored.id());
        QVERIFY(same.import());
        QCOMPARE(same.id(), stored.id());
        StudyFile other(nullptr, QStringLiteral("other.mp4"));
        other.setStudyID(m_studyId);
        // -1 means that no stored file matches, which is the case where import() has to insert.
        QCOMPARE(StudyFile::search(&other), -1);
        QVERIFY(other.import());
        QVERIFY(other.id() > 0 && other.id() != stored.id());
        // Three objects but two rows: the adopted file added none.
        QCOMPARE(rowCount(QStringLiteral("files")), 2);
    }
};

OVT_TEST_MAIN(TestStudyFile)
#include "tst_studyfile.moc"
