#include "kit/LookAndFeel_VelmorJ5.h"

namespace
{
// The scheme's palette: near-black fields, dark grey panels, white text, white outlines at
// alpha 0x73 so that they read as a soft rim on the dark fields.
const juce::Colour nearBlack   { 0xFF121011 };
const juce::Colour darkGrey    { 0xFF232323 };
const juce::Colour scrollGrey  { 0xFF353535 };
const juce::Colour lightGrey   { 0xFFAEAEAE };
const juce::Colour white       { 0xFFFFFFFF };
const juce::Colour softWhite   { 0x73FFFFFF };
// popup menus are slightly see-through so the editor shows behind them
const juce::Colour menuBackground { 0xE6232323 };

// the level meter's segments: lit, clipping (the last one) and unlit
const juce::Colour meterLit    { 0xFFFFFFFF };
const juce::Colour meterClip   { 0xFFFF0000 };
const juce::Colour meterUnlit  { 0x80FFFFFF };
constexpr int meterSegments = 7;

// hovering or dragging lightens the scroll bar's thumb just enough to notice
constexpr float thumbHoverContrast = 0.05f;
} // namespace

LookAndFeel_VelmorJ5::LookAndFeel_VelmorJ5()
{
    setColour (juce::ComboBox::backgroundColourId, nearBlack);
    setColour (juce::ComboBox::textColourId, white);
    setColour (juce::ComboBox::buttonColourId, white);
    setColour (juce::ComboBox::arrowColourId, white);
    setColour (juce::ComboBox::outlineColourId, softWhite);
    setColour (juce::ComboBox::focusedOutlineColourId, softWhite);

    setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    setColour (juce::PopupMenu::textColourId, white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, white);
    setColour (juce::PopupMenu::highlightedTextColourId, darkGrey);

    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, white);
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, white);
    setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, darkGrey);

    setColour (juce::ListBox::backgroundColourId, nearBlack);
    setColour (juce::ListBox::textColourId, white);
    setColour (juce::ListBox::outlineColourId, softWhite);

    setColour (juce::TextEditor::backgroundColourId, nearBlack);
    setColour (juce::TextEditor::textColourId, white);
    setColour (juce::TextEditor::highlightColourId, white);
    setColour (juce::TextEditor::highlightedTextColourId, darkGrey);
    setColour (juce::TextEditor::outlineColourId, softWhite);
    setColour (juce::TextEditor::focusedOutlineColourId, softWhite);

    setColour (juce::CaretComponent::caretColourId, white);

    setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, nearBlack);
    setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, nearBlack);
    setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, white);
    setColour (juce::FileBrowserComponent::currentPathBoxArrowColourId, white);
    setColour (juce::FileBrowserComponent::filenameBoxTextColourId, white);

    setColour (juce::Label::textColourId, white);
    setColour (juce::Label::textWhenEditingColourId, white);
    setColour (juce::Label::backgroundWhenEditingColourId, nearBlack);
    setColour (juce::Label::outlineWhenEditingColourId, softWhite);

    setColour (juce::ScrollBar::thumbColourId, scrollGrey);
    setColour (juce::ScrollBar::trackColourId, scrollGrey);

    setColour (juce::TextButton::buttonColourId, lightGrey);
    setColour (juce::TextButton::buttonOnColourId, lightGrey);
    setColour (juce::TextButton::textColourOffId, nearBlack);
    setColour (juce::TextButton::textColourOnId, nearBlack);

    setColour (juce::AlertWindow::backgroundColourId, darkGrey);
    setColour (juce::AlertWindow::textColourId, white);
    setColour (juce::AlertWindow::outlineColourId, softWhite);

    setColour (juce::TooltipWindow::backgroundColourId, darkGrey);
    setColour (juce::TooltipWindow::textColourId, white);
    setColour (juce::TooltipWindow::outlineColourId, softWhite);

    setColour (juce::BubbleComponent::backgroundColourId, darkGrey);
    setColour (juce::BubbleComponent::outlineColourId, softWhite);

    setColour (juce::ToggleButton::textColourId, softWhite);
    setColour (juce::ToggleButton::tickDisabledColourId, softWhite);
    setColour (juce::ToggleButton::tickColourId, white);
}

