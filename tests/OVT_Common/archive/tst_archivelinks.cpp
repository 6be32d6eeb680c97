/*
 * Links between archive rows are made, read, counted and removed here through the query filters,
 * and the results compared with known fixture rows. Before each test init() opens the list fixture
 * and cleanup() closes it, so a test can change rows without putting them back. Refusals and
 * failures are checked by the returned value and, in several tests, also by the message a
 * MessageCatcher picks up, which carries the name of the method that reported it.
 */
#include "ovt_testmain.h"

#include "archive/filters/linkfilters.h"
#include "archive/ovt_storage.h"
#include "archivelistfixture.h"

#include <functional>

using namespace ovt::test;

namespace {

QVariantList items(const QVariant& list)
{
    // A variant that holds no list becomes an empty list, so the isEmpty() checks accept either.
    return list.toList();
}

} // namespace

class TestArchiveLinks : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(openListFixture()); }
    void cleanup() { closeArchive(); }

    void duplicatePairIsRefused_data();
    void duplicatePairIsRefused();
    void documentTags();
    void documentTypeTags();
    void removingTags();
    void studyProtocols();
    void documentFiles();
    void previewAddThenUpdate();
    void lastImport();
    void countsOnABrokenConnection();
};

void TestArchiveLinks::duplicatePairIsRefused_data()
{
    // The row carries the call itself, so one test body serves three filters whose arguments
    // differ in type and order.
    QTest::addColumn<std::function<bool()>>("link");
    QTest::addColumn<QString>("where");
    QTest::newRow("tag") << std::function<bool()>([] { return TagsQueryFilter().associateTagToDocument("-3", "2"); })
                         << "TagsQueryFilter::associateTagToDocument()";
    QTest::newRow("protocol")
        << std::function<bool()>([] { return ProtocolsQueryFilter().associateProtocolToStudy("1", "2"); })
        << "ProtocolsQueryFilter::associateProtocolToStudy()";
    QTest::newRow("media file") << std::function<bool()>([] { return FilesQueryFilter::createDocumentFileAssociation(2, 1); })
                                << "FilesQueryFilter::createDocumentFileAssociation()";
}

void TestArchiveLinks::duplicatePairIsRefused()
{
    QFETCH(std::function<bool()>, link);
    QFETCH(QString, where);
    // The first call has to succeed, which shows that the fixture lacks the pair. The catcher
    // starts after it, so the message found belongs to the second, refused call.
    QVERIFY(link());
    MessageCatcher catcher;
    QVERIFY(!link());
    QVERIFY2(catcher.contains(where), qPrintable(catcher.messages().join(u'\n')));
}

void TestArchiveLinks::documentTags()
{
    TagsQueryFilter tags;
    QVariantList list = items(tags.getAssociatedTags("1"));
    QCOMPARE(list.size(), 2);
    // Sorting by id frees the comparison from the order the filter returns: -1 comes before 7.
    std::sort(list.begin(), list.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value("id").toInt() < b.toMap().value("id").toInt();
    });
    QCOMPARE(list.at(0).toMap(), (QVariantMap{{"id", -1}, {"name", "Anterior Left"}, {"system", true}}));
    QCOMPARE(list.at(1).toMap(), (QVariantMap{{"id", 7}, {"name", "Custom seven"}, {"system", false}}));
    // Variants holding different integer types can compare equal, so the map comparison above does
    // not settle that the id is an int.
    QCOMPARE(list.at(0).toMap().value("id").typeId(), QMetaType::Int);
    QVERIFY(items(tags.getAssociatedTags("3")).isEmpty());
    QCOMPARE(tags.countTagsForDocument("1"), 2);
    QCOMPARE(tags.countTagsForDocument("3"), 0);
}

void TestArchiveLinks::documentTypeTags()
{
    TagsQueryFilter tags;
    const QVariantList list = items(tags.getDocumentTypeTags("IMT"));
    QCOMPARE(list.size(), 6);
    for (const QVariant& item : list)
        QVERIFY(item.toMap().value("system").toBool());
    QVERIFY(items(tags.getDocumentTypeTags("FMD")).isEmpty());
}

void TestArchiveLinks::removingTags()
{
    TagsQueryFilter tags;
    tags.removeDocumentTagAssociation("1", "7");
    QCOMPARE(tags.countTagsForDocument("1"), 1);
    tags.removeDocumentTagAssociation("1", "7"); // nothing left to remove
    QCOMPARE(tags.countTagsForDocument("1"), 1);
    // Clears document 1 as a whole; the count of document 2 below shows that the removal stays
    // within the document named.
    tags.removeAssociatedTags("1");
    QCOMPARE(tags.countTagsForDocument("1"), 0);
    QCOMPARE(tags.countTagsForDocument("2"), 1);
}

