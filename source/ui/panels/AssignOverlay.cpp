/*
 * Turns mouse presses on the board's controls into modulation depths of one source and paints
 * those depths over the controls. Targets come from a callback and are collected afresh before hit
 * tests, presses and painting, so pointers into the list are short-lived; during a drag the list
 * is only pruned. A press leads to beginDrag, which opens a history transaction, and dragTo then
 * stores the wanted value minus the base value as the depth. On release dragParam passes to
 * heldParam and the timer starts; the timeout, a new press or a double-click then closes the
 * transaction.
 */
#include "AssignOverlay.h"

#include "editor/Palette.h"
#include "processor/Modulation.h"
#include "processor/ZemblorAudioProcessor.h"
#include "ui/controls/Knob.h"
#include "ui/controls/RangeSlider.h"
#include "ui/controls/SliderTrack.h"

#include <cmath>

namespace trov::ui
{
namespace
{
constexpr int headerHeight = 50;
constexpr float knobDragPixels = 140.0f;
constexpr const char* helpText =
    "Drag on a control to set how far it moves; point at it to read the range.  Double-click it to take the range away.  ";

// Angles run clockwise from twelve o'clock, as in addCentredArc, so dots and handles land on the
// arc's ends: an angle of pi / 2 gives the point radius to the right of the centre.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + std::sin (angle) * radius, centre.y - std::cos (angle) * radius };
}

void drawHandle (juce::Graphics& g, juce::Point<float> at, juce::Colour colour)
{
    // The background fill hides the range line under the handle, so only the ring shows.
    const auto circle = juce::Rectangle<float> (9.0f, 9.0f).withCentre (at);
    g.setColour (palette::background);
    g.fillEllipse (circle);
    g.setColour (colour);
    g.drawEllipse (circle, 2.0f);
}

void drawDot (juce::Graphics& g, juce::Point<float> at, float diameter)
{
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (at));
}
} // namespace

AssignOverlay::AssignOverlay (ZemblorAudioProcessor& p)
    : processor (&p)
{
    doneButton.setTooltip ("Back to the board (Esc)");
    clearAllButton.setTooltip ("Takes away every range of the one being assigned");
    doneButton.onClick = [this]
    {
        closeTransaction();
        if (onDone)
            onDone();
    };
    clearAllButton.onClick = [this]
    {
        // A drag released a moment ago may still hold its transaction; closing it first keeps the
        // clearing out of that drag's undo step.
        closeTransaction();
        processor->clearSource (source);
        repaint();
    };
    addAndMakeVisible (doneButton);
    addAndMakeVisible (clearAllButton);
    setVisible (false);
}

AssignOverlay::~AssignOverlay()
{
    // The history belongs to the processor, so a transaction left open here would stay open after
    // the overlay is gone.
    endDrag();
}

void AssignOverlay::showFor (int sourceIndex)
{
    // Ends the drag before source changes, because dragTo writes its depth to the current source.
    // The overlay must also be visible before refreshTargets runs, since a hidden one collects
    // nothing.
    endDrag();
    source = juce::jlimit (0, 8, sourceIndex);
    doneButton.setColour (juce::TextButton::textColourOffId, sourceColours (source));
    setVisible (true);
    toFront (false);
    refreshTargets();
    repaint();
}

void AssignOverlay::close()
{
    endDrag();
    setVisible (false);
    targets.clear();
    hoverParam = -1;
}

void AssignOverlay::refreshTargets()
{
    // Without a drag the list is rebuilt, which invalidates every Target pointer handed out
    // before. With no callback, or while hidden, it stays empty and no control reacts.
    if (dragParam < 0)
    {
        targets.clear();

        if (collectTargets && isVisible())
            collectTargets (targets);

        return;
    }

    // During a drag the list is not collected again. The drag works on its own copy, dragTarget,
    // and ends here once that component has been deleted.
    std::erase_if (targets, [] (const Target& t) { return t.component == nullptr; });

    if (dragTarget.component == nullptr)
        endDrag();
}

