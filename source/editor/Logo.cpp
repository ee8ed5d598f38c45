/*
 * Draws the two-line logo with all sizes scaled from one letter height, in the shared Inter faces
 * where they are installed.
 */
#include "Logo.h"

#include "SharedTypefaces.h"

#include <algorithm>

namespace trov::ui
{
juce::Font makeLogoFont (float height, bool bold)
{
    const auto& faces = sharedTypefaces();
    const auto& face = bold ? faces.bold : faces.regular;

    juce::Font font = face != nullptr ? juce::Font (face).withHeight (height)
                                      : juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
    font.setExtraKerningFactor (0.42f);
    return font;
}

void drawLogo (juce::Graphics& g, juce::Rectangle<float> area, float height, juce::Justification justification)
{
    // The sizes are set for a height of 15. At 12, s is 0.8, so the rows take 13.6 and 12 px and
    // the second font is 10 px high.
    const float s = height / 15.0f;

    const float firstRowHeight = std::min (area.getHeight(), 17.0f * s);
    g.setColour (logoColours[0]);
    g.setFont (makeLogoFont (height, true));
    g.drawText ("ORVO", juce::Rectangle<float> (area.getX(), area.getY(), area.getWidth(), firstRowHeight), justification, false);

    g.setColour (logoColours[1]);
    g.setFont (makeLogoFont (12.5f * s, false));
    // The second row gets at most what the first leaves, 12.4 px of a 26 px area.
    g.drawText ("LUMET",
                juce::Rectangle<float> (area.getX(), area.getY() + firstRowHeight, area.getWidth(),
                                        std::min (area.getHeight() - firstRowHeight, 15.0f * s)),
                justification, false);
}
} // namespace trov::ui
