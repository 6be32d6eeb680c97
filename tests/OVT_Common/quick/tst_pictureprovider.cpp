/*
 * Checks how pictures from the archive are scaled and served to QML. The fitting tests call
 * archive::fittedPicture directly; the request tests then use that function to compute the image
 * they expect from PictureProvider, so a fault in fitting shows first in the fitting tests. The
 * tests share one open archive, whose institutes are deleted before each of them. Qt Test runs the
 * slots in the order they are declared, and the last one renames a table that earlier ones read.
 */
#include "ovt_testmain.h"

#include "archive/institute.h"
#include "archive/ovt_storage.h"
#include "archive/recordpicture.h"
#include "quick/pictureprovider.h"

#include <QBuffer>
#include <QQmlEngine>
#include <QTemporaryFile>
#include <QtConcurrent>

using namespace ovt::test;

namespace {

// The source picture is twice as wide as high and fully opaque, so transparent rows in a result
// can only come from the padding added around it.
QImage picture400x200()
{
    QImage image(400, 200, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40));
    return image;
}

// PNG keeps the pixels without loss, so a picture that went through the archive can be compared
// exactly with picture400x200().
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A name such as "tag" gives :/OVT_Common/images/default_tag.png. A name without a resource gives
// a null image, not an error.
QImage defaultPicture(const char* name)
{
    return QImage(QStringLiteral(":/OVT_Common/images/default_%1.png").arg(QLatin1String(name)));
}

// Rows [from, to) of the image are fully transparent, or fully opaque.
bool rowsAre(const QImage& image, int from, int to, int alpha)
{
    // The range is half open, so an empty one (from equal to to) passes. The fitting rows with a
    // band of 0 rely on this.
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != alpha)
                return false;
        }
    }
    return true;
}

} // namespace

class TestPictureProvider : public QObject
{
    Q_OBJECT

    // The rights a logged-in operator with read and write permission has; without a check nothing is
    // allowed.
    PermissionScope m_rights{true, true};

private slots:
    void initTestCase() { QVERIFY(openFreshArchive()); }
    void cleanupTestCase() { closeArchive(); }
    // Runs before each test function and each data row, so institutes saved by one row are gone in
    // the next.
    void init() { QVERIFY(execSql(QStringLiteral("DELETE FROM institutes"))); }

    void defaultPicturesAreBuiltIn()
    {
        // The later tests compare against these images. Without this check a missing resource
        // would make the expected image null or transparent.
        for (const char* name : {"operator", "institute", "protocol", "tag"})
            QVERIFY2(!defaultPicture(name).isNull(), name);
    }

    void fitting_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("band"); // transparent rows at top and bottom; -1: none checked

