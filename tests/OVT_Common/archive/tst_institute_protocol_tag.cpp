/*
 * Runs one set of tests against institutes, protocols and tags in an archive opened once for the
 * whole run. A kind travels as a plain string from the data rows to the free helpers, which choose
 * the class, table or static function for it, so a test body works on OVTModel pointers and seldom
 * names a class. Tests change rows through the model objects and then look at the table itself, so
 * a wrong value cannot hide in the object. init() empties the tables before each data row except
 * those of the last test, which removes tables and therefore has to stay last.
 */
#include "ovt_testmain.h"

#include "archive/institute.h"
#include "archive/ovtquerymodel.h"
#include "archive/ovt_storage.h"
#include "archive/protocol.h"
#include "archive/tag.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <memory>

using namespace ovt::test;

namespace {

// The three entities share one shape; the tests run once per kind.
struct Kind
{
    QString table;
    // Name of the usage count as invokeMethod() takes it: without parentheses, and naming a method
    // that returns int.
    const char* countOperation;
    // Text that the log has to contain when the usage count's statement fails.
    QString countWhere;
};

// A name that is neither "institute" nor "protocol" counts as a tag, here and in the helpers
// below. A misspelt kind would therefore run the tag's case instead of failing.
Kind kindOf(const QString& name)
{
    if (name == QLatin1String("institute"))
        return {QStringLiteral("institutes"), "countStudies", QStringLiteral("Institute::countStudies()")};
    if (name == QLatin1String("protocol"))
        return {QStringLiteral("protocols"), "countStudies", QStringLiteral("Protocol::countStudies()")};
    return {QStringLiteral("tags"), "countDocuments", QStringLiteral("Tag::countDocuments()")};
}

std::unique_ptr<OVTModel> make(const QString& kind)
{
    if (kind == QLatin1String("institute"))
        return std::make_unique<Institute>();
    if (kind == QLatin1String("protocol"))
        return std::make_unique<Protocol>();
    return std::make_unique<Tag>();
}

OVTQueryModel* listModel(const QString& kind, QObject* parent)
{
    if (kind == QLatin1String("institute"))
        return Institute::getDataModel(parent);
    if (kind == QLatin1String("protocol"))
        return Protocol::getDataModel(parent);
    return Tag::getDataModel(parent);
}

// The casts are not checked at run time: `object` must have been made by make() with the same
// `kind`. The result is the id of the stored row, or -1.
int search(const QString& kind, const OVTModel* object)
{
    if (kind == QLatin1String("institute"))
        return Institute::search(static_cast<const Institute*>(object));
    if (kind == QLatin1String("protocol"))
        return Protocol::search(static_cast<const Protocol*>(object));
    return Tag::search(static_cast<const Tag*>(object));
}

bool import(const QString& kind, OVTModel* object)
{
    if (kind == QLatin1String("institute"))
        return static_cast<Institute*>(object)->import();
    if (kind == QLatin1String("protocol"))
        return static_cast<Protocol*>(object)->import();
    return static_cast<Tag*>(object)->import();
}

// The count is called by name because the kinds call it differently and it is reached here through
// an OVTModel pointer.
int countUsage(const QString& kind, OVTModel* object)
{
    // -2 remains if the call itself does not take place, for example when no invokable method has
    // that name. It differs from the -1 of a refused or failed count and from every real count.
    int count = -2;
    QMetaObject::invokeMethod(object, kindOf(kind).countOperation, Q_RETURN_ARG(int, count));
    return count;
}

// Null means that save() refused the object, so tests use this both to set up a row and to show
// that a name is not accepted.
std::unique_ptr<OVTModel> stored(const QString& kind, const QString& name)
{
    std::unique_ptr<OVTModel> object = make(kind);
    object->setProperty("name", name);
    if (!object->save())
        return nullptr;
    return object;
}

// Rows that refer to `id` the way the kind's usage count looks for them.
bool addUsage(const QString& kind, int id, int serial)
{
    // The plugin row outlives init(), which does not empty this table, and a test may call this
    // twice; IGNORE lets the insert pass when the row is already there.
    if (!execSql(QStringLiteral("INSERT OR IGNORE INTO plugins (uuid, name, version) VALUES ('p', 'p', '1')")))
        return false;
    // arg() replaces each occurrence of a place marker, so serial 2 gives a study with id 2 and
    // code 'S2'. Calls within one test need different serials.
    const QString study = QStringLiteral("INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, institute_id, "
                                         "creation_date, modification_date) VALUES (%1, 'S%1', 'p', 'T', %2, "
                                         "'2024-01-01', '2024-01-01')");
    if (kind == QLatin1String("institute"))
        return execSql(study.arg(serial).arg(id));
    // Protocols and tags are not tied to the study's institute, so that column gets the bare word
    // NULL, put in without quotes.
    if (!execSql(study.arg(serial).arg(QStringLiteral("NULL"))))
        return false;
    if (kind == QLatin1String("protocol"))
        return execSql(QStringLiteral("INSERT INTO studies_protocols (study_id, protocol_id) VALUES (%1, %2)")
                           .arg(serial)
                           .arg(id));
    // The document takes the serial for its own id and for its study's: serial 2 gives document 2,
    // code 'D2', in study 2. The tag is then linked to the document, not to the study.
    return execSql(QStringLiteral("INSERT INTO documents (id, id_ovt, study_id, document_type, creation_date, "
                                  "modification_date) VALUES (%1, 'D%1', %1, 'IMT', '2024-01-01', '2024-01-01')")
                       .arg(serial))
        && execSql(
            QStringLiteral("INSERT INTO documents_tags (document_id, tag_id) VALUES (%1, %2)").arg(serial).arg(id));
}

// Gives the path of a file holding `bytes`, or an empty string if it cannot be created. The file
// is deleted along with `file`, so the caller must keep that object until the path has been used.
QString pictureFile(QTemporaryFile& file, const QByteArray& bytes)
{
    if (!file.open())
        return QString();
    file.write(bytes);
    // Closing writes out what is still buffered, so a reader that opens the path finds all the
    // bytes; the name stays valid afterwards.
    file.close();
    return file.fileName();
}

} // namespace

