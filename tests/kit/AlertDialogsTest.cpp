// The alert and overwrite dialogs: layout for one and two buttons, the icon, the modal hand-over
// between nested dialogs, how long paths and addresses break into lines, and the overwrite
// question's save, over a real processor and files.

#include "kit/VelmorAlertComponent.h"
#include "kit/VelmorDialogPictures.h"
#include "kit/VelmorNewFolderComponent.h"
#include "kit/VelmorOptionMenuTree.h"
#include "kit/VelmorOverwriteComponent.h"
#include "kit/VelmorPresetBrowser.h"
#include "kit/VelmorPresetFiles.h"
#include "kit/VelmorPresetMenu.h"
#include "kit/VelmorTextFit.h"
#include "tests/kit/AlertTextCheck.h"
#include "tests/kit/PresetTestSupport.h"

#include <functional>

using namespace PresetTest;

namespace
{
// The plug-in window the dialogs live in.
struct Window : juce::Component
{
    Window() { setSize (325, 454); }
};

// Mean colour of the icon's square in a snapshot of the dialog.
juce::Colour iconColour (juce::Component& dialog)
{
    const auto image = dialog.createComponentSnapshot ({ 142, 126, 40, 40 }, true, 1.0f);
    float r = 0, g = 0, b = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            r += c.getFloatRed(); g += c.getFloatGreen(); b += c.getFloatBlue();
        }
    const float n = (float) (image.getWidth() * image.getHeight());
    return juce::Colour::fromFloatRGBA (r / n, g / n, b / n, 1.0f);
}
} // namespace

TEST (DialogPictures, EveryKindNamesItsPictureAndOthersNone)
{
    struct Row { int kind; int width; int height; };
    const Row buttons[] = { { 1, 132, 102 }, { 2, 132, 102 }, { 3, 132, 102 }, { 4, 132, 102 }, { 5, 132, 102 },
                            { 6, 132, 102 }, { 8, 132, 102 }, { 9, 132, 102 }, { 10, 132, 102 },
                            { 0, 0, 0 }, { 7, 0, 0 }, { 11, 0, 0 } };
    for (const auto& row : buttons)
    {
        const auto image = getDialogButtonImage (row.kind);
        EXPECT_EQ (image.getWidth(), row.width) << "button kind " << row.kind;
        EXPECT_EQ (image.getHeight(), row.height) << "button kind " << row.kind;
    }
    // the kinds that share a picture share its pixels; the others differ
    const auto same = [] (int a, int b)
    {
        const auto x = getDialogButtonImage (a), y = getDialogButtonImage (b);
        for (int py = 0; py < x.getHeight(); py += 3)
            for (int px = 0; px < x.getWidth(); px += 3)
                if (x.getPixelAt (px, py) != y.getPixelAt (px, py))
                    return false;
        return true;
    };
    EXPECT_TRUE (same (1, 2) && same (1, 6) && same (3, 4));
    EXPECT_FALSE (same (1, 3) || same (5, 8) || same (9, 10) || same (1, 10));

    const Row icons[] = { { 1, 325, 454 }, { 3, 325, 454 }, { 4, 325, 454 }, { 0, 0, 0 }, { 2, 0, 0 }, { 5, 0, 0 } };
    for (const auto& row : icons)
        EXPECT_EQ (getAlertIconImage (row.kind).getWidth(), row.width) << "icon " << row.kind;
}

