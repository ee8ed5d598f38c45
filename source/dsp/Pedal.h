#pragma once

namespace trov::dsp
{
// The interface every pedal model implements. The board engine owns one instance of
// every model per slot; only the running one is processed. Nothing here may allocate
// except allocate(), because prepare() and reset() also run on the audio thread when
// the oversampling factor changes.
class Pedal
{
public:
    virtual ~Pedal() = default;

    // The highest rate the pedal will ever run at (8 x host rate) and the largest block.
    virtual void allocate (double /*maxRate*/, int /*maxBlock*/) {}
    virtual void prepare (double rate) = 0;
    virtual void reset() = 0;
    // Processes both channels in place; drive and character are nominally 0..1.
    virtual void process (float* left, float* right, int numSamples, float drive, float character) = 0;
    // Only models whose catalogue entry names a third control receive the Level knob.
    virtual void setLevel (float /*dB*/) {}
    virtual void setExtraControls (const float* /*values: four, each 0..1*/) {}
    virtual void setTempo (double /*bpm*/) {}
    // Largest gain reduction of the last process() call, in positive dB.
    virtual float getReduction() { return 0.0f; }
    virtual int requiredMemory (double /*maxRate*/) { return 0; }
    virtual void setExternalMemory (float* /*memory*/, int /*size*/) {}
};
} // namespace trov::dsp
