#include "BoardTestHarness.h"

#include "processor/ParamSpecs.h"
#include "ui/controls/Knob.h"

namespace
{
using namespace boardtest;
using trov::ui::Knob;
namespace ParamIndex = trov::ParamIndex;

class KnobTest : public BoardTest
{
};
} // namespace

TEST_F (KnobTest, DragUpRaisesInputAsOneStep)
{
    BoardWindow window;
    MouseDriver mouse (window);
    Knob knob (window.processor, ParamIndex::input, "Input");
    window.place (knob, { 1094, 100, 60, 84 });
    EXPECT_TRUE (window.editor->hasKeyboardFocus (true));

    const auto centre = mouse.at (knob, 30, 42);
    mouse.dragAlong ({ centre, centre.translated (0, -100), centre.translated (0, -300) });

    EXPECT_FLOAT_EQ (window.processor.rawValues[ParamIndex::input]->load(), 24.0f);
    EXPECT_FALSE (window.processor.history->isOpen());
    EXPECT_EQ (window.undoAll(), 1);
    EXPECT_FLOAT_EQ (window.processor.rawValues[ParamIndex::input]->load(), 0.0f);
}
