#pragma once

#include <opencv2/core/types.hpp>

#include <vector>

enum class WallSide
{
    Near, // the upper wall, brighter above its lumen edge
    Far   // the lower wall, brighter below
};

// Result of one wall's search.
enum WallResult : int
{
    WallFound = 0,    // LI and MA lines found and consistent
    WallOnlyMA = 1,   // only the MA line is usable
    WallNotFound = 2, // no usable line
    WallNoSearch = 3  // the sub-region, rotation or set-up does not allow a search
};

// Settings, kernels and sub-region of one wall.
struct IMTWallParams
{
    explicit IMTWallParams(WallSide side);
    // The default settings of the wall; leaves the column step, the sub-region and the kernels.
    void setDefaults(WallSide side);

    float minGradient = 0;    // least red step across a sample for it to count as an edge
    float liFraction = 0;     // LI edge against the column's strongest edge
    float maFraction = 0;     // MA edge against the LI edge
    float distanceScale = 1;  // factor of the fit tolerances
    float maxAngleDiff = 5;   // degrees between the LI and MA lines
    int columnStep = 0;       // px between search columns
    bool iterativeFit = true;
    bool refineWithFit = true;
    bool checkGradient = true;
    bool checkFarImt = false; // near wall: pairs and IMT must agree with the far wall's IMT
    bool checkMinImt = false; // far wall: an IMT below 0.15 mm is refused
    int fitDistType = 1;      // OpenCV's distance type of the line fit (1: L1)

    unsigned kernelRadius = 0;
    unsigned kernelSize = 0;
    std::vector<float> meanKernel;   // disc Gaussian of the local mean, kernelSize^2 values row by row
    std::vector<float> momentKernel; // disc Gaussian of the moment weights
    float fitTolerance = 0;          // px, start of the iterative fit
    float liTolerance = 0;           // px, re-selection of the first-found points
    float maTolerance = 0;

    int roiX = 0;
    int roiY = 0;
    int roiWidth = 0;
    int roiHalfHeight = 0;
};

// One wall's result on one frame. Lines are y = intercept + slope * x in frame pixels.
struct IMTOutParams
{
    IMTOutParams();

    float imt = 0; // mm, at the centre column of the sub-region
    std::vector<cv::Point> pointsLI;
    std::vector<cv::Point> pointsMA;
    float interceptLI = 0;
    float slopeLI = 0;
    float interceptMA = 0;
    float slopeMA = 0;
    // Far wall along the wall, single-image mode only (mm).
    float imtMin = 0;
    float imtMax = 0;
    float imtStd = 0;
};
