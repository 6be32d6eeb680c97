#pragma once

// Lets one frame in `decimator` through: the first, then every decimator-th. A decimator below 1
// counts as 1. The count runs on across sources; a decimator lowered below the count lets the next
// frame through, so that no change of decimator can stop the frames for good.
class FrameDecimator
{
public:
    bool admits(int decimator)
    {
        if (decimator < 1)
            decimator = 1;
        if (m_counter >= decimator) {
            m_counter = 1;
            return true;
        }
        return m_counter++ == 0;
    }

private:
    int m_counter = 0;
};
