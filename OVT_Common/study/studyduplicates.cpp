#include "study/studyentity.h"

#include "archive/filters/linkfilters.h"
#include "archive/ovt_storage.h"
#include "archive/statementrunner.h"
#include "plugin/documentfactory.h"
#include "study/studydocument.h"
#include "study/studyfile.h"

#include <QDebug>
#include <QSqlQuery>

// Same plug-in, same study type and same creation instant: patient, operators and documents do not
// count. The date is bound as a row write binds it, so an instant stored by this code matches.
QList<int> StudyEntity::getCollidingStudies(StudyEntity* study)
{
    QList<int> ids;
    if (!study)
        return ids;
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("StudyEntity::getCollidingStudies"),
                               QStringLiteral("SELECT id FROM studies WHERE plugin_uuid = :plugin_uuid AND "
                                              "study_type = :study_type  AND creation_date = :creation_date"),
                               {{QStringLiteral(":plugin_uuid"), study->plugin_uuid()},
                                {QStringLiteral(":study_type"), study->study_type()},
                                {QStringLiteral(":creation_date"), study->creation_date()}}))
        return ids;
    while (query.next())
        ids << query.value(0).toInt();
    return ids;
}

// The study is saved first (the logged operator becomes its last modifier), then the copy; when
// either fails the copy leaves the list, and the study may already have been saved.
bool StudyEntity::duplicateDoc(QObject* object, int docId)
{
    auto* factory = qobject_cast<DocumentFactory*>(object);
    if (!factory) {
        qDebug() << "StudyEntity::duplicateDoc: no plug-in given to copy document" << docId;
        return false;
    }
    StudyDocument* source = getDocumentFromId(docId);
    if (!source) {
        qDebug() << "StudyEntity::duplicateDoc: document" << docId << "is not a document of study" << id();
        return false;
    }
    StudyDocument* copy = factory->createPluginStudyDocument(source->getDocumentType());
    if (!copy) {
        qDebug() << "StudyEntity::duplicateDoc: the plug-in makes no document of type" << source->getDocumentType();
        return false;
    }
    // Reads the source's row and data file; a copy whose content did not load is refused by its save.
    copy->load(docId);
    copy->setId(-1);
    copy->setIdOvt(OVTModel::getAvailableID(QStringLiteral("documents"), source->idOvt()));
    addDocument(copy);
    for (const QVariant& entry : source->files()) {
        if (auto* file = entry.value<StudyFile*>())
            copy->addFile(file);
    }

    if (save(false) && copy->save(false)) {
        TagsQueryFilter tags;
        const QVariantList sourceTags = tags.getAssociatedTags(QString::number(docId)).toList();
        for (const QVariant& tag : sourceTags) {
            const int tagId = tag.toMap().value(QStringLiteral("id")).toInt();
            tags.associateTagToDocument(QString::number(tagId), QString::number(copy->id()));
        }
        return true;
    }

    archive::runStatement(QStringLiteral("StudyEntity::deleteAssociationWithTag"),
                          QStringLiteral("DELETE from documents_tags WHERE document_id = :document_id"),
                          {{QStringLiteral(":document_id"), copy->id()}});
    removeDocument(copy);
    return false;
}
