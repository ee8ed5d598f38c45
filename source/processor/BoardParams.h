#pragma once

namespace trov
{
// One slot's settings in real units.
struct SlotParams
{
    int type = 0;            // pedal type id, 0 = empty
    bool on = true;
    float drive = 0.5f;
    float character = 0.5f;
    float levelDb = 0.0f;
    float hpHz = 0.0f;
    float mix = 1.0f;
    float lpHz = 1000000.0f;
    float extra[4] { -1.0f, -1.0f, -1.0f, -1.0f }; // below 0: the model's default
};

// Everything the engine needs for one chunk.
struct BlockParams
{
    SlotParams slots[6];
    float inputDb = 0.0f;
    float outputDb = 0.0f;
    float mix = 1.0f;
    float lowKeepHz = 0.0f;  // 20.5 Hz or less is off
    float gateDb = -80.0f;   // -79.9 dB or less is off
    bool limiter = false;
    bool dcBlock = false;
    int oversampling = 2;    // 0 none, 1 = 2x, 2 = 4x, 3 = 8x
    double bpm = 120.0;
};
} // namespace trov

using trov::BlockParams;
using trov::SlotParams;
