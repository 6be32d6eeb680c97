#pragma once

#include <cstdint>

// A non-owning view of a four-channel 8-bit frame in the channel order B, G, R, A, as the per-frame
// algorithms take it. It never frees the pixels: the matrix it was made from must outlive it.
struct ImageBGRA
{
    uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
};