//==============================================================================
std::optional<AssignOverlay::Geometry> AssignOverlay::targetGeometry (const Target& target) const
{
    auto* component = target.component.getComponent();

    if (component == nullptr)
        return {};

    Geometry geometry;

    if (target.kind == knob)
    {
        auto* k = dynamic_cast<Knob*> (component);

        if (k == nullptr)
            return {};

        // Only the slider part of the knob takes presses, not the rest of its component.
        geometry.hitArea = getLocalArea (k, k->slider.getBounds());
        const auto dial = k->dialGeometry();
        geometry.centre = getLocalPoint (k, juce::Point<float> (dial.centreX, dial.centreY));
        // The radius follows any scaling between the knob and the overlay.
        const auto edge = getLocalPoint (k, juce::Point<float> (dial.centreX + dial.radius, dial.centreY));
        geometry.radius = geometry.centre.getDistanceFrom (edge);
        geometry.startAngle = dial.startAngle;
        geometry.endAngle = dial.endAngle;
        return geometry;
    }

    const int w = component->getWidth();
    const auto inset = (float) sliderTrack::inset;
    // Both ends are mapped through getLocalPoint, so position, nesting and scaling of the control
    // are all carried into overlay coordinates.
    const auto start = getLocalPoint (component, juce::Point<float> (inset, sliderTrack::centreY));
    const auto end = getLocalPoint (component, juce::Point<float> ((float) w - inset, sliderTrack::centreY));
    geometry.trackStart = start.x;
    geometry.trackEnd = end.x;
    geometry.trackY = start.y;

    juce::Rectangle<int> area (0, 0, w, 15);

    if (target.kind == low || target.kind == high)
    {
        auto* range = dynamic_cast<RangeSlider*> (component);

        if (range == nullptr)
            return {};

        // A negative position is replaced by that handle's end of the track, 0 for low and 1 for
        // high, so the split below stays on the track.
        const float lowPosition = juce::jmax (range->getLowPosition(), 0.0f);
        const float highPosition = range->getHighPosition() < 0.0f ? 1.0f : range->getHighPosition();
        // The two handles share one component, so its area is split halfway between them. With w =
        // 214 and positions 0.2 and 0.6, m = 7 + 0.4 * 200 = 87: x 0 to 86 belongs to low and 87
        // to 213 to high.
        const int m = 7 + juce::roundToInt ((lowPosition + highPosition) / 2.0f * (float) (w - 14));
        area = target.kind == low ? juce::Rectangle<int> (0, 0, m, 15) : juce::Rectangle<int> (m, 0, w - m, 15);
    }

    geometry.hitArea = getLocalArea (component, area);
    return geometry;
}

const AssignOverlay::Target* AssignOverlay::targetAt (juce::Point<int> point)
{
    refreshTargets();

    // The first match wins, so where hit areas overlap the order in which the targets were
    // collected decides. The pointer is valid only until the next refreshTargets.
    for (const auto& target : targets)
        if (const auto geometry = targetGeometry (target); geometry && geometry->hitArea.contains (point))
            return &target;

    return nullptr;
}

const AssignOverlay::Target* AssignOverlay::findTarget (int param) const
{
    for (const auto& target : targets)
        if (target.param == param)
            return &target;

    return nullptr;
}

float AssignOverlay::baseValue (int param) const
{
    if (source == morphSource)
        return processor->effectiveNormalisedValue (param);

    return processor->paramObjects[(size_t) juce::jlimit (0, paramCount - 1, param)]->getValue();
}

float AssignOverlay::trackPosition (const Target& target, float value) const
{
    const float v = juce::jlimit (0.0f, 1.0f, value);

    // On a line slider the normalised value is the position itself. The range slider has a
    // logarithmic scale, so its values go through Hz first; dragTo makes the same trip backwards.
    if (target.kind == line)
        return v;

    const auto& range = processor->paramRanges[(size_t) juce::jlimit (0, paramCount - 1, target.param)];
    const float hz = range.snapToLegalValue (range.convertFrom0to1 (v));
    return frequencyToSliderPosition (hz);
}

juce::String AssignOverlay::valueText (int param, float normalised) const
{
    const int index = juce::jlimit (0, paramCount - 1, param);
    const auto& range = processor->paramRanges[(size_t) index];
    // Snapping to a legal value makes the label show a value the parameter can really take, not
    // the raw sum of base and depth.
    return processor->parameterValueToText (index, range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised))));
}

