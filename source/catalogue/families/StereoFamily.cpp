/*
 * Fills the catalogue entry for ids 70 to 73, one StereoPedal mode each. fillStereo checks the id,
 * sets the factory and hands over to one helper per mode, which gives the knobs their ranges and
 * texts. The helpers don't check the id themselves and rely on fillStereo for that.
 */
#include "../PedalFamilies.h"

#include "../../dsp/StereoPedal.h"

#include <memory>

namespace trov::families
{
namespace
{
using Kind = ControlSpec::Kind;
using Mode = dsp::StereoPedal::Mode;

void fillWidth (PedalInfo& info)
{
    // With a linear 0 to 200 % range the middle of the knob is 100 %.
    info.driveSpec = ControlSpec::make (Kind::linear, 0.0f, 200.0f, "%", 0);
    info.characterSpec = ControlSpec::make (Kind::frequency, 20.0f, 500.0f);
    info.info = "The difference between the two sides, turned up or down.";
}

void fillWide (PedalInfo& info)
{
    info.driveSpec = ControlSpec::make (Kind::linear, 0.0f, 150.0f, "%", 0);
    info.characterSpec = ControlSpec::make (Kind::frequency, 20.0f, 1000.0f);
    // A default of 1.0 is the top of the range, so Tone starts at 20 kHz.
    info.setExtraControl (0, "Tone", ControlSpec::make (Kind::frequency, 1000.0f, 20000.0f), 1.0f,
                          "Tone: a low-pass on what is added to the sides. Down for width without the fizz");
    info.info = "Makes mono wide. The two sides added together are still the sound as it came in.";
}

void fillSpreader (PedalInfo& info)
{
    info.driveSpec = ControlSpec::make (Kind::linear, 0.0f, 150.0f, "%", 0);
    info.characterSpec = ControlSpec::make (Kind::linear, -100.0f, 100.0f, "%", 0);
    // The default amounts rise with frequency, 20 %, 60 % and 100 %, so the lows start out closest
    // to the middle.
    info.setExtraControl (0, "Low", ControlSpec {}, 0.2f, "Low: how much the lows are spread (below Low Split)");
    info.setExtraControl (1, "Mid", ControlSpec {}, 0.6f, "Mid: how much the mids are spread (between Low Split and 2.5 kHz)");
    info.setExtraControl (2, "High", ControlSpec {}, 1.0f, "High: how much the highs are spread (above 2.5 kHz)");
    // The default of 250 Hz is turned into a knob position, which is why 80 and 800 appear twice
    // and must be changed together.
    info.setExtraControl (3, "Low Split", ControlSpec::make (Kind::frequency, 80.0f, 800.0f), logPosition (250.0f, 80.0f, 800.0f),
                          "Low Split: where the lows end and the mids begin");
    info.info = "Three bands, each spread by its own amount. Mono-compatible like Wide.";
}

void fillHaas (PedalInfo& info)
{
    // The range is in seconds, 0.5 to 40 ms. The character spec is not set for this mode and stays
    // as info had it.
    info.driveSpec = ControlSpec::make (Kind::time, 0.0005f, 0.04f);
    info.setExtraControl (0, "Side", ControlSpec {}, 1.0f, "Side: which side is held back. Below 50 % the left, from 50 % the right");
    info.setExtraControl (1, "Bass Mono", ControlSpec::make (Kind::frequency, 20.0f, 500.0f), logPosition (120.0f, 20.0f, 500.0f),
                          "Bass Mono: below this nothing is held back, so the bass stays in the middle and whole in mono. "
                          "All the way down it is off");
    info.setExtraControl (2, "Tone", ControlSpec::make (Kind::frequency, 1000.0f, 20000.0f), 1.0f,
                          "Tone: a low-pass on the side that is held back");
    info.info = "One side a few milliseconds late: very wide, and not mono-compatible.";
}
} // namespace

void fillStereo (PedalInfo& info)
{
    if (! info.idInRange (70, 73))
        return;

    // The same number goes to the pedal and to the switch below, so the Mode values must keep to
    // the id order.
    const int mode = info.id - 70;
    info.create = [mode] { return std::make_unique<dsp::StereoPedal> (mode); };
    switch (mode)
    {
        case Mode::width: fillWidth (info); break;
        case Mode::wide: fillWide (info); break;
        case Mode::spread: fillSpreader (info); break;
        // The range check leaves only 0 to 3, so the default case is reached by the one mode not
        // named above.
        default: fillHaas (info); break;
    }
}
} // namespace trov::families
