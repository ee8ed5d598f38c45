/*
 * Keeps one process-wide pair of faces, created empty on first use and replaced whole by
 * installTypefaces().
 */
#include "SharedTypefaces.h"

namespace trov::ui
{
TypefacePair& sharedTypefaces()
{
    static TypefacePair pair;
    return pair;
}

void installTypefaces (juce::Typeface::Ptr regular, juce::Typeface::Ptr bold)
{
    auto& pair = sharedTypefaces();
    pair.regular = std::move (regular);
    pair.bold = std::move (bold);
}
} // namespace trov::ui