juce::String AssignOverlay::headerText() const
{
    juce::String name = "Morph";

    if (source > 0)
    {
        name = "Macro " + juce::String (source);
        const auto custom = processor->getMacroName (source - 1);

        // A macro whose name equals the default gets no second copy of it, so macro 3 reads "Macro
        // 3" and not "Macro 3  Macro 3".
        if (custom != name)
            name << "  " << custom;
    }

    const int count = processor->countModulatedTargets (source);
    // paint splits this text at the first "|": the part before it becomes the bold title, the rest
    // the smaller help line.
    return name + "|" + helpText + juce::String (count) + (count == 1 ? " control" : " controls");
}

//==============================================================================
void AssignOverlay::beginDrag (int param, juce::Point<int> mouse)
{
    // Closes whatever an earlier drag still holds, so each drag starts its own transaction. It
    // also clears dragParam, without which refreshTargets would not collect again.
    endDrag();
    refreshTargets();

    const auto* target = findTarget (param);

    if (target == nullptr)
        return;

    dragTarget = *target;
    dragParam = param;
    dragStart = mouse;
    // Knob drags are relative to this depth, so it is read once here and not again while the drag
    // changes it.
    dragStartDepth = processor->getDepth (source, param);
    processor->history->beginTransaction();
    transactionOpen = true;
}

void AssignOverlay::dragTo (juce::Point<int> mouse)
{
    if (dragParam < 0)
        return;

    const auto geometry = targetGeometry (dragTarget);

    if (! geometry)
    {
        endDrag();
        return;
    }

    const float b = baseValue (dragParam);
    float v = 0.0f;

    if (dragTarget.kind == knob)
    {
        // Right and up both raise the value, 140 pixels for the full range. With b = 0.3, a start
        // depth of 0.1 and a mouse 20 right and 8 up, v = 0.4 + 28 / 140 = 0.6, which is stored as
        // a depth of 0.3.
        v = b + dragStartDepth + (float) ((mouse.x - dragStart.x) + (dragStart.y - mouse.y)) / knobDragPixels;
    }
    else
    {
        // Tracks are absolute: the range's end goes to the mouse, wherever the press began. The
        // lower bound of 1 keeps a track without length from dividing by zero.
        const float t = juce::jlimit (0.0f, 1.0f, ((float) mouse.x - geometry->trackStart)
                                                      / juce::jmax (geometry->trackEnd - geometry->trackStart, 1.0f));
        v = t;

        if (dragTarget.kind != line)
        {
            const auto& range = processor->paramRanges[(size_t) juce::jlimit (0, paramCount - 1, dragParam)];
            // Maps the position to Hz on the three-decade scale, then to the parameter's own
            // normalised range. A t of 0.5 is 20 * 1000^0.5, about 632 Hz, before snapping.
            v = range.convertTo0to1 (range.snapToLegalValue (20.0f * std::pow (1000.0f, t)));
        }
    }

    // Clamping v before subtracting b keeps the end of the range within 0 to 1: with b = 0.75 and
    // v = 1.2 the depth becomes 0.25, not 0.45. Dragging below b gives a negative depth.
    processor->setDepth (source, dragParam, juce::jlimit (0.0f, 1.0f, v) - b);
    repaint();
}

void AssignOverlay::endDrag()
{
    dragParam = -1;
    closeTransaction();
}

void AssignOverlay::releaseDrag()
{
    // The parameter moves to heldParam before dragParam is cleared, so isDragging turns false
    // while holdsTransaction stays true until the timer or the next press settles it.
    heldParam = dragParam;
    dragParam = -1;
    startTimer (juce::jmax (1, holdMilliseconds));
}

void AssignOverlay::closeTransaction()
{
    // May be called at any time: with nothing open it only stops the timer and forgets the held
    // target. The flag is cleared before endTransaction, so a nested call would not end the
    // transaction twice.
    stopTimer();
    heldParam = -1;

    if (transactionOpen)
    {
        transactionOpen = false;
        processor->history->endTransaction();
    }
}

void AssignOverlay::timerCallback()
{
    if (dragParam < 0)
        closeTransaction();
}

//==============================================================================
void AssignOverlay::mouseMove (const juce::MouseEvent& event)
{
    const auto* target = targetAt (event.getPosition());
    // JUCE sends mouseDrag instead of mouseMove while a button is down, so the hovered target does
    // not change during a drag.
    const int param = target != nullptr ? target->param : -1;

    if (param != hoverParam)
    {
        hoverParam = param;
        repaint();
    }
}

void AssignOverlay::mouseExit (const juce::MouseEvent&)
{
    if (hoverParam != -1)
    {
        hoverParam = -1;
        repaint();
    }
}