TEST (VelmorAlertComponent, OneOrTwoButtonsAndTheIcon)
{
    Window window;
    VelmorAlertComponent alert ("alert_");
    window.addChildComponent (alert);
    alert.setBounds (0, 0, 325, 454);

    EXPECT_EQ (alert.getWidth(), 325);
    EXPECT_FALSE (alert.isVisible());
    EXPECT_EQ (alert.getOkButton().getName(), "OK");
    EXPECT_EQ (alert.getCancelButton().getName(), "CANCEL");
    EXPECT_EQ (alert.getTitleLabel().getName(), "titleText_");

    // any other count of buttons changes nothing, not even the modal state
    for (int n : { 0, 3, -1 })
    {
        alert.show (n, 1);
        EXPECT_FALSE (alert.isVisible()) << n;
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << n;
    }

    alert.setMessage ("first line\nsecond line");
    alert.show (2, 1);
    EXPECT_TRUE (alert.isVisible());
    EXPECT_TRUE (alert.isCurrentlyModal());
    EXPECT_EQ (alert.getTitleLabel().getBounds(), juce::Rectangle<int> (32, 136, 261, 181));
    EXPECT_EQ (alert.getTitleLabel().getText(), "first line\nsecond line");
    EXPECT_EQ (alert.getTitleLabel().findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (alert.getOkButton().getBounds(), juce::Rectangle<int> (16, 307, 132, 51));
    EXPECT_EQ (alert.getCancelButton().getBounds(), juce::Rectangle<int> (179, 307, 132, 51));
    EXPECT_TRUE (alert.getCancelButton().isVisible());
    // beneath the dialog, the window is veiled, not hidden
    const auto outside = alert.createComponentSnapshot ({ 0, 0, 4, 40 }, true, 1.0f).getPixelAt (2, 20);
    EXPECT_NEAR (outside.getAlpha(), 0x8c, 2);
    EXPECT_EQ (outside.getRed(), 0);
    const auto warning = iconColour (alert);
    EXPECT_GT (warning.getFloatGreen(), warning.getFloatBlue() + 0.1f) << "yellow warning";

    alert.show (1, 4);
    EXPECT_EQ (alert.getOkButton().getBounds(), juce::Rectangle<int> (97, 307, 132, 51));
    EXPECT_FALSE (alert.getCancelButton().isVisible());
    EXPECT_EQ (alert.getIconType(), 4);
    const auto error = iconColour (alert);
    EXPECT_GT (error.getFloatRed(), error.getFloatGreen() + 0.1f) << "red error";
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1) << "shown twice, modal once";

    click (alert.getOkButton());
    EXPECT_FALSE (alert.isVisible());
    EXPECT_FALSE (alert.isCurrentlyModal (false));
}

TEST (VelmorAlertComponent, ANestedDialogTakesTheModalStateAndGivesItBack)
{
    Window window;
    VelmorAlertComponent outer ("outer");
    VelmorAlertComponent inner ("inner");
    window.addChildComponent (outer);
    outer.addChildComponent (inner);
    inner.setParentModal (true);

    outer.show (2, 1);
    ASSERT_EQ (juce::Component::getCurrentlyModalComponent(), &outer);

    struct Row { const char* name; bool useOk; };
    for (const auto& row : { Row { "OK", true }, Row { "CANCEL", false } })
    {
        inner.show (2, 1);
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &inner) << row.name;
        EXPECT_FALSE (outer.isCurrentlyModal (false)) << row.name;

        click (row.useOk ? inner.getOkButton() : inner.getCancelButton());
        EXPECT_FALSE (inner.isVisible()) << row.name;
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &outer) << row.name;
        EXPECT_TRUE (outer.isVisible()) << row.name;
    }
    outer.hide();
}