// Qt Test runs the slots in the order they are declared, and all of them share one archive. A new
// test belongs before failedStatementsAreLogged().
class TestInstituteProtocolTag : public QObject
{
    Q_OBJECT

    // The rights a logged-in operator with read and write permission has; without a check nothing is
    // allowed.
    PermissionScope m_rights{true, true};

private slots:
    void initTestCase() { QVERIFY(openFreshArchive()); }
    void cleanupTestCase() { closeArchive(); }

    void init()
    {
        // The last test takes tables away row by row; what it leaves does not matter to it.
        if (qstrcmp(QTest::currentTestFunction(), "failedStatementsAreLogged") == 0)
            return;
        // Linking rows go first and the rows they point to afterwards: documents before studies,
        // studies before institutes. No row is left pointing to a deleted one on the way.
        for (const char* table : {"documents_tags", "documents", "studies_protocols", "studies", "institutes",
                                  "protocols"})
            QVERIFY(execSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
        // System tags have negative ids (-1 to -6) and must survive, since systemTags() loads them
        // and importAdoptsStoredRow() counts them.
        QVERIFY(execSql(QStringLiteral("DELETE FROM tags WHERE id > 0")));
    }

    // The ending _data keeps Qt Test from running this as a test of its own; the data slots of the
    // other tests call it to get one row per kind.
    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("institute") << QStringLiteral("institute");
        QTest::newRow("protocol") << QStringLiteral("protocol");
        QTest::newRow("tag") << QStringLiteral("tag");
    }

    void saveAndLoad_data() { kinds_data(); }
    void saveAndLoad()
    {
        QFETCH(QString, kind);
        std::unique_ptr<OVTModel> object = make(kind);
        const QMetaObject* meta = object->metaObject();
        // Every text of the class and of the base it shares (a name is required: a null one is NULL).
        for (int i = OVTModel::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // Only texts are filled, each with a value made from its own name, such as "v-name",
            // so two columns exchanged in save() or load() would show. Properties of other types
            // keep their defaults.
            if (property.metaType() == QMetaType::fromType<QString>())
                QVERIFY(property.write(object.get(), QStringLiteral("v-") + QLatin1String(property.name())));
        }
        QVERIFY(object->save());
        // A code is an X and fifteen digits; sameInstantGivesTwoCodes() shows how they follow from
        // a date.
        QVERIFY(QRegularExpression(QStringLiteral("^X\\d{15}$")).match(object->idOvt()).hasMatch());

        std::unique_ptr<OVTModel> loaded = make(kind);
        QVERIFY(loaded->load(object->id()));
        // propertyOffset() starts at the properties the class itself declares; the code, which
        // belongs to the base, is compared separately below.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            QCOMPARE(meta->property(i).read(loaded.get()), meta->property(i).read(object.get()));
        QCOMPARE(loaded->idOvt(), object->idOvt());
    }