        // The 400x200 picture scales to 160x80, which leaves (160 - 80) / 2 = 40 transparent rows
        // above and 40 below.
        QTest::newRow("square request") << QSize(160, 160) << QSize(160, 160) << 40;
        // A side of 0 is left open and follows from the aspect: 100 high gives 200 wide.
        QTest::newRow("height only") << QSize(0, 100) << QSize(200, 100) << 0;
        QTest::newRow("width only") << QSize(100, 0) << QSize(100, 50) << 0;
        QTest::newRow("exact aspect") << QSize(200, 100) << QSize(200, 100) << 0;
        QTest::newRow("no size") << QSize() << QSize(400, 200) << 0;
        QTest::newRow("both zero") << QSize(0, 0) << QSize(400, 200) << 0;
        // A negative side makes the whole request count as no size, although the height of 100 is
        // usable by itself.
        QTest::newRow("negative width") << QSize(-5, 100) << QSize(400, 200) << 0;
        // Small pictures are enlarged as well: 800x400 within 800x800 leaves bands of (800 - 400)
        // / 2 = 200 rows.
        QTest::newRow("larger") << QSize(800, 800) << QSize(800, 800) << 200;
    }

    void fitting()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, size);
        QFETCH(int, band);
        const QImage image = archive::fittedPicture(picture400x200(), requested);
        QCOMPARE(image.size(), size);
        QVERIFY(rowsAre(image, 0, band, 0));
        // For the square request these are rows 40 to 119. Together with the two checks around it,
        // each row of the image is covered once.
        QVERIFY(rowsAre(image, band, size.height() - band, 255));
        QVERIFY(rowsAre(image, size.height() - band, size.height(), 0));
        QCOMPARE(QColor(image.pixel(size.width() / 2, size.height() / 2)), QColor(200, 30, 40));
    }

    void fittingNothing()
    {
        // With both sides given there is a canvas to return even without a picture. With a side
        // open, as below, a null picture has no aspect to derive it from, and the result is null.
        const QImage transparent = archive::fittedPicture(QImage(), QSize(50, 40));
        QCOMPARE(transparent.size(), QSize(50, 40));
        QVERIFY(rowsAre(transparent, 0, 40, 0));
        QVERIFY(archive::fittedPicture(QImage(), QSize(0, 100)).isNull());
        QVERIFY(archive::fittedPicture(QImage(), QSize()).isNull());
    }

    void requests_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("serves"); // "stored", a default picture's name, or "null"

        // The names in braces stand for row ids that exist only after the institutes are saved;
        // requests() puts the numbers in.
        QTest::newRow("stored picture") << QStringLiteral("institutes/{pictured}") << QStringLiteral("stored");
        QTest::newRow("no picture") << QStringLiteral("institutes/{plain}") << QStringLiteral("institute");
        QTest::newRow("no such row") << QStringLiteral("institutes/999") << QStringLiteral("institute");
        QTest::newRow("no row id") << QStringLiteral("institutes") << QStringLiteral("institute");
        QTest::newRow("row id no number") << QStringLiteral("institutes/x") << QStringLiteral("institute");
        // Taken as SQL, this condition would match any row, the pictured institute among them, and
        // could serve its picture instead of the default.
        QTest::newRow("row id is data") << QStringLiteral("institutes/1 OR 1=1") << QStringLiteral("institute");
        QTest::newRow("system tag") << QStringLiteral("tags/-1") << QStringLiteral("tag");
        QTest::newRow("operator") << QStringLiteral("operators/1") << QStringLiteral("operator");
        QTest::newRow("protocol") << QStringLiteral("protocols/1") << QStringLiteral("protocol");
        // Tables that have no pictures give a null image, while a known picture table with an
        // unusable row gives its default picture.
        QTest::newRow("table without pictures") << QStringLiteral("patients/3") << QStringLiteral("null");
        QTest::newRow("studies") << QStringLiteral("studies/1") << QStringLiteral("null");
        QTest::newRow("table is data") << QStringLiteral("tags;DROP TABLE tags/1") << QStringLiteral("null");
        QTest::newRow("empty") << QString() << QStringLiteral("null");
    }

    void requests()
    {
        QFETCH(QString, id);
        QFETCH(QString, serves);
        Institute pictured;
        pictured.set_name(QStringLiteral("Pictured"));
        Institute plain;
        plain.set_name(QStringLiteral("Plain"));
        QVERIFY(pictured.save() && plain.save());
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(pngBytes(picture400x200()));
        file.close();
        QVERIFY(pictured.saveImage(QUrl::fromLocalFile(file.fileName())));

        const QSize requested(160, 160);
        // An unlikely start value, which shows below that requestImage leaves the caller's size
        // untouched.
        QSize size(-7, -7);
        QString imageId = id;
        imageId.replace(QLatin1String("{pictured}"), QString::number(pictured.id()));
        imageId.replace(QLatin1String("{plain}"), QString::number(plain.id()));
        const QImage image = PictureProvider::pictureProvider()->requestImage(imageId, &size, requested);
        QCOMPARE(size, QSize(-7, -7));
        if (serves == QLatin1String("null"))
            QVERIFY(image.isNull());
        else if (serves == QLatin1String("stored"))
            QCOMPARE(image, archive::fittedPicture(picture400x200(), requested));
        else
            QCOMPARE(image, archive::fittedPicture(defaultPicture(qPrintable(serves)), requested));
        // The tags must still be there in full number, also after the row whose id carries a DROP
        // TABLE statement.
        QCOMPARE(rowCount(QStringLiteral("tags")), 6);
    }

    void removedPictureServesDefault()
    {
        Institute institute;
        institute.set_name(QStringLiteral("Logo"));
        QVERIFY(institute.save());
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(pngBytes(picture400x200()));
        file.close();
        QVERIFY(institute.saveImage(QUrl::fromLocalFile(file.fileName())));
        const QString id = QStringLiteral("institutes/%1").arg(institute.id());
        PictureProvider* provider = PictureProvider::pictureProvider();
        QCOMPARE(provider->requestImage(id, nullptr, QSize()).size(), QSize(400, 200));

        // An empty URL takes the stored picture away, and the same id must serve the default at
        // once, not an earlier result.
        QVERIFY(institute.saveImage(QUrl()));
        QCOMPARE(provider->requestImage(id, nullptr, QSize()), defaultPicture("institute"));
    }

    void unreadableBytesGiveTransparentImage()
    {
        Institute institute;
        institute.set_name(QStringLiteral("Broken"));
        QVERIFY(institute.save());
        // The bytes go in by SQL because the column has to hold something that is present but is
        // no image. That differs from having no picture: the answer is a transparent image of the
        // requested size, not the default.
        QVERIFY(
            execSql(QStringLiteral("UPDATE institutes SET picture = X'00010203' WHERE id = %1").arg(institute.id())));
        const QImage image = PictureProvider::pictureProvider()->requestImage(
            QStringLiteral("institutes/%1").arg(institute.id()), nullptr, QSize(30, 30));
        QCOMPARE(image.size(), QSize(30, 30));
        QVERIFY(rowsAre(image, 0, 30, 0));
    }

    // Views that load asynchronously ask on Qt's image loading thread.
    void requestsFromAnotherThread()
    {
        Institute institute;
        institute.set_name(QStringLiteral("Threaded"));
        QVERIFY(institute.save());
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(pngBytes(picture400x200()));
        file.close();
        QVERIFY(institute.saveImage(QUrl::fromLocalFile(file.fileName())));
        const QString id = QStringLiteral("institutes/%1").arg(institute.id());

        // blockingMapped runs the four requests on pool threads and returns when they are done, so
        // capturing the local id by reference holds.
        const QList<QImage> images = QtConcurrent::blockingMapped(QList<int>{1, 2, 3, 4}, [&id](int) {
            return PictureProvider::pictureProvider()->requestImage(id, nullptr, QSize(0, 100));
        });
        for (const QImage& image : images)
            QCOMPARE(image, archive::fittedPicture(picture400x200(), QSize(0, 100)));
    }

    void oneInstanceUntilAnEngineDeletesIt()
    {
        PictureProvider* provider = PictureProvider::pictureProvider();
        QCOMPARE(PictureProvider::pictureProvider(), provider);
        QCOMPARE(provider->imageType(), QQmlImageProviderBase::Image);
        {
            // addImageProvider hands the provider to the engine, which deletes it at the end of
            // this block. The pointer taken above must not be used after that.
            QQmlEngine engine;
            engine.addImageProvider(QLatin1String(PictureProvider::providerName), provider);
            // The written-out name ties down the value of providerName, which is part of the image
            // URLs in QML.
            QCOMPARE(engine.imageProvider(QStringLiteral("provider")), provider);
        }
        // The engine owned and deleted it; a later caller gets a working instance, not a dangling one.
        PictureProvider* fresh = PictureProvider::pictureProvider();
        QVERIFY(fresh);
        QVERIFY(fresh->requestImage(QStringLiteral("tags/-1"), nullptr, QSize()) == defaultPicture("tag"));
    }

    // Last: it takes a table away.
    void failedStatementServesDefault()
    {
        // With the table renamed the provider's statement itself fails, unlike the earlier rows
        // where it merely finds nothing. The caller still gets the default picture, and the
        // failure shows in the log.
        QVERIFY(execSql(QStringLiteral("ALTER TABLE protocols RENAME TO protocols_gone")));
        MessageCatcher catcher;
        const QImage image = PictureProvider::pictureProvider()->requestImage(QStringLiteral("protocols/1"), nullptr,
                                                                              QSize(0, 64));
        QCOMPARE(image, archive::fittedPicture(defaultPicture("protocol"), QSize(0, 64)));
        QVERIFY(catcher.contains(QStringLiteral("PictureProvider::requestImage")));
    }
};

OVT_TEST_MAIN(TestPictureProvider)
#include "tst_pictureprovider.moc"