void AssignOverlay::mouseDown (const juce::MouseEvent& event)
{
    const auto* target = targetAt (event.getPosition());

    if (heldParam >= 0)
    {
        // The second press of a double-click: the double-click itself decides.
        if (event.getNumberOfClicks() >= 2 && target != nullptr && target->param == heldParam)
        {
            // The transaction stays open with no drag running, so mouse movement in this second
            // press changes nothing. mouseUp starts the timer again in case no double-click
            // follows.
            stopTimer();
            return;
        }

        closeTransaction();
    }

    if (target == nullptr)
        return;

    // Copied now because beginDrag collects the targets again and leaves this pointer dangling.
    const int kind = target->kind;
    beginDrag (target->param, event.getPosition());

    // A press on a track sets the depth at once, as its position is absolute. A knob needs
    // movement first, so a plain press leaves its depth alone.
    if (kind != knob)
        dragTo (event.getPosition());
}

void AssignOverlay::mouseDrag (const juce::MouseEvent& event)
{
    dragTo (event.getPosition());
}

void AssignOverlay::mouseUp (const juce::MouseEvent&)
{
    if (dragParam >= 0)
        releaseDrag();
    else if (heldParam >= 0)
        startTimer (juce::jmax (1, holdMilliseconds));
}

void AssignOverlay::mouseDoubleClick (const juce::MouseEvent& event)
{
    const auto* target = targetAt (event.getPosition());

    if (target == nullptr)
        return;

    const int param = target->param;
    dragParam = -1;
    // Joins the held transaction of the first click, so both are one step.
    processor->setDepth (source, param, 0.0f);
    closeTransaction();
    repaint();
}

bool AssignOverlay::hitTest (int x, int y)
{
    // The header takes every click, and so does the whole overlay during a drag. Elsewhere only
    // targets do, and other clicks fall through to the components beneath.
    if (y < headerHeight || dragParam >= 0)
        return true;

    return targetAt ({ x, y }) != nullptr;
}

//==============================================================================
juce::Rectangle<float> AssignOverlay::rangeLabelBox (const juce::String& text, float centreX, float topY) const
{
    const int w = (int) std::ceil (juce::Font (10.5f).getStringWidthFloat (text)) + 10;
    // The inner jmax keeps the upper limit from dropping below 4 when the text is wider than the
    // overlay. In a width of 400, a 90 px label centred on 20 would start at -25 and is moved to
    // 4.
    const int x = juce::jlimit (4, juce::jmax (getWidth() - w - 4, 4), (int) centreX - w / 2);
    return { (float) x, topY, (float) w, 14.0f };
}

void AssignOverlay::drawRangeLabel (juce::Graphics& g, const juce::String& text, float centreX, float topY, juce::Colour colour) const
{
    const juce::Font font (10.5f);
    const auto box = rangeLabelBox (text, centreX, topY);

    g.setColour (palette::background.withAlpha ((juce::uint8) 235));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box, juce::Justification::centred, false);
}