namespace
{
// The lines the message label draws: its shown text laid out as the framework lays out a label.
struct DrawnMessage
{
    juce::String shown;
    juce::StringArray lines;
    juce::Rectangle<float> ink, area;
};

DrawnMessage drawnMessage (juce::Label& label)
{
    DrawnMessage d;
    auto& wrapped = dynamic_cast<VelmorWrappedLabel&> (label);
    d.shown = wrapped.getShownText();
    d.area = VelmorTextFit::textArea (label).toFloat();
    const auto font = wrapped.getShownFont();
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, d.shown, d.area.getX(), d.area.getY(), d.area.getWidth(), d.area.getHeight(),
                          label.getJustificationType(), juce::jmax (1, (int) (d.area.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
    float baseline = -1.0e9f;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto& g = glyphs.getGlyph (i);
        if (g.getBaselineY() > baseline + 0.5f)
        {
            baseline = g.getBaselineY();
            d.lines.add ({});
        }
        d.lines.getReference (d.lines.size() - 1) += juce::String::charToString (g.getCharacter());
    }
    for (auto& line : d.lines)
        line = line.trim();
    d.ink = glyphs.getBoundingBox (0, -1, false);
    return d;
}

// True when shown is the message with line breaks added only at blanks or right after a path
// separator, and nothing else changed.
bool breaksOnlyBetweenWords (const juce::String& message, const juce::String& shown)
{
    int i = 0;
    for (auto c : shown)
    {
        if (c == '\n' && message[i] != '\n')
        {
            if (message[i] == ' ')
                ++i;
            else if (i == 0 || (message[i - 1] != '/' && message[i - 1] != '\\'))
                return false;
            continue;
        }
        if (message[i++] != c)
            return false;
    }
    return i == message.length();
}
} // namespace

TEST (VelmorAlertComponent, LongPathsAndAddressesBreakAtSeparatorsNeverInsideAWord)
{
    const auto deep = juce::String ("/home/player/") + juce::String::repeatedString ("Deep Folder/", 40) + "Funk.vqtp";
    struct Row { const char* name; juce::String message; bool shortened; };
    const Row rows[] = {
        { "download address", "\"Bass/Rhythm Funk (A).vqtp\"\nwas made using a newer version of Sonovra QT2914.\n"
                              "To use this preset correctly, please install the newest version from: "
                              "https://velmor.com/sonovraqt2914/download", false },
        { "path with blanks", "User manual on: \"/home/guitarist/.local/share/wineprefixes/studio/drive_c/ProgramData/"
                              "Velmor/User Manuals/SonovraQT2914 Manual.pdf\" is not available.", false },
        { "Windows path", "Couldn't open the preset folder.\nYour presets are in:\n\n\"C:\\Users\\A Guitarist With "
                          "A Long Name\\Documents\\Velmor\\Presets\\SonovraQT2914\"", false },
        { "short text", "The folder name already exist! Try different name.", false },
        { "one name wider than a line", "\"/home/" + juce::String::repeatedString ("x", 120) + "/Funk.vqtp\"", true },
        { "more lines than there is room for", "Couldn't open the preset folder.\nYour presets are in:\n\n\"" + deep + "\"", true },
    };

    Window window;
    VelmorAlertComponent alert ("alert_");
    window.addChildComponent (alert);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        alert.setMessage (row.message);
        alert.show (1, 1);
        EXPECT_EQ (alert.getMessage(), row.message) << "the text itself stays as given";

        const auto d = drawnMessage (alert.getTitleLabel());
        // the framework adds no line break of its own, and every line lies inside the label
        EXPECT_EQ (d.lines.size(), juce::StringArray::fromLines (d.shown).size()) << d.shown;
        EXPECT_LE (d.ink.getRight(), d.area.getRight() + 0.5f) << d.shown;
        EXPECT_GE (d.ink.getY(), d.area.getY() - 0.5f) << d.shown;
        EXPECT_LE (d.ink.getBottom(), d.area.getBottom() + 0.5f) << d.shown;

        if (! row.shortened)
        {
            EXPECT_TRUE (breaksOnlyBetweenWords (row.message, d.shown)) << d.shown;
            continue;
        }
        // the middle of the longest word goes; its start and end stay
        EXPECT_TRUE (d.shown.contains (VelmorTextFit::ellipsis)) << d.shown;
        const auto joined = d.shown.removeCharacters ("\n");
        EXPECT_TRUE (joined.startsWith (row.message.removeCharacters ("\n").substring (0, 10))) << d.shown;
        EXPECT_TRUE (joined.endsWith (row.message.getLastCharacters (10))) << d.shown;
    }
    alert.hide();
}

