// The settings service's last-used choices of study creation and the small lookups of the review
// views: rows of archive tables, so they live with the archive and settings/ stays free of it.

#include "settings/settingsmanager.h"

#include "archive/ovt_storage.h"
#include "archive/statementrunner.h"

#include <QDebug>
#include <QSqlQuery>

namespace {

using archive::runStatement;

// Every column of every row, as texts, one after another.
QStringList allTexts(const QString& sql, const QString& id, int columns, const char* where)
{
    QStringList texts;
    QSqlQuery query(*storage::db());
    if (!runStatement(query, QLatin1String(where), sql, {{QStringLiteral(":id"), id}}))
        return texts;
    while (query.next()) {
        for (int column = 0; column < columns; ++column)
            texts << query.value(column).toString();
    }
    return texts;
}

} // namespace

void SettingsManager::saveLastInstitute(const QString& id)
{
    runStatement(QStringLiteral("SettingsManager::saveLastInstitute()"),
                 QStringLiteral("INSERT INTO lastinstitute (inst_id) VALUES (:id)"), {{QStringLiteral(":id"), id}});
}

// The time stamp holds whole seconds; among choices of the same second the later row is the newer.
QVariant SettingsManager::retrieveLastInstitute() const
{
    QStringList ids;
    QSqlQuery query(*storage::db());
    if (runStatement(query, QStringLiteral("SettingsManager::retrieveLastInstitute()"),
                     QStringLiteral("SELECT inst_id FROM lastinstitute ORDER BY lastlog DESC, id DESC LIMIT 10"))) {
        while (query.next())
            ids << query.value(0).toString();
    }
    return ids;
}

void SettingsManager::deleteLastInstitute(const QString& id)
{
    runStatement(QStringLiteral("SettingsManager::deleteLastInstitute()"),
                 QStringLiteral("DELETE FROM lastinstitute WHERE inst_id = :id"), {{QStringLiteral(":id"), id}});
}

QVariant SettingsManager::retrieveLastProtocols() const
{
    QVariantList protocols;
    QSqlQuery query(*storage::db());
    if (runStatement(query, QStringLiteral("SettingsManager::retrieveLastProtocols()"),
                     QStringLiteral("SELECT protocol_id, name from (lastProtocols JOIN protocols) "
                                    "WHERE protocols.id = lastProtocols.protocol_id"))) {
        while (query.next()) {
            protocols << QVariantMap{{QStringLiteral("id"), query.value(0).toString()},
                                     {QStringLiteral("name"), query.value(1).toString()}};
        }
    }
    return protocols;
}

void SettingsManager::clearLastProtocols()
{
    runStatement(QStringLiteral("SettingsManager::clearLastProtocols()"), QStringLiteral("DELETE FROM lastProtocols"));
}

void SettingsManager::insertLastProtocol(const QString& id)
{
    runStatement(QStringLiteral("SettingsManager::addLastProtocol()"),
                 QStringLiteral("INSERT INTO lastProtocols VALUES (:id)"), {{QStringLiteral(":id"), id}});
}

void SettingsManager::saveLastImageCropInfos(QSize img_size, QRect crop_rect)
{
    runStatement(QStringLiteral("SettingsManager::saveLastImageCropInfos()"),
                 QStringLiteral("INSERT INTO laststudydata (image_w, image_h, crop_x, crop_y, crop_w, crop_h) "
                                "VALUES (:image_w, :image_h, :crop_x, :crop_y, :crop_w, :crop_h)"),
                 {{QStringLiteral(":image_w"), img_size.width()},
                  {QStringLiteral(":image_h"), img_size.height()},
                  {QStringLiteral(":crop_x"), crop_rect.left()},
                  {QStringLiteral(":crop_y"), crop_rect.top()},
                  {QStringLiteral(":crop_w"), crop_rect.width()},
                  {QStringLiteral(":crop_h"), crop_rect.height()}});
}

QVariantMap SettingsManager::retrieveLastImageCropInfos() const
{
    static const char* const columns[] = {"image_w", "image_h", "crop_x", "crop_y", "crop_w", "crop_h"};
    QVariantMap crop;
    QSqlQuery query(*storage::db());
    if (!runStatement(query, QStringLiteral("SettingsManager::retrieveLastImageCropInfos()"),
                      QStringLiteral("SELECT image_w, image_h, crop_x, crop_y, crop_w, crop_h FROM laststudydata "
                                     "ORDER BY id DESC LIMIT 1")))
        return crop;
    if (query.next()) {
        for (int column = 0; column < 6; ++column)
            crop.insert(QLatin1String(columns[column]), query.value(column).toString());
    }
    qDebug() << "resulting map = " << crop;
    return crop;
}

void SettingsManager::deleteLastImageCropInfos()
{
    runStatement(QStringLiteral("SettingsManager::deleteLastImageCropInfos()"),
                 QStringLiteral("DELETE FROM laststudydata"));
}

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
    return allTexts(QStringLiteral("SELECT study_type FROM studies WHERE id = :id"), id, 1,
                    "SettingsManager::retrieveStudyType()")
        .value(0);
}