    void updateKeepsCodeAndCreation_data() { kinds_data(); }
    void updateKeepsCodeAndCreation()
    {
        QFETCH(QString, kind);
        std::unique_ptr<OVTModel> object = stored(kind, QStringLiteral("Name"));
        QVERIFY(object);
        const QString code = object->idOvt();
        // Taken from the table, not from the object, so that the later comparison is between two
        // stored values.
        const QVariant created = columnValue(kindOf(kind).table, object->id(), "creation_date");

        // Neither this code nor the old date below may reach the row: a second save keeps the
        // first code and puts in a modification date of its own.
        object->setIdOvt(QStringLiteral("X1"));
        object->set_modification_date(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
        object->setProperty("name", QStringLiteral("Renamed"));
        QVERIFY(object->save());
        const Kind k = kindOf(kind);
        QCOMPARE(columnValue(k.table, object->id(), "id_ovt").toString(), code);
        QCOMPARE(columnValue(k.table, object->id(), "creation_date"), created);
        QCOMPARE(columnValue(k.table, object->id(), "name").toString(), QStringLiteral("Renamed"));
        QVERIFY(columnValue(k.table, object->id(), "modification_date").toDateTime().date() > QDate(2000, 1, 1));
    }

    void sameInstantGivesTwoCodes_data() { kinds_data(); }
    void sameInstantGivesTwoCodes()
    {
        QFETCH(QString, kind);
        const QDateTime instant(QDate(2025, 6, 7), QTime(8, 9, 10, 11), Qt::UTC);
        QStringList codes;
        for (const QString& name : {QStringLiteral("One"), QStringLiteral("Two")}) {
            std::unique_ptr<OVTModel> object = make(kind);
            object->setProperty("name", name);
            object->set_creation_date(instant);
            object->set_modification_date(instant);
            // With true the dates set above are kept, so both objects ask for the code of the same
            // instant.
            QVERIFY(object->save(true));
            codes << object->idOvt();
        }
        // 2025-06-07 08:09:10.011 gives 25 06 07 08 09 10 011 after the X: two digits for each
        // part and three for the milliseconds. The second protocol or tag finds that code taken
        // and gets the one ending in 012.
        QCOMPARE(codes.first(), QStringLiteral("X250607080910011"));
        if (kind == QLatin1String("institute"))
            QCOMPARE(codes.last(), codes.first()); // institutes do not need their codes unique
        else
            QCOMPARE(codes.last(), QStringLiteral("X250607080910012"));
    }

    void duplicateNameIsRefused_data() { kinds_data(); }
    void duplicateNameIsRefused()
    {
        QFETCH(QString, kind);
        QVERIFY(stored(kind, QStringLiteral("Same")));
        // Created after the first save, so a message it holds can only come from the second.
        MessageCatcher catcher;
        QVERIFY(!stored(kind, QStringLiteral("Same")));
        QVERIFY(catcher.contains(QStringLiteral("OVTModel::insert()")));
    }

    void searchByName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        for (const char* kind : {"institute", "protocol", "tag"}) {
            const QString k = QLatin1String(kind);
            // The apostrophe in the stored name would break a statement that had the text pasted
            // in unquoted. The rows after this one expect a match to be exact in case and blanks,
            // and wildcards and SQL to be taken as plain text.
            QTest::addRow("%s exact", kind) << k << QStringLiteral("St. Mary's") << true;
            QTest::addRow("%s case", kind) << k << QStringLiteral("st. mary's") << false;
            QTest::addRow("%s blank", kind) << k << QStringLiteral("St. Mary's ") << false;
            QTest::addRow("%s pattern is data", kind) << k << QStringLiteral("%") << false;
            QTest::addRow("%s statement is data", kind) << k << QStringLiteral("x' OR '1'='1") << false;
        }
    }

