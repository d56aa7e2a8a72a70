// The preset menu over a real processor and real files: what loadPreset answers for each kind of
// file, the bytes savePreset writes and that they load back, where it refuses to write, and the
// modified mark, which a long name never pushes out of the label.

#include "kit/VelmorPresetFiles.h"
#include "kit/VelmorPresetMenu.h"
#include "kit/VelmorTextFit.h"
#include "tests/kit/PresetTestSupport.h"

using namespace PresetTest;

namespace
{
// a setting unlike the processor's initial one, on every kind of parameter
const std::pair<int, float> someSetting[] = {
    { 0, 0.0f }, { 1, 0.6f }, { 2, 1.0f }, { 4, 0.12345f }, { 5, 0.875f }, { 10, 0.33333f },
};

class PresetMenu : public PresetFolderTest
{
protected:
    PresetMenu()
    {
        menu.setRootFolder (temporaryHome.presets.getFullPathName());
        menu.setWildcard (VelmorPresetFiles::wildcard);
    }

    void applySetting()
    {
        for (auto [index, value] : someSetting)
            processor.setParameterNotifyingHost (index, value);
    }

    void resetParameters()
    {
        for (int k = 0; k < SonovraQT2914AudioProcessor::numParameters; ++k)
            processor.setParameterNotifyingHost (k, processor.getInitialNormalisedValue (k));
    }

    std::vector<float> parameterValues()
    {
        std::vector<float> v;
        for (auto* p : processor.getParameters())
            v.push_back (p->getValue());
        return v;
    }

    // A preset document of the current setting, with attributes of "Properties" changed.
    juce::String presetText (const juce::String& productID = {}, const juce::String& presetVersion = {})
    {
        auto xml = processor.createPatchXml (true);
        auto* properties = xml.getChildByName ("Properties");
        if (productID.isNotEmpty())
            properties->setAttribute ("deviceProductID", productID);
        if (presetVersion.isNotEmpty())
            properties->setAttribute ("presetVersion", presetVersion);
        return xml.toString();
    }

    VelmorPresetMenu menu { "presetMenu_" };
};
} // namespace

TEST_F (PresetMenu, LoadPresetAnswersForEveryKindOfFile)
{
    applySetting();
    const auto good = presetText();
    writePresetText ("Other.vqtp", presetText ("com.example.otherproduct"));
    writePresetText ("Newer.vqtp", presetText ({}, "1.01"));
    resetParameters();

    writePresetText ("Good.vqtp", good);
    writePresetText ("Sub/Good.vqtp", good);
    writePresetText ("Malformed.vqtp", good.dropLastCharacters (20));
    writePresetText ("Empty.vqtp", {});
    // a valid preset, padded past the size limit with a comment
    writePresetText ("Huge.vqtp", good.replace ("<DeviceName>", "<!-- " + juce::String::repeatedString ("pad ", 512 * 1024) + "--><DeviceName>"));
    ASSERT_GT (presetFile ("Huge.vqtp").getSize(), 2 * 1024 * 1024 - 1);
    presetFile ("Folder.vqtp").createDirectory();
    temporaryHome.outside().getChildFile ("Outside.vqtp").replaceWithText (good);

    struct Row { const char* name; juce::String path; int result; bool applied; };
    const Row rows[] = {
        { "good file", "Good.vqtp", VelmorPresetMenu::loaded, true },
        { "in a sub-folder, Windows separator", "Sub\\Good.vqtp", VelmorPresetMenu::loaded, true },
        { "absolute path inside", presetFile ("Good.vqtp").getFullPathName(), VelmorPresetMenu::loaded, true },
        { "another product", "Other.vqtp", VelmorPresetMenu::otherProduct, false },
        { "newer version", "Newer.vqtp", VelmorPresetMenu::newerVersion, true },
        { "malformed XML", "Malformed.vqtp", VelmorPresetMenu::notAPreset, false },
        { "empty file", "Empty.vqtp", VelmorPresetMenu::notAPreset, false },
        { "2 MiB file", "Huge.vqtp", VelmorPresetMenu::notAPreset, false },
        { "folder", "Folder.vqtp", VelmorPresetMenu::notAPreset, false },
        { "missing", "Missing.vqtp", VelmorPresetMenu::notAPreset, false },
        { "outside by ..", "../../../../outside/Outside.vqtp", VelmorPresetMenu::notAPreset, false },
        { "outside, absolute", temporaryHome.outside().getChildFile ("Outside.vqtp").getFullPathName(),
          VelmorPresetMenu::notAPreset, false },
    };
    ASSERT_TRUE (presetFile ("../../../../outside/Outside.vqtp").existsAsFile()) << "the escape must name a real preset";

    for (const auto& row : rows)
    {
        resetParameters();
        const auto before = parameterValues();
        EXPECT_EQ (menu.loadPreset (&processor, row.path), row.result) << row.name;
        if (row.applied)
            EXPECT_NE (parameterValues(), before) << row.name;
        else
            EXPECT_EQ (parameterValues(), before) << row.name;
    }

    EXPECT_EQ (menu.loadPreset (nullptr, "Good.vqtp"), VelmorPresetMenu::notAPreset);
    // loading changes neither the label nor the current file
    EXPECT_EQ (menu.getText(), juce::String());
    EXPECT_EQ (menu.getCurrentFile(), juce::String());
}

