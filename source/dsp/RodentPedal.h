#pragma once

#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// Op-amp style distortion: a gain stage whose bandwidth narrows as its gain rises, a slew
// limiter (the Slew knob) and an antialiased hard clip.
class RodentPedal : public Pedal
{
public:
    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

    // One step of the slew limiter: moves `output` towards `input` by at most `maxStep`.
    // When the input crossed the output by more than a step within the sample, the move
    // is the part of the step spent on the far side of the crossing.
    static float slewStep (float output, float previousInput, float input, float maxStep) noexcept
    {
        const float e0 = previousInput - output;
        const float e1 = input - output;
        if ((e0 > maxStep && e1 < -maxStep) || (e0 < -maxStep && e1 > maxStep))
            return output + (2.0f * e0 / (e0 - e1) - 1.0f) * (e0 > 0.0f ? maxStep : -maxStep);

        const float limited = input < -8.0f ? -8.0f : (input > 8.0f ? 8.0f : input);
        float move = limited - output;
        move = move < -maxStep ? -maxStep : (move > maxStep ? maxStep : move);
        return output + move;
    }

private:
    double sampleRate = 48000.0;
    Smoother gain, slew;
    OnePole inputHighPass[2], gainBandwidth[2], toneLowPass[2];
    float slewOutput[2] {}, slewInput[2] {}, clipInput[2] {};
    float gainBandwidthFrequency = -1.0f;
};
} // namespace trov::dsp