LookAndFeel_VelmorJ5::~LookAndFeel_VelmorJ5() = default;

void LookAndFeel_VelmorJ5::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y,
                                          int width, int height, bool isScrollbarVertical,
                                          int thumbStartPosition, int thumbSize,
                                          bool isMouseOver, bool isMouseDown)
{
    // only the thumb: the track stays unpainted so whatever lies behind shows through
    if (thumbSize <= 0)
        return;

    const auto thumb = isScrollbarVertical
                           ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);

    const auto active = isMouseOver || isMouseDown;
    g.setColour (bar.findColour (juce::ScrollBar::thumbColourId, true)
                     .contrasting (active ? thumbHoverContrast : 0.0f));
    g.fillRect (thumb);
}

void LookAndFeel_VelmorJ5::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                             bool shouldDrawButtonAsHighlighted,
                                             bool shouldDrawButtonAsDown)
{
    const auto fontSize = juce::jmin (15.0f, (float) button.getHeight() * 0.75f);
    const auto tickWidth = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f,
                 tickWidth, tickWidth, button.getToggleState(), button.isEnabled(),
                 shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (fontSize);

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    g.drawFittedText (button.getButtonText(),
                      button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickWidth) + 10)
                                             .withTrimmedRight (2),
                      juce::Justification::centredLeft, 10, 0.0f);
}

void LookAndFeel_VelmorJ5::drawTickBox (juce::Graphics& g, juce::Component& component,
                                        float x, float y, float w, float h, bool ticked,
                                        bool isEnabled, bool shouldDrawButtonAsHighlighted,
                                        bool shouldDrawButtonAsDown)
{
    // the box looks the same enabled or not; only the toggle button's text fades
    juce::ignoreUnused (isEnabled, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));
    g.drawRoundedRectangle (x, y, w, h, 4.0f, 1.0f);

    if (ticked)
    {
        const auto tick = getTickShape (0.75f);
        const juce::Rectangle<float> box (x + 4.0f, y + 5.0f,
                                          juce::jmax (0.0f, w - 8.0f), juce::jmax (0.0f, h - 10.0f));
        g.setColour (component.findColour (juce::ToggleButton::tickColourId));
        g.fillPath (tick, tick.getTransformToScaleToFit (box, false));
    }
}

juce::Button* LookAndFeel_VelmorJ5::createFileBrowserGoUpButton()
{
    auto goUpButton = std::make_unique<juce::DrawableButton> ("up", juce::DrawableButton::ImageOnButtonBackground);

    juce::Path arrowPath;
    arrowPath.addArrow ({ 50.0f, 100.0f, 50.0f, 0.0f }, 40.0f, 100.0f, 50.0f);

    juce::DrawablePath arrowImage;
    arrowImage.setFill (findColour (juce::TextButton::textColourOnId));
    arrowImage.setPath (arrowPath);

    goUpButton->setImages (&arrowImage);

    // the file browser owns and deletes it
    return goUpButton.release();
}

void LookAndFeel_VelmorJ5::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));

    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x73));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);
}

void LookAndFeel_VelmorJ5::drawLevelMeter (juce::Graphics& g, int width, int height, float level)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (nearBlack);
    g.fillRect (bounds);
    g.setColour (softWhite);
    g.drawRect (bounds, 1.0f);

    const auto lit = juce::roundToInt (level * (float) meterSegments);
    const auto pitch = (float) (width - 4) / (float) meterSegments;

    for (int i = 0; i < meterSegments; ++i)
    {
        if (i >= lit)
            g.setColour (meterUnlit);
        else
            g.setColour (i < meterSegments - 1 ? meterLit : meterClip);

        g.fillRect (juce::Rectangle<float> (2.0f + (float) i * pitch + 0.03f * pitch, 2.0f,
                                            0.94f * pitch, (float) height - 4.0f));
    }
}
