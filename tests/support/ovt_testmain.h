#pragma once

#include "ovt_testsupport.h"

#include <QApplication>
#include <QtTest>

// Like QTEST_MAIN, with the user's folders pointed at a temporary folder of the test's own.
#define OVT_TEST_MAIN(TestObject)                                                                   \
    int main(int argc, char** argv)                                                                 \
    {                                                                                               \
        ovt::test::isolateUserFolders();                                                            \
        QApplication app(argc, argv);                                                               \
        QApplication::setApplicationName(QStringLiteral("Orvanta"));                               \
        QApplication::setOrganizationName(QString());                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                    \
        TestObject tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                  \
        return QTest::qExec(&tc, argc, argv);                                                       \
    }
