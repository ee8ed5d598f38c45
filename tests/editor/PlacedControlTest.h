#pragma once

#include "BoardTestHarness.h"

#include <memory>

namespace boardtest
{
// One control of type Control in a fresh board window, with the mouse and keys that drive it.
template <typename Control>
class PlacedControlTest : public BoardWindowTest
{
protected:
    void SetUp() override
    {
        BoardWindowTest::SetUp();

        if (IsSkipped())
            return;

        mouse = std::make_unique<MouseDriver> (*window);
        keys = std::make_unique<KeyDriver> (*window);
    }

    void TearDown() override
    {
        control = nullptr;
        keys = nullptr;
        mouse = nullptr;
        BoardWindowTest::TearDown();
    }

    // Makes the control (processor first, then the arguments) and puts it on the board.
    template <typename... Arguments>
    Control& place (juce::Rectangle<int> boardBounds, Arguments&&... arguments)
    {
        control = std::make_unique<Control> (window->processor, std::forward<Arguments> (arguments)...);
        window->place (*control, boardBounds);
        return *control;
    }

    // A point of the control in its own coordinates, on the board.
    juce::Point<float> at (float x, float y) const { return mouse->at (*control, x, y); }

    float raw (int index) const { return window->processor.rawValues[(size_t) index]->load(); }
    float normalised (int index) const { return window->processor.paramObjects[(size_t) index]->getValue(); }
    bool historyOpen() const { return window->processor.history->isOpen(); }

    std::unique_ptr<MouseDriver> mouse;
    std::unique_ptr<KeyDriver> keys;
    std::unique_ptr<Control> control;
};
} // namespace boardtest
