#include "ovt_testvideo.h"

#include "media/encoder.h"

#include <QFileInfo>

namespace ovt::test::videos {

bool writeFrames(const QString& path, int frames, double fps, const std::function<cv::Mat(int)>& frame)
{
    Encoder encoder;
    encoder.setFrameRate(fps);
    encoder.outputFile.setFileName(path);
    // A write the file did not take (a full disk) is told only by the signal.
    bool failed = false;
    QObject::connect(&encoder, &Encoder::encoderError, [&failed] { failed = true; });
    for (int k = 0; k < frames && !failed; ++k) {
        const cv::Mat picture = frame(k);
        // The codec takes even sizes only: an odd last row or column is left out.
        encoder.processCvFrame(picture(cv::Rect(0, 0, picture.cols & ~1, picture.rows & ~1)).clone(), 1000.0 * k / fps);
        if (!encoder.isOpened())
            break;
    }
    const bool opened = encoder.isOpened();
    encoder.closeOutputFile();
    return opened && !failed && QFileInfo(path).size() > 0;
}

} // namespace ovt::test::videos
