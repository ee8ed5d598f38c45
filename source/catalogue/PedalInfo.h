#pragma once

#include "ControlSpec.h"
#include "../dsp/Pedal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace trov
{
// One extra control of a model (X1 to X4 of its slot); absent when name is null.
struct ExtraControl
{
    const char* name = nullptr;
    const char* tooltip = "";
    ControlSpec spec;
    float defaultValue = 0.5f;
};

using PedalCreator = std::function<std::unique_ptr<dsp::Pedal>()>;

// One catalogue entry. All texts point to static text; nothing changes after the build.
struct PedalInfo
{
    int id = 0;
    const char* name = "";
    const char* characterName = "";
    const char* driveTooltip = "";
    const char* characterTooltip = "";
    std::uint32_t colour = 0xff808080;
    PedalCreator create;
    const char* driveName = "Drive";
    const char* levelName = nullptr;
    const char* levelTooltip = nullptr;
    const char* category = "Distortions";
    float defaultMix = 1.0f;
    ControlSpec driveSpec;
    ControlSpec characterSpec;
    ExtraControl extras[4];
    bool showsReduction = false;
    const char* info = "";

    // The index is clamped to 0..3.
    const ExtraControl& extraControl (int index) const noexcept;

    // Build helper: sets extra control index (clamped to 0..3), its default clamped to 0..1.
    void setExtraControl (int index, const char* controlName, ControlSpec spec, float defaultValue, const char* tooltip);

    // Build helper: lo <= id <= hi.
    bool idInRange (int lo, int hi) const noexcept { return lo <= id && id <= hi; }
};

// The catalogue in registry order, built once on the first call; every call returns a
// new vector (so the audio thread never calls it). The pointers live until the program ends.
std::vector<const PedalInfo*> pedalRegistry();

// The first entry with the id, or null.
const PedalInfo* findPedalInfo (int id);
} // namespace trov

using trov::ExtraControl;
using trov::PedalInfo;
using trov::pedalRegistry;
using trov::findPedalInfo;