TEST_F (PresetMenu, TheLastParsedDocumentIsReplacedOnlyByAFileThatWasRead)
{
    writePresetText ("Good.vqtp", presetText());
    writePresetText ("Malformed.vqtp", "<velmorPatch");

    menu.loadPreset (&processor, "Good.vqtp");
    ASSERT_NE (menu.getLastParsedPreset(), nullptr);
    menu.loadPreset (&processor, "Missing.vqtp");
    EXPECT_NE (menu.getLastParsedPreset(), nullptr) << "a missing file leaves it";
    menu.loadPreset (&processor, "Malformed.vqtp");
    EXPECT_EQ (menu.getLastParsedPreset(), nullptr) << "a malformed file replaces it with nothing";
}

TEST_F (PresetMenu, LoadingAFifoAnswersAtOnceWithoutAWriter)
{
    const auto fifo = presetFile ("Fifo.vqtp");
    ASSERT_TRUE (makeFifo (fifo));

    int result = -1;
    {
        FifoWatchdog watchdog (fifo);
        result = menu.loadPreset (&processor, "Fifo.vqtp");
        menu.setCurrentFile ("Fifo.vqtp");
        menu.checkModified (&processor);
        EXPECT_FALSE (watchdog.hadToUnblock()) << "reading the FIFO waited for a writer";
    }
    EXPECT_EQ (result, VelmorPresetMenu::notAPreset);
}

