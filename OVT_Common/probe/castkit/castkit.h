#pragma once

// Our own stand-in for the probe maker's Cast kit: the calls the Clarius probe makes, with their records
// and C callbacks. It talks to a probe (or the probe simulator) over TCP. The kit is process-wide; its
// callbacks run on the kit's own threads (only a user function's error report runs on the caller's), and
// none runs any more once cusCastDisconnect() or cusCastDestroy() has returned. The buffers handed to a
// callback are the kit's and are gone when it returns.

#ifdef __cplusplus
extern "C" {
#endif

// One processed image as the probe sends it: raw pixels (width x height x bitsPerPixel / 8 bytes) or a
// JPEG picture when that is smaller (imageSize then tells its length).
typedef struct CusProcessedImageInfo
{
    int width;
    int height;
    int bitsPerPixel;
    int imageSize;
    double micronsPerPixel;
    double originY;      // depth offset of the first row, micrometres
    double fps;
    long long tm;        // the probe's time stamp, nanoseconds
} CusProcessedImageInfo;

// One spectrum packet: `lines` lines of `samples` samples each, line after line.
typedef struct CusSpectralImageInfo
{
    int lines;
    int samples;
    int bitsPerSample;
    int pw;              // non-zero: a pulsed-wave spectrum
    double period;       // seconds per line
    long long tm;
} CusSpectralImageInfo;

typedef struct CusProbeInfo
{
    int version;
    int elements;
    int pitch;
    int radius;          // millimetres
} CusProbeInfo;

typedef void (*CusNewProcessedImageFn)(const void* img, const CusProcessedImageInfo* nfo, int npos,
                                       const void* pos);
typedef void (*CusNewRawImageFn)(const void* img, int lines, int samples, int bps, int axial, int lateral,
                                 long long tm, int jpg);
typedef void (*CusNewSpectralImageFn)(const void* img, const CusSpectralImageInfo* nfo);
typedef void (*CusNewImuDataFn)(const void* pos);
typedef void (*CusFreezeFn)(int frozen);
typedef void (*CusButtonFn)(int btn, int clicks);
typedef void (*CusProgressFn)(int progress);
typedef void (*CusErrorFn)(const char* msg);
// streamPort > 0: connected; otherwise the attempt failed. swMatch 0: the probe's software matches.
typedef void (*CusConnectFn)(int streamPort, int imuPort, int swMatch);
typedef void (*CusReturnFn)(int retCode, int function, double value);

typedef struct CusInitParams
{
    struct
    {
        int argc;
        char** argv;
    } args;
    const char* storeDir;
    CusNewProcessedImageFn newProcessedImageFn;
    CusNewRawImageFn newRawImageFn;
    CusNewSpectralImageFn newSpectralImageFn;
    CusNewImuDataFn newImuDataFn;
    CusFreezeFn freezeFn;
    CusButtonFn buttonFn;
    CusProgressFn progressFn;
    CusErrorFn errorFn;
    int width;
    int height;
} CusInitParams;

// Every call returns 0 (or a non-negative value) on success and a negative value on failure.

// Closes any connection and forgets the callbacks.
int cusCastDestroy(void);
// The defaults: no callbacks, no store folder, 640 x 480 output.
int cusCastDefaultInitParams(CusInitParams* params);
// Needs a store folder that exists and a positive output size; fails while the kit runs already.
int cusCastInit(const CusInitParams* params);
// Starts a connection to address:port (a numeric IPv4 address) and returns at once; the outcome comes
// through `fn` on a kit thread. An earlier connection is closed first. Negative when the attempt cannot
// even start (kit not running, bad address, port 0 or above 65535).
int cusCastConnect(const char* ipAddress, unsigned int port, const char* cert, CusConnectFn fn);
// Closes the connection; waits for the kit's threads. Never call it from inside a callback.
int cusCastDisconnect(void);
// Runs a numbered user function on the probe and waits for its answer (at most 5 s). Without a connection
// the error callback gets "user function error: Port is closed" and the result is negative.
int cusCastUserFunction(int code, double value, CusReturnFn fn);
// Asks the probe what it is (at most 5 s); 0 when `info` was filled.
int cusCastProbeInfo(CusProbeInfo* info);

#ifdef __cplusplus
}
#endif
