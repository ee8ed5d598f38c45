#pragma once

#include <cstdint>

namespace trov
{
// The per-model values of the catalogue, in registry order.
struct PedalModelRow
{
    int id;
    const char* name;
    const char* driveName;
    const char* characterName;
    const char* levelName;
    std::uint32_t colour;
};

constexpr int numPedalModelRows = 66;
extern const PedalModelRow pedalModelRows[numPedalModelRows];
} // namespace trov
