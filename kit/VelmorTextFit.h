#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How the kit fits a text into a label that is too small for it. The framework would squeeze a
// line and then cut its end, and would break a long path or web address in the middle of a word;
// these choose what to give up instead. Widths are those of the given font; minimumHorizontalScale
// is the label's own (0 for the framework's default), as far as the label may squeeze a line.
namespace VelmorTextFit
{
    // what a shortened text shows in place of what it left out
    constexpr const char* ellipsis = "...";

    // body followed by tail on one line; when the line does not fit, body loses its end (and gets
    // the ellipsis) while tail stays whole: "Very Long Preset Na...*".
    juce::String keepingTail (const juce::Font&, const juce::String& body, const juce::String& tail,
                              float width, float minimumHorizontalScale);

    // A path on one line; when it does not fit, whole folders go from its start, so that its end
    // shows: ".../Presets/SonovraQT2914". A last name too long on its own keeps its own end.
    juce::String pathEnd (const juce::Font&, const juce::String& path, float width, float minimumHorizontalScale);

    // The text with line breaks so that no line is wider than width and there are at most maxLines
    // lines. Lines break at blanks; a word too wide for a line of its own breaks after its path
    // separators ('/' or '\\'); a piece still too wide loses its middle, and a text still too long
    // loses the middle of its longest quoted part (a path), or else of its longest word.
    juce::String wrapped (const juce::Font&, const juce::String& text, float width, int maxLines);

    // How many lines wrapped makes of the text when nothing of it has to go.
    int wrappedLineCount (const juce::Font&, const juce::String& text, float width);

    // Draws a label as the look-and-feel draws labels, showing shownText in place of its own, in
    // the given font (the look-and-feel's label font when none is given).
    void drawLabel (juce::Graphics&, juce::Label&, const juce::String& shownText);
    void drawLabel (juce::Graphics&, juce::Label&, const juce::String& shownText, const juce::Font&);

    // The area a label draws its text in.
    juce::Rectangle<int> textArea (juce::Label&);
}

// A message label whose text breaks into lines at blanks and path separators, never inside a word,
// and keeps to the lines its height holds. A text too long for them is set in a smaller font, down
// to the minimum font height, before anything of it is left out. Its text stays as it was given.
class VelmorWrappedLabel : public juce::Label
{
public:
    using juce::Label::Label;

    // The smallest font height the label may shrink its font to; by default it does not shrink.
    void setMinimumFontHeight (float height) { minimumFontHeight = height; }

    // the text as it is drawn, with its line breaks, and the font it is drawn in
    juce::String getShownText();
    juce::Font getShownFont();

    void paint (juce::Graphics&) override;

private:
    struct Shown
    {
        juce::Font font;
        juce::String text;
    };
    Shown shown();

    float minimumFontHeight = 0.0f;
};
