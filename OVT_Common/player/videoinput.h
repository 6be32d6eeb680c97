#pragma once

#include <QString>

// One video input of the system as the listing sees it.
struct VideoInput
{
    QString description;
    QString id;
};
