#include "kit/VelmorTextFit.h"

namespace VelmorTextFit
{
namespace
{
// The framework squeezes a line as long as its width times the scale stays below the room.
bool fitsLine (const juce::Font& font, const juce::String& line, float width, float minimumHorizontalScale)
{
    const auto scale = minimumHorizontalScale > 0.0f ? minimumHorizontalScale
                                                     : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    return font.getStringWidthFloat (line.trim()) * scale < width;
}

// Lines break where a glyph reaches the room's edge: a line fits only when it ends before it.
bool fitsUnsqueezed (const juce::Font& font, const juce::String& line, float width)
{
    return font.getStringWidthFloat (line) < width - 0.5f;
}

// The largest n in [0, limit] for which accepts (n) holds, when it holds for 0 and stops holding
// from some n on.
template <typename Accepts>
int largestAccepted (int limit, Accepts accepts)
{
    int lo = 0, hi = limit;
    while (lo < hi)
    {
        const int mid = (lo + hi + 1) / 2;
        if (accepts (mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

bool isSeparator (juce::juce_wchar c) { return c == '/' || c == '\\'; }

// A word cut after each run of separators: "https://a.example/b" -> "https://", "a.example/", "b".
juce::StringArray piecesOf (const juce::String& word)
{
    juce::StringArray pieces;
    int start = 0;
    for (int i = 0; i < word.length(); ++i)
        if (isSeparator (word[i]) && ! isSeparator (word[i + 1]))
        {
            pieces.add (word.substring (start, i + 1));
            start = i + 1;
        }
    if (start < word.length())
        pieces.add (word.substring (start));
    return pieces;
}

// The word without `removed` characters around its middle, the ellipsis in their place.
juce::String withoutMiddle (const juce::String& word, int removed)
{
    if (removed <= 0)
        return word;
    const int keep = juce::jmax (0, word.length() - removed);
    const int left = (keep + 1) / 2;
    return word.substring (0, left) + ellipsis + word.substring (word.length() - (keep - left));
}

// A piece that is too wide for any line keeps its start and end.
juce::String fittedPiece (const juce::Font& font, const juce::String& piece, float width)
{
    if (fitsUnsqueezed (font, piece, width))
        return piece;
    const int removed = piece.length()
                        - largestAccepted (piece.length(), [&] (int kept)
                                           { return fitsUnsqueezed (font, withoutMiddle (piece, piece.length() - kept), width); });
    return withoutMiddle (piece, removed);
}

juce::StringArray wrappedLines (const juce::Font& font, const juce::String& text, float width)
{
    juce::StringArray lines;
    for (const auto& paragraph : juce::StringArray::fromLines (text))
    {
        juce::String line;
        const auto add = [&] (const juce::String& piece, bool blankBefore)
        {
            const auto joined = line.isEmpty() ? piece : line + (blankBefore ? " " : "") + piece;
            if (fitsUnsqueezed (font, joined, width))
            {
                line = joined;
                return;
            }
            if (line.isNotEmpty())
                lines.add (line);
            line = fittedPiece (font, piece, width);
        };

        for (const auto& word : juce::StringArray::fromTokens (paragraph, " ", ""))
        {
            if (word.isEmpty())
                continue;
            // a word that fits a line of its own is never broken
            if (fitsUnsqueezed (font, word, width))
            {
                add (word, true);
                continue;
            }
            const auto pieces = piecesOf (word);
            for (int i = 0; i < pieces.size(); ++i)
                add (pieces[i], i == 0);
        }
        lines.add (line);
    }
    return lines;
}
} // namespace

juce::String keepingTail (const juce::Font& font, const juce::String& body, const juce::String& tail,
                          float width, float minimumHorizontalScale)
{
    if (fitsLine (font, body + tail, width, minimumHorizontalScale))
        return body + tail;

    const auto shortened = [&] (int kept) { return body.substring (0, kept).trimEnd() + ellipsis + tail; };
    return shortened (largestAccepted (body.length(), [&] (int kept)
                                       { return fitsLine (font, shortened (kept), width, minimumHorizontalScale); }));
}

juce::String pathEnd (const juce::Font& font, const juce::String& path, float width, float minimumHorizontalScale)
{
    if (fitsLine (font, path, width, minimumHorizontalScale))
        return path;

    // drop whole folders from the front while the rest does not fit
    const auto pieces = piecesOf (path);
    for (int first = 1; first < pieces.size(); ++first)
    {
        const auto rest = ellipsis + juce::String::charToString (pieces[first - 1].getLastCharacter())
                          + pieces.joinIntoString ({}, first);
        if (fitsLine (font, rest, width, minimumHorizontalScale))
            return rest;
    }

    const auto lastName = pieces.isEmpty() ? path : pieces[pieces.size() - 1];
    const auto ending = [&] (int kept) { return ellipsis + lastName.getLastCharacters (kept); };
    return ending (largestAccepted (lastName.length(), [&] (int kept)
                                    { return fitsLine (font, ending (kept), width, minimumHorizontalScale); }));
}

juce::String wrapped (const juce::Font& font, const juce::String& text, float width, int maxLines)
{
    auto shown = text;
    // each round shortens one word; a text has only so many
    for (int round = 0; round < 64; ++round)
    {
        const auto lines = wrappedLines (font, shown, width);
        if (lines.size() <= juce::jmax (1, maxLines))
            return lines.joinIntoString ("\n");

        // the longest quoted part (a path, blanks and all), else the longest word, gives up its
        // middle: as little of it as brings the text within the lines
        juce::String longest;
        const auto quoted = juce::StringArray::fromTokens (shown, "\"", "");
        for (int i = 1; i < quoted.size() - 1; i += 2)
            if (quoted[i].length() > longest.length())
                longest = quoted[i];
        if (longest.isEmpty())
            for (const auto& word : juce::StringArray::fromTokens (shown, " \n", ""))
                if (word.length() > longest.length())
                    longest = word;

        const int spare = longest.length() - 8;
        if (spare <= 0)
            return lines.joinIntoString ("\n");

        const auto at = shown.indexOf (longest);
        const auto withRemoved = [&] (int removed)
        {
            return shown.substring (0, at) + withoutMiddle (longest, removed) + shown.substring (at + longest.length());
        };
        const auto tooMany = [&] (int removed) { return wrappedLines (font, withRemoved (removed), width).size() > maxLines; };
        // the most that still leaves too many lines, plus one
        shown = withRemoved (juce::jmin (spare, largestAccepted (spare, tooMany) + 1));
    }
    return wrappedLines (font, shown, width).joinIntoString ("\n");
}

int wrappedLineCount (const juce::Font& font, const juce::String& text, float width)
{
    return wrappedLines (font, text, width).size();
}

juce::Rectangle<int> textArea (juce::Label& label)
{
    return label.getLookAndFeel().getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
}

void drawLabel (juce::Graphics& g, juce::Label& label, const juce::String& shownText)
{
    drawLabel (g, label, shownText, label.getLookAndFeel().getLabelFont (label));
}

void drawLabel (juce::Graphics& g, juce::Label& label, const juce::String& shownText, const juce::Font& font)
{
    // as the look-and-feel draws a label, with the text and font given
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    if (! label.isBeingEdited())
    {
        const auto area = textArea (label);
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        g.drawFittedText (shownText, area, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    g.drawRect (label.getLocalBounds());
}
} // namespace VelmorTextFit

VelmorWrappedLabel::Shown VelmorWrappedLabel::shown()
{
    const auto labelFont = getLookAndFeel().getLabelFont (*this);
    const auto area = VelmorTextFit::textArea (*this);
    const auto width = (float) area.getWidth();
    const auto linesAt = [&] (const juce::Font& f) { return juce::jmax (1, (int) ((float) area.getHeight() / f.getHeight())); };

    // whole pixel steps down to the floor: the first size that shows all of the text
    const auto smallest = minimumFontHeight > 0.0f ? juce::jmin (minimumFontHeight, labelFont.getHeight()) : labelFont.getHeight();
    auto fitted = labelFont;
    for (auto height = labelFont.getHeight(); height >= smallest; height -= 1.0f)
    {
        fitted = labelFont.withHeight (height);
        if (VelmorTextFit::wrappedLineCount (fitted, getText(), width) <= linesAt (fitted))
            break;
    }
    return { fitted, VelmorTextFit::wrapped (fitted, getText(), width, linesAt (fitted)) };
}

juce::String VelmorWrappedLabel::getShownText()
{
    return shown().text;
}

juce::Font VelmorWrappedLabel::getShownFont()
{
    return shown().font;
}

void VelmorWrappedLabel::paint (juce::Graphics& g)
{
    const auto s = shown();
    VelmorTextFit::drawLabel (g, *this, s.text, s.font);
}
