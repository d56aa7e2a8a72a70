// The new-folder dialog over a real file browser on the preset folder: which typed names make a
// folder, which are refused with which text, which are ignored without one, and the modal
// hand-over with the browser.

#include "kit/VelmorNewFolderComponent.h"
#include "tests/kit/PresetTestSupport.h"

using namespace PresetTest;

namespace
{
class NewFolderDialog : public PresetFolderTest
{
protected:
    NewFolderDialog()
    {
        window.setSize (325, 454);
        window.addChildComponent (browserStandIn);
        browserStandIn.setBounds (0, 0, 325, 454);
        browserStandIn.addChildComponent (dialog);
        dialog.setBounds (0, 0, 325, 454);
        dialog.setParentModal (true);
        browserStandIn.enterModalState (true, nullptr, false);
    }

    ~NewFolderDialog() override
    {
        dialog.getAlert().hide();
        dialog.hide();
        browserStandIn.exitModalState (0);
    }

    // The dialog as the player meets it: shown, the name typed, OK's state as the timer sets it.
    void typeName (const juce::String& text)
    {
        dialog.show();
        dialog.getTextEditor().setText (text, true);
        dialog.timerCallback();
    }

    juce::StringArray folderNames() const
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (temporaryHome.presets, false, "*", juce::File::findDirectories))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }

    juce::Component window;
    juce::Component browserStandIn;
    juce::FileBrowserComponent fileList { juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                          temporaryHome.presets, nullptr, nullptr };
    VelmorNewFolderComponent dialog { "newFolderComponent_", &fileList, "Please enter the name of the new folder:" };
};
} // namespace

TEST_F (NewFolderDialog, PromptLayoutAndAnEmptyBoxAfterShow)
{
    EXPECT_EQ (dialog.getTitleLabel().getText(), "Please enter the name of the new folder:");
    EXPECT_EQ (dialog.getTitleLabel().getBounds(), juce::Rectangle<int> (0, 169, 325, 60));
    EXPECT_EQ (dialog.getTextEditor().getBounds(), juce::Rectangle<int> (23, 229, 280, 24));
    EXPECT_EQ (dialog.getOkButton().getBounds(), juce::Rectangle<int> (16, 307, 132, 51));
    EXPECT_EQ (dialog.getCancelButton().getBounds(), juce::Rectangle<int> (179, 307, 132, 51));
    EXPECT_FALSE (dialog.getAlert().isVisible());

    typeName ("leftover");
    dialog.hide();
    dialog.show();
    EXPECT_TRUE (dialog.getTextEditor().isEmpty());
    EXPECT_FALSE (dialog.getOkButton().isEnabled());
    EXPECT_NEAR (dialog.getOkButton().getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE (dialog.isTimerRunning());
}

TEST_F (NewFolderDialog, TypedNamesMakeOnlyDirectChildrenOfTheCurrentFolder)
{
    presetFile ("Bass").createDirectory();
    writePresetText ("Taken.txt", "a file");

    const char* const exists = VelmorNewFolderComponent::nameExistsMessage;
    const char* const refused = VelmorNewFolderComponent::createFailedMessage;
    // a name with nothing left that a folder name may hold: nothing happens, no message
    const char* const ignored = "";
    struct Row { const char* name; juce::String typed; juce::String created; const char* message; };
    const Row rows[] = {
        { "plain name", "Lead", "Lead", nullptr },
        { "blanks trimmed", "  Funk  ", "Funk", nullptr },
        { "characters names may not hold are dropped", "a/b?c", "abc", nullptr },
        { "an existing folder", "Bass", {}, exists },
        { "an existing file", "Taken.txt", {}, exists },
        { "only blanks", "   ", {}, ignored },
        { "only dropped characters", "//??", {}, ignored },
        { "dot", ".", {}, ignored },
        { "dot dot", "..", {}, ignored },
        { "home folder", "~", {}, refused },
        { "a user's home folder, unknown user", "~qt2914-no-such-user", {}, refused },
        { "dot dot after dropping slashes", "/../", {}, ignored },
        { "a leading dot would hide it", ".hidden", "hidden", nullptr },
        { "a name Windows keeps for a device", "CON", {}, refused },
        { "any case, any extension", "lpt1.old", {}, refused },
    };
    for (const auto& row : rows)
    {
        const auto before = folderNames();
        typeName (row.typed);
        ASSERT_TRUE (dialog.getOkButton().isEnabled()) << row.name;
        click (dialog.getOkButton());

        if (row.message == nullptr)
        {
            EXPECT_FALSE (dialog.isVisible()) << row.name;
            EXPECT_TRUE (presetFile (row.created).isDirectory()) << row.name;
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &browserStandIn) << row.name;
            continue;
        }

        auto& alert = dialog.getAlert();
        if (juce::String (row.message).isEmpty())
        {
            EXPECT_FALSE (alert.isVisible()) << row.name;
            EXPECT_TRUE (dialog.isVisible()) << row.name;
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &dialog) << row.name;
            EXPECT_EQ (dialog.getTextEditor().getText(), row.typed) << row.name;
            EXPECT_EQ (folderNames(), before) << row.name;
            dialog.hide();
            continue;
        }

        EXPECT_TRUE (alert.isVisible()) << row.name;
        EXPECT_EQ (alert.getMessage(), row.message) << row.name;
        EXPECT_EQ (alert.getIconType(), 1) << row.name;
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &alert) << row.name;
        EXPECT_EQ (folderNames(), before) << row.name;

        // the alert's one button closes only the alert; the name stays for correcting
        click (alert.getOkButton());
        EXPECT_TRUE (dialog.isVisible()) << row.name;
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &dialog) << row.name;
        EXPECT_EQ (dialog.getTextEditor().getText(), row.typed) << row.name;
        dialog.hide();
    }
}

TEST_F (NewFolderDialog, ReturnAndEscapeClickTheButtonsAndAnEmptyBoxDoesNothing)
{
    // Return with an empty box: OK is disabled, so the click is dropped
    typeName ({});
    dialog.getTextEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    drainMessages();
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_FALSE (dialog.getAlert().isVisible());
    EXPECT_TRUE (folderNames().isEmpty());

    // Return with a name makes it
    dialog.getTextEditor().setText ("Keys", true);
    dialog.timerCallback();
    dialog.getTextEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    drainMessages();
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (presetFile ("Keys").isDirectory());

    // Escape cancels: the browser is modal again and the timer stops
    typeName ("Never");
    dialog.getTextEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    drainMessages();
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_FALSE (dialog.isTimerRunning());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &browserStandIn);
    EXPECT_FALSE (presetFile ("Never").exists());
}

TEST_F (NewFolderDialog, AReturnRightAfterTheLastLetterMakesTheFolder)
{
    // typed as a player types, Return before the timer's next tick and before anything posted
    // meanwhile has run
    dialog.show();
    for (auto c : juce::String ("Keys"))
        dialog.getTextEditor().keyPressed (juce::KeyPress (c, 0, c));
    dialog.getTextEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    drainMessages();
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (presetFile ("Keys").isDirectory());
}