// Every message of the kit's dialogs, with the longest paths and names the product takes: the
// deepest folders the preset menu lists, each name as long as a file system allows, in wide
// letters or with blanks, and a preset folder at the longest path Linux allows.
TEST (VelmorAlertComponent, EveryMessageKeepsBelowTheIconAndAboveTheButtons)
{
    const auto wideName = juce::String::repeatedString ("W", VelmorPresetFiles::maxNameBytes - 5);
    const auto blankName = juce::String::repeatedString ("Slow Funk ", VelmorPresetFiles::maxNameBytes / 10 - 1) + "Lead";
    juce::StringArray deepest;
    for (int i = 0; i < VelmorOptionMenuTree::maxScanDepth; ++i)
        deepest.add (i % 2 == 0 ? wideName : blankName);
    const auto threeDeep = "Bass/Rhythm Funk Sessions/Slow Attack/" + blankName + ".vqtp";
    const auto deepestPath = deepest.joinIntoString ("/") + "/" + wideName + ".vqtp";
    const auto longFolder = juce::File ("/home/" + juce::String::repeatedString ("A Guitarist/", 330) + "Documents/Velmor/Presets/SonovraQT2914");
    ASSERT_GE (longFolder.getFullPathName().length(), 4000);

    using Overwrite = VelmorOverwriteComponent;
    using Browser = VelmorPresetBrowser;
    struct Row { const char* name; juce::String message; int buttons; int icon; };
    const Row rows[] = {
        { "folder exists", VelmorNewFolderComponent::nameExistsMessage, 1, 1 },
        { "folder not made", VelmorNewFolderComponent::createFailedMessage, 1, 1 },
        { "name too long", Browser::nameTooLongMessage(), 1, 1 },
        { "reserved name", Browser::reservedNameMessageFor ("LPT9"), 1, 1 },
        { "overwrite, three deep", Overwrite::questionFor (threeDeep), 2, 1 },
        { "overwrite, deepest", Overwrite::questionFor (deepestPath), 2, 1 },
        { "save failed, three deep", Overwrite::saveFailedMessageFor (threeDeep), 1, 4 },
        { "save failed, deepest", Overwrite::saveFailedMessageFor (deepestPath), 1, 4 },
        { "write-protected, deepest", Overwrite::writeProtectedMessageFor (deepestPath), 1, 1 },
        { "write-protected on Save Preset, three deep", Overwrite::writeProtectedSaveAsMessageFor (threeDeep), 1, 1 },
        { "write-protected on Save Preset, deepest", Overwrite::writeProtectedSaveAsMessageFor (deepestPath), 1, 1 },
        { "folder in the way, deepest", Browser::folderInTheWayMessageFor (deepestPath), 1, 1 },
        { "no preset folder, Documents a file", Browser::noPresetFolderMessageFor (longFolder), 1, 4 },
    };

    Window window;
    VelmorAlertComponent alert ("alert_");
    window.addChildComponent (alert);
    for (const auto& row : rows)
    {
        alert.setMessage (row.message);
        alert.show (row.buttons, row.icon);
        AlertTextCheck::expectMessageBetweenIconAndButtons (alert, row.name);
        alert.hide();
    }
}

namespace
{
class OverwriteQuestion : public PresetFolderTest
{
protected:
    OverwriteQuestion()
    {
        menu.setRootFolder (temporaryHome.presets.getFullPathName());
        menu.setWildcard (VelmorPresetFiles::wildcard);
        window.addChildComponent (question);
        question.setBounds (0, 0, 325, 454);
        question.setParentModal (false);
        processor.addListener (&hostDisplay);
    }

    ~OverwriteQuestion() override { processor.removeListener (&hostDisplay); }

    // an existing preset, then a different setting to save over it
    juce::File existingPreset (const juce::String& relativePath)
    {
        EXPECT_TRUE (menu.savePreset (&processor, relativePath));
        processor.setParameterNotifyingHost (4, 0.9f);
        return presetFile (relativePath);
    }

    void ask (const juce::File& target)
    {
        question.targetFile = target.getFullPathName();
        question.setMessage (VelmorOverwriteComponent::questionFor (VelmorPresetFiles::relativePath (target, temporaryHome.presets)));
        question.show (2, 1);
    }

    Window window;
    VelmorPresetMenu menu { "presetMenu_" };
    VelmorOverwriteComponent question { "overwritePresetComponent_", &processor, &menu };
    HostDisplayCounter hostDisplay;
};
} // namespace

TEST_F (OverwriteQuestion, OkReplacesTheFileAndStoresItsPath)
{
    const auto file = existingPreset ("Funk/Lead.vqtp");
    const auto oldBytes = bytesOf (file);
    processor.setPresetPath ("Init.vqtp");
    menu.setCurrentFile ("Init.vqtp");

    ask (file);
    EXPECT_EQ (question.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"Funk/Lead.vqtp\"");
    EXPECT_TRUE (question.isCurrentlyModal());
    EXPECT_EQ (bytesOf (file), oldBytes) << "nothing is written before OK";

    const int reportsBefore = hostDisplay.changes;
    click (question.getOkButton());
    EXPECT_FALSE (question.isVisible());
    EXPECT_NE (bytesOf (file), oldBytes);
    EXPECT_EQ (processor.getPresetPath(), "Funk/Lead.vqtp");
    EXPECT_EQ (menu.getText(), "Lead");
    EXPECT_FALSE (menu.isModified());
    EXPECT_GT (hostDisplay.changes, reportsBefore);
}

