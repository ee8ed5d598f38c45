#pragma once

#include <cstddef>

namespace trov
{
// Whether UTF-8 text has the shape of one XML document that JUCE's parser can be trusted
// with: one root element with well-formed, properly nested tags at most maximumDepth deep,
// attribute values in quotes without "<", and only white space, comments and processing
// instructions around the root (CDATA inside it). No DOCTYPE: JUCE expands its entities
// recursively. JUCE's parser can loop forever on malformed tags and recurses once per
// level, so text from outside goes through this first.
bool hasSafeXmlShape (const char* utf8, size_t numBytes, int maximumDepth);
} // namespace trov
