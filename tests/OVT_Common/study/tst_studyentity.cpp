#include "ovt_testmain.h"
class T : public QObject { Q_OBJECT };
OVT_TEST_MAIN(T)
#include "tst_studyentity.moc"
