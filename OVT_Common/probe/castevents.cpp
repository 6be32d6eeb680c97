#include "probe/castevents.h"

namespace event {

Image::Image(QByteArray bytes, qint32 width, qint32 height, qint32 bitsPerPixel, qint32 size, double depthOffset,
             double micronsPerPixel, qint32 fps, int type)
    : QEvent(static_cast<QEvent::Type>(type)), bytes(std::move(bytes)), width(width), height(height),
      bitsPerPixel(bitsPerPixel), size(size), depthOffset(depthOffset), micronsPerPixel(micronsPerPixel), fps(fps)
{
}

Spectrum::Spectrum(QByteArray bytes, qint32 lines, qint32 samplesPerLine, qint32 bitsPerSample, bool pw)
    : Image(bytes, lines, samplesPerLine, bitsPerSample, static_cast<qint32>(bytes.size()), 0, 0, 0, SpectrumType),
      lines(lines), samplesPerLine(samplesPerLine), bitsPerSample(bitsPerSample), pw(pw)
{
}

} // namespace event
