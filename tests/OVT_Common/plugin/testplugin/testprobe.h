#pragma once

// What the tests read back from the test plug-in, reached through a cast as the plug-in itself is.

#include "plugin/imagebgra.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <opencv2/core.hpp>

class TestProbe
{
public:
    virtual ~TestProbe() = default;

    // The name and arguments of the last recorded call.
    virtual QVariantList lastCall() const = 0;
    virtual QString lastReviewType() const = 0;
    virtual cv::Mat keptFrame() const = 0;
    virtual ImageBGRA keptView() const = 0;
    virtual double keptTime() const = 0;
    virtual bool keptValid() const = 0;
};

#define TestProbe_iid "org.orvanta.OVT.TestProbe/1.0"
Q_DECLARE_INTERFACE(TestProbe, TestProbe_iid)
