// The last-used choices of study creation, the small lookups of the review views and the version
// information of the build.

#include "settings/settingsmanager.h"

#include "archive/ovt_storage.h"

#include <QDebug>
#include <QDir>
#include <QSqlQuery>

#include <initializer_list>
#include <utility>

namespace {

// Must stay in ISO form, since softwareReleaseDate() parses it as such; text that does not parse
// gives an invalid date and an empty fabrication date.
constexpr const char* releaseDate = "2026-04-24";

using Binding = std::pair<const char*, QVariant>;

// Prepares and runs `sql` with every value bound by name; a failure is logged under `where`.
bool run(QSqlQuery& query, const QString& sql, std::initializer_list<Binding> bindings, const char* where)
{
    // When prepare fails, binding and exec are skipped, so the query still holds the error of
    // prepare when it is logged.
    bool ok = query.prepare(sql);
    if (ok) {
        // Values are bound by name, so their order in the list does not matter, but each name
        // needs its leading colon and must match a placeholder of the SQL.
        for (const Binding& binding : bindings)
            query.bindValue(QLatin1String(binding.first), binding.second);
        ok = query.exec();
    }
    if (!ok)
        storage::queryFailed(QLatin1String(where), query);
    return ok;
}

// For statements that return no rows. The result of run() is dropped, so a caller learns of a
// failure only through the log.
void execute(const QString& sql, std::initializer_list<Binding> bindings, const char* where)
{
    // The pointer is dereferenced at once, so the archive's connection must exist before a choice
    // is saved or deleted.
    QSqlQuery query(*storage::db());
    run(query, sql, bindings, where);
}

// Every column of every row, as texts, one after another.
QStringList allTexts(const QString& sql, const QString& id, int columns, const char* where)
{
    QStringList texts;
    QSqlQuery query(*storage::db());
    // A failed query and an unknown id look the same to the caller: both give an empty list.
    if (!run(query, sql, {{":id", id}}, where))
        return texts;
    while (query.next()) {
        // `columns` must equal the number of selected columns. A NULL becomes an empty text and
        // keeps its place, so an operator without a middle name still gives three entries.
        for (int column = 0; column < columns; ++column)
            texts << query.value(column).toString();
    }
    return texts;
}

QStringList buildVersionParts()
{
    return QString::fromLatin1(storage::buildVersion).split(u'.');
}

} // namespace

// Only inst_id is written; the order in retrieveLastInstitute() relies on the table itself filling
// lastlog and id.
void SettingsManager::saveLastInstitute(const QString& id)
{
    execute(QStringLiteral("INSERT INTO lastinstitute (inst_id) VALUES (:id)"), {{":id", id}},
            "SettingsManager::saveLastInstitute()");
}

// The time stamp holds whole seconds; among choices of the same second the later row is the newer.
QVariant SettingsManager::retrieveLastInstitute() const
{
    QStringList ids;
    QSqlQuery query(*storage::db());
    // The limit applies after the sort, so it is the oldest choices that fall away beyond ten.
    if (run(query, QStringLiteral("SELECT inst_id FROM lastinstitute ORDER BY lastlog DESC, id DESC LIMIT 10"), {},
            "SettingsManager::retrieveLastInstitute()")) {
        while (query.next())
            ids << query.value(0).toString();
    }
    return ids;
}

// Deletes by institute, not by row: an institute chosen several times leaves the list altogether.
void SettingsManager::deleteLastInstitute(const QString& id)
{
    execute(QStringLiteral("DELETE FROM lastinstitute WHERE inst_id = :id"), {{":id", id}},
            "SettingsManager::deleteLastInstitute()");
}

QVariant SettingsManager::retrieveLastProtocols() const
{
    QVariantList protocols;
    QSqlQuery query(*storage::db());
    // The condition makes this an inner join: a remembered protocol whose id is no longer in
    // protocols is left out. No order is asked for, so callers must not rely on one.
    if (run(query,
            QStringLiteral("SELECT protocol_id, name from (lastProtocols JOIN protocols) "
                           "WHERE protocols.id = lastProtocols.protocol_id"),
            {}, "SettingsManager::retrieveLastProtocols()")) {
        while (query.next()) {
            protocols << QVariantMap{{QStringLiteral("id"), query.value(0).toString()},
                                     {QStringLiteral("name"), query.value(1).toString()}};
        }
    }
    return protocols;
}

// Inserting only adds rows, so this has to run before the protocols of a new study are inserted,
// or those of the previous study stay in the list.
void SettingsManager::clearLastProtocols()
{
    execute(QStringLiteral("DELETE FROM lastProtocols"), {}, "SettingsManager::clearLastProtocols()");
}

void SettingsManager::insertLastProtocol(const QString& id)
{
    // There is no column list, so the statement fits only a table with exactly one column; adding
    // a column to lastProtocols would make it fail.
    execute(QStringLiteral("INSERT INTO lastProtocols VALUES (:id)"), {{":id", id}},
            "SettingsManager::addLastProtocol()");
}

