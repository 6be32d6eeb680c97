/*
 * Makes the archive's entities known to QML and hands their lists to a QML context. registerTypes
 * registers the types first and then, if it was given a context, has publishLists create the
 * models and filters. registerRules stands apart so that a form can use the validator without an
 * open archive. Types must be registered before a QML document that imports them is loaded.
 */
#include "archive/archivetypes.h"

#include "archive/filters/linkfilters.h"
#include "archive/filters/listfilters.h"
#include "archive/institute.h"
#include "archive/listrowsearch.h"
#include "archive/ovtquerymodel.h"
#include "archive/patient.h"
#include "archive/protocol.h"
#include "archive/tag.h"
#include "archive/user.h"
#include "archive/usernamevalidator.h"

#include <QMetaType>
#include <QQmlContext>
#include <QtQml/qqml.h>

namespace {

// The import name shared by all registrations here; QML documents name it in their import line, so
// a change here must be made there too.
constexpr const char* module = "Nuvrel";

// Registers T twice: the pointer under its text name, so that Qt can find the meta type by that
// string, and the class as a type QML can create. T must therefore be a QObject with a default
// constructor.
template <typename T>
void registerEntity(const char* pointerName, const char* qmlName)
{
    qRegisterMetaType<T*>(pointerName);
    qmlRegisterType<T>(module, 1, 0, qmlName);
}

} // namespace

void archivetypes::registerTypes(QQmlContext* context)
{
    qmlRegisterType<OVTQueryModel>(module, 1, 0, "OVTQueryModel");
    qmlRegisterType<ListRowSearch>(module, 1, 0, "ListRowSearch");
    registerEntity<User>("User*", "User");
    registerEntity<Patient>("Patient*", "Patient");
    registerEntity<Institute>("Institute*", "Institute");
    registerEntity<Protocol>("Protocol*", "Protocol");
    registerEntity<Tag>("Tag*", "Tag");
    registerRules();
    if (context)
        publishLists(context);
}

void archivetypes::registerRules()
{
    qmlRegisterType<UsernameValidator>(module, 1, 0, "UsernameValidator");
}

// The context must not be null; registerTypes checks that before calling. setContextProperty takes
// no ownership, which is why the context is also passed to each constructor and getDataModel call.
// QML finds these objects by the property strings at run time, so a renamed one breaks its
// bindings without a compile error. A second call on the same context would build a second set of
// objects.
void archivetypes::publishLists(QQmlContext* context)
{
    context->setContextProperty(QStringLiteral("userModel"), User::getDataModel(context));
    context->setContextProperty(QStringLiteral("patientsModel"), Patient::getDataModel(context));
    context->setContextProperty(QStringLiteral("instituteModel"), Institute::getDataModel(context));
    context->setContextProperty(QStringLiteral("protocolsFilter"), new ProtocolsQueryFilter(context));
    context->setContextProperty(QStringLiteral("docPreviewsFilter"), new DocumentsPreviewsQueryFilter(context));
    context->setContextProperty(QStringLiteral("studyFilter"), new StudyQueryFilter(context));
    // Two lists of their own: the archive's and the one of a single study.
    context->setContextProperty(QStringLiteral("documentFilter"), new DocumentQueryFilter(context));
    context->setContextProperty(QStringLiteral("documentSingleStudyFilter"), new DocumentQueryFilter(context));
    context->setContextProperty(QStringLiteral("patientFilter"), new PatientQueryFilter(context));
    context->setContextProperty(QStringLiteral("tagsFilter"), new TagsQueryFilter(context));
    context->setContextProperty(QStringLiteral("filesFilter"), new FilesQueryFilter(context));
    context->setContextProperty(QStringLiteral("lastImportFilter"), new LastImportQueryFilter(context));
    context->setContextProperty(QStringLiteral("protocolModel"), Protocol::getDataModel(context));
    context->setContextProperty(QStringLiteral("tagModel"), Tag::getDataModel(context));
}
