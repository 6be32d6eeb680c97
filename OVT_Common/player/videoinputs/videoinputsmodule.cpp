// The system's video inputs from Qt Multimedia, in a module of its own that the common library loads on
// the first listing (player/videoinputs.cpp): Qt Multimedia and the sound libraries it pulls in stay
// out of every run that lists no grabber.

#include "player/videoinput.h"

#include <QCameraDevice>
#include <QList>
#include <QMediaDevices>

extern "C" __attribute__((visibility("default"))) void ovt_listVideoInputs(QList<VideoInput>* inputs)
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice& camera : cameras)
        inputs->append({camera.description(), QString::fromUtf8(camera.id())});
}