void AssignOverlay::paint (juce::Graphics& g)
{
    refreshTargets();

    const auto c = sourceColours (source);
    const int w = getWidth();

    if (dimBoard)
    {
        g.setColour (palette::background.withAlpha ((juce::uint8) 140));
        g.fillRect (0, headerHeight, w, getHeight() - headerHeight);
    }

    g.setColour (palette::headerFill.interpolatedWith (c, 0.06f));
    g.fillRect (0, 0, w, headerHeight);
    g.setColour (c);
    g.fillRect (0, headerHeight - 1, w, 1);

    const auto header = headerText();
    const auto titleText = "Assigning " + header.upToFirstOccurrenceOf ("|", false, false);
    const juce::Font titleFont (15.0f, juce::Font::bold);
    const int w1 = (int) std::ceil (titleFont.getStringWidthFloat (titleText));
    g.setFont (titleFont);
    g.drawText (titleText, 18, 0, w1 + 4, headerHeight, juce::Justification::centredLeft, false);

    g.setColour (palette::text.withAlpha ((juce::uint8) 217));
    g.setFont (juce::Font (12.5f));
    // The width works out so that the help line stops 12 px before the Clear all button; longer
    // text ends in an ellipsis.
    g.drawText (header.fromFirstOccurrenceOf ("|", false, false), w1 + 40, 0, clearAllButton.getX() - w1 - 52, headerHeight,
                juce::Justification::centredLeft, true);

    if (highlightedComponent)
        if (auto* highlighted = highlightedComponent())
        {
            g.setColour (c);
            g.drawRoundedRectangle (getLocalArea (highlighted, highlighted->getLocalBounds()).expanded (3).toFloat(), 6.0f, 1.5f);
        }

    // The dragged control keeps its label even when the mouse has moved off it.
    const int activeParam = dragParam >= 0 ? dragParam : hoverParam;
    const juce::PathStrokeType thick (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType thin (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    for (const auto& target : targets)
    {
        const auto geometry = targetGeometry (target);

        if (! geometry)
            continue;

        const float b = baseValue (target.param);
        const float depth = processor->getDepth (source, target.param);
        // The same clamp as in dragTo: if the base has moved since the depth was set, the drawn
        // end stops at the edge of the range.
        const float e = juce::jlimit (0.0f, 1.0f, b + depth);
        const bool hasRange = depth != 0.0f;
        const bool active = target.param == activeParam;

        if (target.kind == knob)
        {
            const auto centre = geometry->centre;
            const float radius = geometry->radius + 6.0f;
            const auto angle = [&] (float v) { return geometry->startAngle + v * (geometry->endAngle - geometry->startAngle); };

            if (hasRange)
            {
                const float a0 = angle (b), a1 = angle (e);
                juce::Path arc;
                // A negative depth puts the end before the base, so the angles are sorted for the
                // arc. The dot still marks the base and the ringed handle the end.
                arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, juce::jmin (a0, a1), juce::jmax (a0, a1), true);
                g.setColour (c.withAlpha ((juce::uint8) 76));
                g.strokePath (arc, thick);
                g.setColour (c);
                g.strokePath (arc, thin);
                drawDot (g, onCircle (centre, radius, a0), 5.0f);
                drawHandle (g, onCircle (centre, radius, a1), c);

                if (active)
                    drawRangeLabel (g, valueText (target.param, b) + "  >  " + valueText (target.param, e),
                                    centre.x, centre.y + geometry->radius + 13.0f, c);
            }
            else
            {
                juce::Path arc, dashed;
                arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, geometry->startAngle, geometry->endAngle, true);
                const float dashes[] = { 1.5f, 4.0f };
                juce::PathStrokeType (1.2f).createDashedStroke (dashed, arc, dashes, 2);
                g.setColour (palette::dimText.withAlpha ((juce::uint8) 204));
                g.fillPath (dashed);
            }

            continue;
        }

        const float x0 = geometry->trackStart, x1 = geometry->trackEnd, y0 = geometry->trackY;
        // Marks sit 8 px above the track line, which leaves the slider's own handle visible.
        const float ny = y0 - 8.0f;
        const auto at = [&] (float v) { return x0 + trackPosition (target, v) * (x1 - x0); };
        const float pb = at (b);

        if (hasRange)
        {
            const float pe = at (e);
            const float left = juce::jmin (pb, pe), span = std::abs (pe - pb);
            g.setColour (c.withAlpha ((juce::uint8) 76));
            g.fillRoundedRectangle (left - 2.0f, ny - 3.5f, span + 4.0f, 7.0f, 3.5f);
            g.setColour (c);
            g.fillRoundedRectangle (left, ny - 1.5f, span, 3.0f, 1.5f);
            drawDot (g, { pb, ny }, 5.0f);
            drawHandle (g, { pe, ny }, c);

            // Only line sliders and knobs get a label; the low and high targets show their range
            // without one.
            if (active && target.kind == line)
                drawRangeLabel (g, valueText (target.param, b) + "  >  " + valueText (target.param, e),
                                (x0 + x1) / 2.0f, y0 + 7.0f, c);
        }
        else
        {
            g.setColour (palette::dimText.withAlpha ((juce::uint8) 204));

            for (const float dx : { -6.0f, -2.0f, 2.0f, 6.0f })
                drawDot (g, { pb + dx, ny }, 1.6f);
        }
    }
}

void AssignOverlay::resized()
{
    // In a width of 800, Done spans 710 to 784 and Clear all 626 to 702. Clear all is placed from
    // Done, so Done comes first.
    doneButton.setBounds (getWidth() - 90, 12, 74, 26);
    clearAllButton.setBounds (doneButton.getX() - 84, 12, 76, 26);
}
} // namespace trov::ui