    void searchByName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(bool, found);
        std::unique_ptr<OVTModel> kept = stored(kind, QStringLiteral("St. Mary's"));
        QVERIFY(kept);
        std::unique_ptr<OVTModel> probe = make(kind);
        probe->setProperty("name", name);
        // The probe is never saved and carries nothing but a name, so the id found must come from
        // the stored row.
        QCOMPARE(search(kind, probe.get()), found ? kept->id() : -1);
        if (kind == QLatin1String("institute"))
            QCOMPARE(Institute().searchByName(name), found ? kept->id() : -1);
    }

    void searchWithoutObject()
    {
        // A null object gives the same -1 as a name that is not found.
        QCOMPARE(Institute::search(nullptr), -1);
        QCOMPARE(Protocol::search(nullptr), -1);
        QCOMPARE(Tag::search(nullptr), -1);
    }

    void importAdoptsStoredRow_data() { kinds_data(); }
    void importAdoptsStoredRow()
    {
        QFETCH(QString, kind);
        std::unique_ptr<OVTModel> kept = stored(kind, QStringLiteral("Known"));
        QVERIFY(kept);
        const Kind k = kindOf(kind);
        const QVariant modified = columnValue(k.table, kept->id(), "modification_date");

        MessageCatcher catcher;
        std::unique_ptr<OVTModel> imported = make(kind);
        imported->setProperty("name", QStringLiteral("Known"));
        // A code unlike the stored one: the import may take over the row's id but must leave the
        // row's code and modification date alone.
        imported->setIdOvt(QStringLiteral("X77"));
        QVERIFY(import(kind, imported.get()));
        QCOMPARE(imported->id(), kept->id());
        QVERIFY(catcher.contains(QStringLiteral("already in db with id %1").arg(kept->id())));
        QCOMPARE(columnValue(k.table, kept->id(), "id_ovt").toString(), kept->idOvt());
        QCOMPARE(columnValue(k.table, kept->id(), "modification_date"), modified);
        // For tags, the six system tags and the one stored here make 7; the other tables were
        // emptied by init() and hold just this row.
        QCOMPARE(rowCount(k.table), kind == QLatin1String("tag") ? 7 : 1);
    }

    void importStoresNewRow_data() { kinds_data(); }
    void importStoresNewRow()
    {
        QFETCH(QString, kind);
        MessageCatcher catcher;
        std::unique_ptr<OVTModel> imported = make(kind);
        imported->setProperty("name", QStringLiteral("New"));
        imported->setIdOvt(QStringLiteral("X77"));
        QVERIFY(import(kind, imported.get()));
        QVERIFY(imported->id() > 0);
        QVERIFY(catcher.contains(QStringLiteral("not found in db, creating one")));
        // A new row keeps the code that came with the import, where a plain save() would make one
        // from the date.
        QCOMPARE(columnValue(kindOf(kind).table, imported->id(), "id_ovt").toString(), QStringLiteral("X77"));
        QCOMPARE(imported->creation_date().date(), QDateTime::currentDateTimeUtc().date());
    }

    void usageCount_data() { kinds_data(); }
    void usageCount()
    {
        QFETCH(QString, kind);
        std::unique_ptr<OVTModel> used = stored(kind, QStringLiteral("Used"));
        std::unique_ptr<OVTModel> unused = stored(kind, QStringLiteral("Unused"));
        QVERIFY(used && unused);
        QVERIFY(addUsage(kind, used->id(), 1));
        QVERIFY(addUsage(kind, used->id(), 2));
        QCOMPARE(countUsage(kind, used.get()), 2);
        // Zero for the second object shows that the count is limited to the object's own id and
        // does not take in all usages.
        QCOMPARE(countUsage(kind, unused.get()), 0);

        // Write permission alone is not enough to count. The answer is -1 and not 0, so a caller
        // can tell "not permitted" from "not used".
        const PermissionScope scope(false, true);
        QCOMPARE(countUsage(kind, used.get()), -1);
    }

    // Nobody is logged in without a login service: no load, picture, removal or usage count.
    void nothingIsAllowedWithoutALoginService_data() { kinds_data(); }
    void nothingIsAllowedWithoutALoginService()
    {
        QFETCH(QString, kind);
        std::unique_ptr<OVTModel> object = stored(kind, QStringLiteral("Kept"));
        QVERIFY(object);
        QTemporaryFile file;
        const QString path = pictureFile(file, QByteArrayLiteral("bytes"));
        // From here to the end of the test this replaces the rights of m_rights; the row and the
        // picture file had to be made before it.
        const NoPermissionCheck nobody;
        std::unique_ptr<OVTModel> other = make(kind);
        QVERIFY(!other->load(object->id()));
        QVERIFY(!object->saveImage(QUrl::fromLocalFile(path)));
        QCOMPARE(countUsage(kind, object.get()), -1);
        QVERIFY(!object->remove());
        const Kind k = kindOf(kind);
        // Reads the table directly, since load() is refused here: the row must still exist and
        // have no picture.
        QVERIFY(columnValue(k.table, object->id(), "id").isValid());
        QVERIFY(columnValue(k.table, object->id(), "picture").isNull());
    }

    void pictureNeedsWritePermission_data() { kinds_data(); }
    void pictureNeedsWritePermission()
    {
        QFETCH(QString, kind);
        std::unique_ptr<OVTModel> object = stored(kind, QStringLiteral("Pictured"));
        QVERIFY(object);
        QTemporaryFile file;
        const QString path = pictureFile(file, QByteArrayLiteral("first bytes"));
        QVERIFY(!path.isEmpty());
        QVERIFY(object->saveImage(QUrl::fromLocalFile(path)));
        const Kind k = kindOf(kind);
        QCOMPARE(columnValue(k.table, object->id(), "picture").toByteArray(), QByteArrayLiteral("first bytes"));
        {
            const PermissionScope scope(true, false);
            // An empty URL means "remove the picture", which needs write permission just as
            // setting one does.
            QVERIFY(!object->saveImage(QUrl()));
        }
        QCOMPARE(columnValue(k.table, object->id(), "picture").toByteArray(), QByteArrayLiteral("first bytes"));
        // The inner scope has ended and the earlier rights apply again, so the same call now
        // clears the column to NULL.
        QVERIFY(object->saveImage(QUrl()));
        QVERIFY(columnValue(k.table, object->id(), "picture").isNull());
    }

    void systemTags_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("system");
        QTest::addColumn<QString>("name");
        QTest::newRow("first system tag") << -1 << true << QStringLiteral("Anterior Left");
        QTest::newRow("last system tag") << -6 << true << QStringLiteral("Lateral Right");
        // Id 0 marks a tag that the test has yet to store; its real id is known only after that.
        QTest::newRow("operator's tag") << 0 << false << QStringLiteral("Mine");
    }

    void systemTags()
    {
        QFETCH(int, id);
        QFETCH(bool, system);
        QFETCH(QString, name);
        if (id == 0) {
            std::unique_ptr<OVTModel> mine = stored(QStringLiteral("tag"), name);
            QVERIFY(mine);
            id = mine->id();
        }
        Tag tag;
        // Starts from the opposite of the expected value, so the check passes only if load() sets
        // the flag itself. For id -1 the flag is false before loading and must be true after it.
        tag.set_system(!system);
        QVERIFY(tag.load(id));
        QCOMPARE(tag.system(), system);
        QCOMPARE(tag.name(), name);
    }

    void systemFlagTravelsButIsNoColumn()
    {
        Tag tag;
        tag.set_name(QStringLiteral("Flagged"));
        tag.set_system(true);
        QVERIFY(tag.save());
        Tag loaded;
        QVERIFY(loaded.load(tag.id()));
        // The flag was true when saved, yet a tag with a positive id loads as not system: it is
        // not stored in the table. The stream below, in contrast, must carry it.
        QVERIFY(!loaded.system());

        QByteArray data;
        {
            QDataStream out(&data, QIODevice::WriteOnly);
            out << tag;
        }
        Tag copy;
        QDataStream in(data);
        in >> copy;
        QVERIFY(copy.system());
        QCOMPARE(copy.name(), QStringLiteral("Flagged"));
    }

    void listModel_data() { kinds_data(); }
    void listModel()
    {
        QFETCH(QString, kind);
        QVERIFY(stored(kind, QStringLiteral("Listed")));
        QObject owner;
        // The leading :: is required: inside the class the plain name finds the test slot, which
        // takes no arguments.
        OVTQueryModel* model = ::listModel(kind, &owner);
        QVERIFY(model);
        QCOMPARE(model->parent(), &owner);
        // Tags count the system tags too, so both sides are 7 there and 1 for the other kinds.
        QCOMPARE(model->rowCount(), rowCount(kindOf(kind).table));
        QVERIFY(model->roleNames().values().contains("name"));
    }

    void protocolObjectStream()
    {
        Protocol protocol;
        protocol.set_name(QStringLiteral("N"));
        protocol.set_description(QStringLiteral("D"));
        QByteArray written;
        {
            QDataStream out(&written, QIODevice::WriteOnly);
            out << protocol;
        }
        QByteArray expected;
        {
            QDataStream out(&expected, QIODevice::WriteOnly);
            // The record is the magic number, the version, the object name and the protocol's own
            // texts, in this order. Id, code and dates are not written. The comparison is byte by
            // byte, so a reordered or added field fails here.
            out << quint32(0xEFFBC850) << quint32(1) << QVariant(QString()) << QVariant(QStringLiteral("N"))
                << QVariant(QStringLiteral("D"));
        }
        QCOMPARE(written, expected);
    }

    void instituteFirstVersionRecord()
    {
        // objectName, id, creation and modification date, then the own properties; no id code.
        QByteArray data;
        {
            QDataStream out(&data, QIODevice::WriteOnly);
            out << quint32(0xEFFBC850) << quint32(1) << QVariant(QString()) << QVariant(4)
                << QVariant(QDateTime(QDate(2010, 1, 2), QTime(3, 4), Qt::UTC))
                << QVariant(QDateTime(QDate(2011, 1, 2), QTime(3, 4), Qt::UTC)) << QVariant(QStringLiteral("Old"));
            // Nine texts, f0 to f8, follow the name, one for each remaining property in order; the
            // e-mail is the last and so must read "f8".
            for (int i = 0; i < 9; ++i)
                out << QVariant(QStringLiteral("f%1").arg(i));
        }
        QDataStream in(data);
        Institute institute;
        quint32 magic = 0;
        quint32 version = 0;
        QVERIFY(OVTModel::importObject(in, &institute, magic, version));
        // Nothing may be left over: a field too few read would still leave bytes in the stream.
        QVERIFY(in.atEnd());
        QVERIFY(institute.idOvt().isEmpty());
        QCOMPARE(institute.name(), QStringLiteral("Old"));
        QCOMPARE(institute.email(), QStringLiteral("f8"));
        QVERIFY(institute.save());
        QVERIFY(QRegularExpression(QStringLiteral("^X\\d{15}$")).match(institute.idOvt()).hasMatch());

        // A second stream over the same bytes starts again at the beginning; version 0 must be
        // refused.
        QDataStream again(data);
        QVERIFY(!Institute().importVersion(again, 0));
    }

    // Last: each row takes its kind's tables away.
    void failedStatementsAreLogged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("usageTable");
        QTest::newRow("institute") << QStringLiteral("institute") << QStringLiteral("studies");
        QTest::newRow("protocol") << QStringLiteral("protocol") << QStringLiteral("studies_protocols");
        QTest::newRow("tag") << QStringLiteral("tag") << QStringLiteral("documents_tags");
    }

    void failedStatementsAreLogged()
    {
        QFETCH(QString, kind);
        QFETCH(QString, usageTable);
        std::unique_ptr<OVTModel> object = stored(kind, QStringLiteral("Gone"));
        QVERIFY(object);
        const Kind k = kindOf(kind);
        // The object had to be stored first, while its table still existed. Dropping the usage
        // table makes the count fail, and renaming the kind's own table makes the search and the
        // list fail. Later rows store only their own kind, so they do not miss what earlier rows
        // took away.
        QVERIFY(execSql(QStringLiteral("DROP TABLE %1").arg(usageTable)));
        QVERIFY(execSql(QStringLiteral("ALTER TABLE %1 RENAME TO %1_gone").arg(k.table)));

        MessageCatcher catcher;
        QCOMPARE(countUsage(kind, object.get()), -1);
        QVERIFY(catcher.contains(k.countWhere));
        QCOMPARE(search(kind, object.get()), -1);
        // The message names the class of the object, for example "Institute::search()".
        QVERIFY(catcher.contains(QLatin1String(object->metaObject()->className()) + QLatin1String("::search()")));
        QObject owner;
        QVERIFY(!::listModel(kind, &owner));
        // A list that could not be read gives null, and no half-made model may stay behind as a
        // child of the owner.
        QVERIFY(owner.children().isEmpty());
    }
};

OVT_TEST_MAIN(TestInstituteProtocolTag)
#include "tst_institute_protocol_tag.moc"