void TestArchiveLinks::studyProtocols()
{
    ProtocolsQueryFilter protocols;
    const QVariantList linked = items(protocols.getAssociatedProtocols("2"));
    QCOMPARE(linked, (QVariantList{QVariantMap{{"id", "2"}, {"name", "Proto B"}}}));
    // Protocol ids arrive as strings, unlike the tag ids, which are ints.
    QCOMPARE(linked.at(0).toMap().value("id").typeId(), QMetaType::QString);
    QCOMPARE(items(protocols.getProtocols()).size(), 2);
    QCOMPARE(protocols.countProtocolsForStudy("1"), 2);
    protocols.removeStudyProtocolAssociation("1", "1");
    QCOMPARE(protocols.countProtocolsForStudy("1"), 1);
    QCOMPARE(protocols.countProtocolsForStudy("3"), 0);

    // The list searches names and descriptions.
    protocols.setConditions({QVariantMap{{"data_type", "custom"}, {"pattern", "second"}}});
    QCOMPARE(protocols.count(), 1);
}

void TestArchiveLinks::documentFiles()
{
    FilesQueryFilter files;
    QCOMPARE(files.countFilesForDocument(1), 0);
    QVERIFY(FilesQueryFilter::createDocumentFileAssociation(1, 1));
    QCOMPARE(files.countFilesForDocument(1), 1);
    {
        MessageCatcher quiet;
        // Keeping a pair that exists succeeds without a message, where creating it again is
        // refused. The count of 1 afterwards shows that no second link was made.
        QVERIFY(FilesQueryFilter::keepDocumentFileAssociation(1, 1));
        QVERIFY(quiet.messages().isEmpty());
    }
    QCOMPARE(files.countFilesForDocument(1), 1);
    QCOMPARE(items(files.getAssociatedFiles(1)), (QVariantList{"1-clip"}));
    QCOMPARE(items(files.getAssociatedDocuments(1)), (QVariantList{"1-IMT"}));
    files.removeDocumentFileAssociation(1, 1);
    QCOMPARE(files.countFilesForDocument(1), 0);
}

void TestArchiveLinks::previewAddThenUpdate()
{
    DocumentsPreviewsQueryFilter previews;
    const QString none = previews.getPreview(1);
    // Empty but not null means that the document has no preview; a null string is what
    // getPreview() returns when it can't read, as countsOnABrokenConnection() checks.
    QVERIFY(none.isEmpty() && !none.isNull());

    QVERIFY(DocumentsPreviewsQueryFilter::addPreview(1, "<p>first</p>"));
    // This catcher lives to the end of the test, so the last check covers both setPreview() calls
    // too.
    MessageCatcher catcher;
    QVERIFY(!DocumentsPreviewsQueryFilter::addPreview(1, "<p>second</p>"));
    QVERIFY(catcher.contains("DocumentsPreviewsQueryFilter::addPreview()"));
    QCOMPARE(previews.getPreview(1), QStringLiteral("<p>first</p>"));
    QVERIFY(DocumentsPreviewsQueryFilter::updatePreview(1, "<p>second</p>"));
    QCOMPARE(previews.getPreview(1), QStringLiteral("<p>second</p>"));
    QVERIFY(DocumentsPreviewsQueryFilter::updatePreview(2, "<p>no row</p>")); // ran, changed nothing
    QVERIFY(previews.getPreview(2).isEmpty());
    QVERIFY(DocumentsPreviewsQueryFilter::removePreview(1));
    QVERIFY(previews.getPreview(1).isEmpty());
    // Set makes the row, then replaces it.
    QVERIFY(DocumentsPreviewsQueryFilter::setPreview(1, "<p>made</p>"));
    QVERIFY(DocumentsPreviewsQueryFilter::setPreview(1, "<p>replaced</p>"));
    QCOMPARE(previews.getPreview(1), QStringLiteral("<p>replaced</p>"));
    QVERIFY(!catcher.contains("DocumentsPreviewsQueryFilter::setPreview()"));
}

void TestArchiveLinks::lastImport()
{
    LastImportQueryFilter import;
    QCOMPARE(import.getImport(), QString());
    QVERIFY(LastImportQueryFilter::addStudy(2));
    QVERIFY(LastImportQueryFilter::addStudy(3));
    // Adding study 2 again succeeds but leaves one entry: 2, 3, 2 reads back as "2, 3", and the
    // model counts 2 rows.
    QVERIFY(LastImportQueryFilter::addStudy(2));
    QCOMPARE(import.getImport(), QStringLiteral("2, 3"));
    import.refresh();
    QCOMPARE(import.count(), 2);
    QVERIFY(LastImportQueryFilter::clearImport());
    QCOMPARE(import.getImport(), QString());
}

void TestArchiveLinks::countsOnABrokenConnection()
{
    TagsQueryFilter tags;
    DocumentsPreviewsQueryFilter previews;
    // The filters are built while the archive is open, so the calls themselves meet the closed
    // connection. A count of -1 then stands for a failed read, apart from 0 for no links.
    closeArchive();
    MessageCatcher catcher;
    QCOMPARE(tags.countTagsForDocument("1"), -1);
    QVERIFY(catcher.contains("TagsQueryFilter::countTagsForDocument()"));
    QVERIFY(items(tags.getAssociatedTags("1")).isEmpty());
    QVERIFY(previews.getPreview(1).isNull());
    QVERIFY(!DocumentsPreviewsQueryFilter::addPreview(1, "x"));
    QVERIFY(!LastImportQueryFilter::clearImport());
    // Opened again so that cleanup() finds an open archive, as after the other tests.
    QVERIFY(openListFixture());
}

OVT_TEST_MAIN(TestArchiveLinks)
#include "tst_archivelinks.moc"
