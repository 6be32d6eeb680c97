#pragma once

#include "algorithms/edgestrengthfield.h"
#include "algorithms/imtstatistics.h"
#include "algorithms/imtwallparams.h"
#include "algorithms/walllinefit.h"

#include "plugin/imagebgra.h"

#include <vector>

// The per-wall search of the B-mode wall tracker: along short columns across the wall's sub-region it
// picks the lumen-intima (LI) and media-adventitia (MA) edges with the FOAM edge operator on the red
// channel, fits a line through each set of points, checks the lines against each other and measures the
// IMT between them. Frames are read in place; windows that would leave the frame (a rotated sub-region
// reaching past its unrotated bounds) are clipped off their columns. After the first frame of a size
// nothing is allocated but what the caller's IMTOutParams needs. Not safe for concurrent use.
class WallEdgeSearch
{
public:
    WallEdgeSearch();

    // One wall's search, a WallResult; the out parameters get the points found, the lines and the IMT of
    // what the result says is usable (and, single-image far wall, the statistics).
    int processFarWall(const ImageBGRA& frame, IMTOutParams& out);
    int processNearWall(const ImageBGRA& frame, IMTOutParams& out);

    // Kernels from `kernelCalibration` (px/mm), tolerances from `calibration`, which the caller sets
    // first.
    void setWallPar(IMTWallParams& wall, float kernelCalibration) const;

    // A disc Gaussian of side `size` (odd), size * size values row by row, summing to 1; cleared for an
    // even or zero size.
    static void initGaussian(std::vector<float>& kernel, unsigned size, float sigma);
    // The edge strength at one frame pixel; -1 when the window leaves the frame or the kernels do not fit
    // the size.
    static float computeFOAM(const ImageBGRA& frame, int x, int y, const std::vector<float>& meanKernel,
                             const std::vector<float>& momentKernel, int size);

    float calibration = 0;      // px/mm
    double rotation = 0;        // degrees, clockwise positive
    float farImt = 0;           // mm, the far-wall IMT of an earlier frame; 0 after a reset
    bool staticAnalysis = false; // single-image mode
    IMTWallParams nearWall{WallSide::Near};
    IMTWallParams farWall{WallSide::Far};

private:
    struct Column
    {
        int e;     // offset along the sub-region's upper edge
        int f;     // its row offset
        int first; // first and last sample whose windows lie inside the frame
        int last;
    };

    int processWall(const ImageBGRA& frame, IMTWallParams& wall, EdgeStrengthField& field, IMTOutParams& out,
                    WallSide side);
    bool searchable(const ImageBGRA& frame, const IMTWallParams& wall) const;
    bool planColumns(const ImageBGRA& frame, const IMTWallParams& wall, EdgeStrengthField& field);
    void searchColumn(const Column& column, const IMTWallParams& wall, EdgeStrengthField& field,
                      IMTOutParams& out, WallSide side);
    int decide(const IMTWallParams& wall, IMTOutParams& out, WallSide side);

    // Geometry of the current wall's columns.
    int m_samples = 0;
    double m_drift = 0;
    std::vector<Column> m_columns;

    EdgeStrengthField m_nearField;
    EdgeStrengthField m_farField;
    std::vector<float> m_strength;
    std::vector<float> m_gradient;
    std::vector<int> m_xs; // column of each sample
    std::vector<cv::Point> m_firstLI;
    std::vector<cv::Point> m_firstMA;
    WallLineFit m_fitLI;
    WallLineFit m_fitMA;
    ImtStatistics m_statistics;
};