TEST_F (OverwriteQuestion, CancelWritesNothing)
{
    const auto file = existingPreset ("Lead.vqtp");
    const auto oldBytes = bytesOf (file);
    processor.setPresetPath ("Init.vqtp");

    ask (file);
    click (question.getCancelButton());
    EXPECT_FALSE (question.isVisible());
    EXPECT_FALSE (question.isCurrentlyModal (false));
    EXPECT_EQ (bytesOf (file), oldBytes);
    EXPECT_EQ (processor.getPresetPath(), "Init.vqtp");
}

// A save that fails after the question (the disk, or a change made meanwhile) says why, stores
// nothing and keeps the old bytes; the alert's OK ends the question too, since asking again could
// only fail again.
TEST_F (OverwriteQuestion, AFailedSaveSaysWhyAndItsOkEndsTheQuestion)
{
    const auto file = existingPreset ("Funk/Lead.vqtp");
    const auto oldBytes = bytesOf (file);
    const auto folder = presetFile ("Folder.vqtp");
    const auto lostPreset = existingPreset ("Lost/Slow.vqtp");
    processor.setPresetPath ("Init.vqtp");
    const auto nothing = [] {};

    struct Row
    {
        const char* name;
        juce::File target;
        std::function<void()> breakIt, mendIt; // after the question, before OK; after the row
        bool diskFull;
        juce::String message;
        int icon;
    };
    const Row rows[] = {
        { "a folder in the way", folder, [&] { folder.createDirectory(); }, [&] { folder.deleteRecursively(); }, false,
          VelmorOverwriteComponent::saveFailedMessageFor ("Folder.vqtp"), 4 },
        { "the preset's folder made a file", lostPreset,
          [&] { lostPreset.getParentDirectory().deleteRecursively(); lostPreset.getParentDirectory().replaceWithText ("a file"); },
          [&] { lostPreset.getParentDirectory().deleteFile(); }, false,
          VelmorOverwriteComponent::saveFailedMessageFor ("Lost/Slow.vqtp"), 4 },
        { "the disk fills up while writing", file, nothing, nothing, true,
          VelmorOverwriteComponent::saveFailedMessageFor ("Funk/Lead.vqtp"), 4 },
        { "write-protected after the question", file, [&] { ::chmod (file.getFullPathName().toRawUTF8(), 0444); },
          [&] { ::chmod (file.getFullPathName().toRawUTF8(), 0644); }, false,
          VelmorOverwriteComponent::writeProtectedSaveAsMessageFor ("Funk/Lead.vqtp"), 1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ask (row.target);
        row.breakIt();
        {
            std::unique_ptr<ScopedFileSizeLimit> limit;
            if (row.diskFull)
                limit = std::make_unique<ScopedFileSizeLimit> (100);
            click (question.getOkButton());
        }

        auto& error = question.getErrorAlert();
        EXPECT_TRUE (error.isVisible());
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &error);
        EXPECT_EQ (error.getMessage(), row.message);
        EXPECT_EQ (error.getIconType(), row.icon);
        EXPECT_EQ (processor.getPresetPath(), "Init.vqtp");
        EXPECT_EQ (bytesOf (file), oldBytes);

        click (error.getOkButton());
        EXPECT_FALSE (error.isVisible());
        EXPECT_FALSE (question.isVisible()) << "back at the question";
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        row.mendIt();
    }
}

TEST (VelmorOverwriteComponent, WithoutProcessorOrMenuOkOnlyCloses)
{
    Window window;
    VelmorOverwriteComponent question ("overwritePresetComponent_", nullptr, nullptr);
    window.addChildComponent (question);
    EXPECT_EQ (question.getMessage(), juce::String());
    question.targetFile = "/tmp/qt2914-never-written.vqtp";
    question.show (2, 1);
    click (question.getOkButton());
    EXPECT_FALSE (question.isVisible());
    EXPECT_FALSE (juce::File (question.targetFile).exists());
}
