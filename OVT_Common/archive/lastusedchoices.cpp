// The settings service's last-used choices of study creation and the small lookups of the review
// views: rows of archive tables, so they live with the archive and settings/ stays free of it.

#include "settings/settingsmanager.h"

#include "archive/ovt_storage.h"

#include <QDebug>
#include <QSqlQuery>

#include <initializer_list>
#include <utility>

namespace {

using Binding = std::pair<const char*, QVariant>;

// Prepares and runs `sql` with every value bound by name; a failure is logged under `where`.
bool run(QSqlQuery& query, const QString& sql, std::initializer_list<Binding> bindings, const char* where)
{
    bool ok = query.prepare(sql);
    if (ok) {
        for (const Binding& binding : bindings)
            query.bindValue(QLatin1String(binding.first), binding.second);
        ok = query.exec();
    }
    if (!ok)
        storage::queryFailed(QLatin1String(where), query);
    return ok;
}

void execute(const QString& sql, std::initializer_list<Binding> bindings, const char* where)
{
    QSqlQuery query(*storage::db());
    run(query, sql, bindings, where);
}

// Every column of every row, as texts, one after another.
QStringList allTexts(const QString& sql, const QString& id, int columns, const char* where)
{
    QStringList texts;
    QSqlQuery query(*storage::db());
    if (!run(query, sql, {{":id", id}}, where))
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
    execute(QStringLiteral("INSERT INTO lastinstitute (inst_id) VALUES (:id)"), {{":id", id}},
            "SettingsManager::saveLastInstitute()");
}

// The time stamp holds whole seconds; among choices of the same second the later row is the newer.
QVariant SettingsManager::retrieveLastInstitute() const
{
    QStringList ids;
    QSqlQuery query(*storage::db());
    if (run(query, QStringLiteral("SELECT inst_id FROM lastinstitute ORDER BY lastlog DESC, id DESC LIMIT 10"), {},
            "SettingsManager::retrieveLastInstitute()")) {
        while (query.next())
            ids << query.value(0).toString();
    }
    return ids;
}

void SettingsManager::deleteLastInstitute(const QString& id)
{
    execute(QStringLiteral("DELETE FROM lastinstitute WHERE inst_id = :id"), {{":id", id}},
            "SettingsManager::deleteLastInstitute()");
}

QVariant SettingsManager::retrieveLastProtocols() const
{
    QVariantList protocols;
    QSqlQuery query(*storage::db());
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

void SettingsManager::clearLastProtocols()
{
    execute(QStringLiteral("DELETE FROM lastProtocols"), {}, "SettingsManager::clearLastProtocols()");
}

void SettingsManager::insertLastProtocol(const QString& id)
{
    execute(QStringLiteral("INSERT INTO lastProtocols VALUES (:id)"), {{":id", id}},
            "SettingsManager::addLastProtocol()");
}

void SettingsManager::saveLastImageCropInfos(QSize img_size, QRect crop_rect)
{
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
    static const char* const columns[] = {"image_w", "image_h", "crop_x", "crop_y", "crop_w", "crop_h"};
    QVariantMap crop;
    QSqlQuery query(*storage::db());
    if (!run(query,
             QStringLiteral("SELECT image_w, image_h, crop_x, crop_y, crop_w, crop_h FROM laststudydata "
                            "ORDER BY id DESC LIMIT 1"),
             {}, "SettingsManager::retrieveLastImageCropInfos()"))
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
    execute(QStringLiteral("DELETE FROM laststudydata"), {}, "SettingsManager::deleteLastImageCropInfos()");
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