TEST_F (PresetMenu, SavedFileHasTheFormatsBytesAndLoadsBackToTheSameSetting)
{
    applySetting();
    const auto saved = parameterValues();
    ASSERT_TRUE (menu.savePreset (&processor, "Funk/Lead.vqtp"));

    const auto file = presetFile ("Funk/Lead.vqtp");
    const auto bytes = bytesOf (file);
    const auto text = bytes.toString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<velmorPatch ")) << text;
    EXPECT_TRUE (text.endsWith ("</velmorPatch>\r\n")) << text;
    int crlf = 0, lf = 0;
    for (int i = 0; i < text.length(); ++i)
        if (text[i] == '\n')
            ++(i > 0 && text[i - 1] == '\r' ? crlf : lf);
    EXPECT_GT (crlf, 10);
    EXPECT_EQ (lf, 0) << "every line ends in CR LF";
    EXPECT_EQ (menu.getCurrentFile(), "Funk/Lead.vqtp");
    EXPECT_EQ (menu.getText(), "Lead");
    EXPECT_FALSE (menu.isModified());

    resetParameters();
    ASSERT_NE (parameterValues(), saved);
    EXPECT_EQ (menu.loadPreset (&processor, menu.getCurrentFile()), VelmorPresetMenu::loaded);
    const auto loaded = parameterValues();
    ASSERT_EQ (loaded.size(), saved.size());
    for (size_t k = 0; k < saved.size(); ++k)
        EXPECT_NEAR (loaded[k], saved[k], 0.5e-5) << "parameter " << k;

    // saving over it replaces it with the same kind of document
    processor.setParameterNotifyingHost (4, 0.5f);
    ASSERT_TRUE (menu.savePreset (&processor, "Funk\\Lead.vqtp"));
    EXPECT_NE (bytesOf (file), bytes);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetMenu, SavePresetWritesOnlyInsideThePresetFolder)
{
    const auto folderPath = temporaryHome.presets.getFullPathName();
    const auto outside = temporaryHome.outside();
    menu.setCurrentFile ("Init.vqtp");

    struct Row { const char* name; juce::String path; };
    const Row rows[] = {
        { "sibling folder by ..", "../SonovraQT2914 copy/x.vqtp" },
        { "sibling folder, Windows separators", "..\\SonovraQT2914 copy\\x.vqtp" },
        { "climbing out of a sub-folder", "Bass/../../x.vqtp" },
        { "absolute path elsewhere", outside.getChildFile ("x.vqtp").getFullPathName() },
        { "a path that merely contains the folder's path", outside.getFullPathName() + folderPath + "/x.vqtp" },
        { "relative, holding the folder's path and climbing out", "x" + folderPath + "/../../../../../../../../../x.vqtp" },
        { "the home folder", "~/x.vqtp" },
        { "the folder itself", folderPath },
    };
    for (const auto& row : rows)
    {
        EXPECT_FALSE (menu.savePreset (&processor, row.path)) << row.name;
        EXPECT_EQ (menu.getText(), "Init*") << row.name;
        EXPECT_EQ (menu.getCurrentFile(), "Init.vqtp") << row.name;
    }
    EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (temporaryHome.presets.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (PresetMenu, AFailedSaveIsReportedAndChangesNothing)
{
    menu.setCurrentFile ("Init.vqtp");
    presetFile ("Folder.vqtp").createDirectory();
    writePresetText ("File", "a file where a folder should be");

    struct Row { const char* name; SonovraQT2914AudioProcessor* p; juce::String path; };
    const Row rows[] = {
        { "no processor", nullptr, "Lead.vqtp" },
        { "a folder in the way", &processor, "Folder.vqtp" },
        { "a file in place of the folder", &processor, "File/Lead.vqtp" },
    };
    for (const auto& row : rows)
    {
        EXPECT_FALSE (menu.savePreset (row.p, row.path)) << row.name;
        EXPECT_EQ (menu.getCurrentFile(), "Init.vqtp") << row.name;
        EXPECT_TRUE (menu.isModified()) << row.name;
    }
    EXPECT_FALSE (presetFile ("Lead.vqtp").exists());
    EXPECT_EQ (presetFile ("File").loadFileAsString(), "a file where a folder should be");
}

TEST_F (PresetMenu, TheModifiedMarkIsExactlyOneStar)
{
    // a program whose preset names no file: marked, and never compared
    menu.setCurrentFile ("Init.vqtp");
    EXPECT_EQ (menu.getText(), "Init*");
    EXPECT_TRUE (menu.isModified());
    menu.markModified();
    EXPECT_EQ (menu.getText(), "Init*");

    ASSERT_TRUE (menu.savePreset (&processor, "Lead.vqtp"));
    ASSERT_TRUE (menu.savePreset (&processor, "Bass.vqtp"));
    EXPECT_EQ (menu.getText(), "Bass");
    EXPECT_FALSE (menu.isModified());

    // just saved: the same; a change of at least 1e-5 marks it, once
    menu.checkModified (&processor);
    EXPECT_EQ (menu.getText(), "Bass");
    processor.setParameterNotifyingHost (4, processor.getParameters()[4]->getValue() + 0.001f);
    menu.checkModified (&processor);
    menu.checkModified (&processor);
    menu.markModified();
    EXPECT_EQ (menu.getText(), "Bass*");

    // selecting or choosing clears it; setModified stores the flag only
    menu.selectPrevious();
    EXPECT_EQ (menu.getText(), "Lead");
    EXPECT_FALSE (menu.isModified());
    menu.markModified();
    menu.menuItemChosen (1);  // Bass, by name order
    EXPECT_EQ (menu.getText(), "Bass");
    EXPECT_FALSE (menu.isModified());
    menu.setModified (true);
    EXPECT_EQ (menu.getText(), "Bass");
    menu.markModified();
    EXPECT_EQ (menu.getText(), "Bass") << "the flag said marked already";

    // a malformed current file counts as unmodified
    menu.setModified (false);
    writePresetText ("Bass.vqtp", "<velmorPatch");
    menu.checkModified (&processor);
    EXPECT_EQ (menu.getText(), "Bass");
}

TEST_F (PresetMenu, ALongNameIsShortenedNeverItsMark)
{
    // the label as the plug-in window has it
    juce::Component window;
    window.setSize (325, 454);
    window.addAndMakeVisible (menu);
    menu.setBounds (67, 3, 192, 26);

    const auto area = VelmorTextFit::textArea (menu).toFloat();
    const auto font = menu.getLookAndFeel().getLabelFont (menu);
    // what the label draws for its text, laid out as the framework lays it out
    const auto drawn = [&] (const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              menu.getJustificationType(), 1, menu.getMinimumHorizontalScale());
        juce::String s;
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            s += juce::String::charToString (glyphs.getGlyph (i).getCharacter());
        return std::make_pair (s.trim(), glyphs.getBoundingBox (0, -1, true));
    };

    for (const juce::String& name : juce::StringArray { "Funk", "Rhythm Funk Lead With Slow Attack",
                                     "Rhythm Funk Lead With Slow Attack And A Long Sweep",
                                     "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM",
                                     juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe3\x83\xaa\xe3\x82\xba\xe3\x83\xa0\xe3\x83\x95\xe3\x82\xa1\xe3\x83\xb3\xe3\x82\xaf"), 4) })
    {
        SCOPED_TRACE (name);
        writePresetText (name + ".vqtp", presetText());
        menu.setCurrentFile (name + ".vqtp");
        ASSERT_EQ (menu.getText(), name);

        const auto [plain, plainBox] = drawn (menu.getShownText());
        EXPECT_TRUE (plainBox.getRight() <= area.getRight() + 0.5f);
        menu.markModified();
        EXPECT_EQ (menu.getText(), name + "*");

        // the mark is drawn, inside the label, after as much of the name as there is room for
        const auto [marked, markedBox] = drawn (menu.getShownText());
        EXPECT_TRUE (marked.endsWith ("*")) << marked;
        EXPECT_TRUE (markedBox.getRight() <= area.getRight() + 0.5f) << markedBox.getRight() << " > " << area.getRight();
        const auto body = marked.dropLastCharacters (1);
        if (body.endsWith (VelmorTextFit::ellipsis))
        {
            const auto kept = body.dropLastCharacters ((int) strlen (VelmorTextFit::ellipsis)).trimEnd();
            EXPECT_TRUE (name.startsWith (kept)) << marked;
            EXPECT_GT (kept.length(), name.length() / 3) << "too much of the name given up: " << marked;
        }
        else
        {
            EXPECT_EQ (body, name);
        }
    }
}
