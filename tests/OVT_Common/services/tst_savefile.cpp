#include "ovt_testmain.h"

#include "archive/tag.h"
#include "dicomserver/dicomcache.h"
#include "services/savefile.h"
#include "settings/objectio.h"

#include <QSaveFile>
#include <QTemporaryDir>

#include <functional>

using namespace ovt::test;

namespace {

constexpr qint64 limit = 4096;
// Larger than the limit, smaller than the file buffer: every byte is still buffered when the file is
// committed, so only the last flush meets the full disk.
constexpr int recordText = 6000;

using Writer = std::function<bool(const QString& path)>;

} // namespace

Q_DECLARE_METATYPE(Writer)

// Files that are written beside and renamed into place: a write that does not reach the disk whole
// never takes the place of the earlier file.
class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsTheEarlierFile_data()
    {
        QTest::addColumn<Writer>("write");
        QTest::newRow("settings map file") << Writer([](const QString& path) {
            return storage::ObjectIO::exportObject(QVariantMap{{QStringLiteral("notes"), QString(recordText, u'n')}}, path);
        });
        QTest::newRow("export record") << Writer([](const QString& path) {
            Tag tag;
            tag.set_name(QStringLiteral("tag"));
            tag.set_description(QString(recordText, u'd'));
            return OVTModel::exportObject(path, &tag);
        });
        QTest::newRow("whole file") << Writer([](const QString& path) {
            QString error;
            const bool written = ovt::writeWholeFile(path, QByteArray(recordText, 'w'), &error);
            return written || error.isEmpty();
        });
        QTest::newRow("DICOM cache file") << Writer([](const QString& path) {
            QString error;
            return dicomcache::writeWhole(path, QByteArray(recordText, 'd'), &error) || error.isEmpty();
        });
    }

    void fullDiskKeepsTheEarlierFile()
    {
        QFETCH(Writer, write);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("record"));
        const QByteArray earlier("the earlier record");
        QVERIFY(writeFile(path, earlier));
        bool written = true;
        {
            FileSizeLimit full(limit);
            QVERIFY(full.active());
            written = write(path);
        }
        QVERIFY(!written);
        QCOMPARE(readFile(path), earlier);
        // Nothing is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("record")});
    }

    void roomEnoughReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record"));
        QVERIFY(writeFile(path, "the earlier record"));
        QVERIFY(storage::ObjectIO::exportObject(QVariantMap{{QStringLiteral("notes"), QString(recordText, u'n')}}, path));
        QVariantMap back;
        QVERIFY(storage::ObjectIO::importObject(back, path));
        QCOMPARE(back.value(QStringLiteral("notes")).toString().size(), recordText);
    }
};

OVT_TEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
