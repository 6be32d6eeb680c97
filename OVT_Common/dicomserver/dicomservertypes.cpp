#include "dicomserver/dicomservertypes.h"

#include "dicomserver/dicommanager.h"

#include <QQmlContext>
#include <QtQml/qqml.h>

void dicomservertypes::registerTypes()
{
    // Views only read the lists the manager holds.
    qmlRegisterUncreatableType<DicomInstanceModel>("Nuvrel", 1, 0, "DicomInstanceModel",
                                                   QStringLiteral("The instance list belongs to dicomManager"));
    qmlRegisterUncreatableType<DicomPatientModel>("Nuvrel", 1, 0, "DicomPatientModel",
                                                  QStringLiteral("The patient list belongs to dicomManager"));
}

void dicomservertypes::publishManager(QQmlContext* context)
{
    context->setContextProperty(QStringLiteral("dicomManager"), new DicomManager(context));
}