// Adds a row and leaves earlier crops in place; retrieveLastImageCropInfos() picks the one with
// the highest id.
void SettingsManager::saveLastImageCropInfos(QSize img_size, QRect crop_rect)
{
    // Width and height are stored because QRect::right() is one less than left plus width: a crop
    // at 10 that is 100 wide has right() 109.
    execute(QStringLiteral("INSERT INTO laststudydata (image_w, image_h, crop_x, crop_y, crop_w, crop_h) "
                           "VALUES (:image_w, :image_h, :crop_x, :crop_y, :crop_w, :crop_h)"),
            {{":image_w", img_size.width()},
             {":image_h", img_size.height()},
             {":crop_x", crop_rect.left()},
             {":crop_y", crop_rect.top()},
             {":crop_w", crop_rect.width()},
             {":crop_h", crop_rect.height()}},
            "SettingsManager::saveLastImageCropInfos()");
}

QVariantMap SettingsManager::retrieveLastImageCropInfos() const
{
    // These keys are matched to the values by position, so they must keep the order of the SELECT
    // below and the loop's count of six.
    static const char* const columns[] = {"image_w", "image_h", "crop_x", "crop_y", "crop_w", "crop_h"};
    QVariantMap crop;
    QSqlQuery query(*storage::db());
    if (!run(query,
             QStringLiteral("SELECT image_w, image_h, crop_x, crop_y, crop_w, crop_h FROM laststudydata "
                            "ORDER BY id DESC LIMIT 1"),
             {}, "SettingsManager::retrieveLastImageCropInfos()"))
        return crop;
    // Without a row the map stays without keys, so callers test for an empty map and not for empty
    // values.
    if (query.next()) {
        for (int column = 0; column < 6; ++column)
            crop.insert(QLatin1String(columns[column]), query.value(column).toString());
    }
    qDebug() << "resulting map = " << crop;
    return crop;
}

// Empties the whole table, not just the newest row; otherwise the crop before it would come up as
// the last one.
void SettingsManager::deleteLastImageCropInfos()
{
    execute(QStringLiteral("DELETE FROM laststudydata"), {}, "SettingsManager::deleteLastImageCropInfos()");
}

// Gives first, middle and last name in that order, or an empty list for an unknown id, so check
// the length before indexing.
QVariant SettingsManager::retrieveOperator(const QString& id) const
{
    return allTexts(QStringLiteral("SELECT first_name, middle_name, last_name FROM operators WHERE id = :id"), id, 3,
                    "SettingsManager::retrieveOperator()");
}

QVariant SettingsManager::retrieveInstitute(const QString& id) const
{
    return allTexts(QStringLiteral("SELECT name, address_city FROM institutes WHERE id = :id"), id, 2,
                    "SettingsManager::retrieveInstitute()");
}

QVariant SettingsManager::retrieveStudyType(const QString& id) const
{
    // value(0) takes the single text out of the list and gives an empty text when the id is
    // unknown, where at(0) would be out of range.
    return allTexts(QStringLiteral("SELECT study_type FROM studies WHERE id = :id"), id, 1,
                    "SettingsManager::retrieveStudyType()")
        .value(0);
}

QString SettingsManager::generateId_data(const QDateTime& dateTime, const QString& prefix)
{
    // UTC keeps the codes independent of time zone and daylight saving: 14:05 at UTC+2 is written
    // with hour 12. The same prefix within the same millisecond gives the same code.
    return prefix + dateTime.toUTC().toString(QStringLiteral("yyMMddhhmmsszzz"));
}

QStringList SettingsManager::getFilesList(const QUrl& filePath, const QStringList& extensions)
{
    const QDir folder(filePath.toLocalFile());
    // QDir::Dirs, unlike AllDirs, puts folder names through the patterns too. Matching ignores
    // case, so "*.jpg" also finds "A.JPG"; an empty pattern list lets everything through.
    return folder.entryList(extensions, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QString SettingsManager::getSupportedVideoFileExts()
{
    // One text with blanks between the patterns; it must be split before it can serve as the list
    // getFilesList() takes.
    return QStringLiteral("*.webm *.mkv *.avi *.mov *.qt *.wmv *.mp4 *.m4p *.m4v *.mpg *.mp2 *.mpeg *.mpe *.m2v "
                          "*.3gp *.3g2 *.ogg *.ogv *.ogm *.ts");
}

QString SettingsManager::getSupportedImageFileExts()
{
    return QStringLiteral("*.jpg *.jpeg *.tif *.gif *.bmp *.png");
}

QString SettingsManager::getDicomFileExts()
{
    return QStringLiteral("*.dcm");
}

QString SettingsManager::getStartingFile()
{
    return QStringLiteral("/Path/file.mp4");
}

QString SettingsManager::softwareVersion()
{
    const QStringList parts = buildVersionParts();
    return QStringLiteral("%1 (build %2)").arg(parts.mid(0, 3).join(u'.'), parts.value(3));
}

QDate SettingsManager::softwareReleaseDate()
{
    return QDate::fromString(QLatin1String(releaseDate), Qt::ISODate);
}

QString SettingsManager::fabricationDateUDI()
{
    return softwareReleaseDate().toString(QStringLiteral("yyyy-MM"));
}

QString SettingsManager::copyrightStatement()
{
    return QStringLiteral("Copyright \u00A9 2026 the Orvanta developers. All rights reserved.");
}

// Two digits for each of major, minor and patch: 5.0.1 gives 050001.
QString SettingsManager::softwareVersionUDI()
{
    const QStringList parts = buildVersionParts();
    QString digits;
    // value() gives an empty text for a missing part, which counts as 0 and becomes "00". Two is
    // the least width, not the most: 100 would take three digits.
    for (int i = 0; i < 3; ++i)
        digits += QStringLiteral("%1").arg(parts.value(i).toInt(), 2, 10, QLatin1Char('0'));
    return digits;
}
