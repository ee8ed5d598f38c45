#pragma once

#include <cstddef>

namespace trov::ui
{
// Font file data compiled into the program: Inter Regular and Inter Bold from Debian's
// fonts-inter package (OpenType, SIL Open Font License; resources/ holds the licence).
struct EmbeddedFont
{
    const void* data;
    size_t size;
};

EmbeddedFont interRegularTtf();
EmbeddedFont interBoldTtf();
} // namespace trov::ui
