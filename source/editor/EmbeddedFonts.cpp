/*
 * Hands out pointer and size of the compiled-in Inter data without copying, so callers must not
 * free it.
 */
#include "EmbeddedFonts.h"

#include "ZemblorFonts.h"

namespace trov::ui
{
EmbeddedFont interRegularTtf()
{
    return { ZemblorFonts::InterRegular_otf, (size_t) ZemblorFonts::InterRegular_otfSize };
}

EmbeddedFont interBoldTtf()
{
    return { ZemblorFonts::InterBold_otf, (size_t) ZemblorFonts::InterBold_otfSize };
}
} // namespace trov::ui
