// The file browser dialog over real folders: the five modes, OK enabled only for an acceptable
// choice, double-click as OK, the file-name box found by type, NEW FOLDER, showing again, and the
// path box that shows the end of a long path.

#include "kit/LookAndFeel_VelmorJ5.h"
#include "kit/VelmorFileBrowser.h"
#include "kit/VelmorTextFit.h"
#include "tests/kit/PresetTestSupport.h"

using namespace PresetTest;

namespace
{
using Flags = juce::FileBrowserComponent::FileChooserFlags;

class FileBrowser : public PresetFolderTest
{
protected:
    FileBrowser() { window.setSize (325, 454); }

    std::unique_ptr<VelmorFileBrowser> make (int mode, int titleKind = 1)
    {
        auto b = std::make_unique<VelmorFileBrowser> ("browser_", "Open", temporaryHome.presets, "*.vqtp", mode, titleKind, 1);
        window.addChildComponent (*b);
        b->setTopLeftPosition (0, 0);
        b->setParentModal (false);
        return b;
    }

    void type (VelmorFileBrowser& b, const juce::String& name)
    {
        b.getFileNameBox()->setText (name, true);
        b.timerCallback();
    }

    juce::Component window;
};
} // namespace

TEST_F (FileBrowser, FiveModesAndNothingForOthers)
{
    struct Row { int mode; int flags; bool newFolder; };
    const Row rows[] = {
        { 1, Flags::openMode | Flags::canSelectFiles, false },
        { 2, Flags::openMode | Flags::canSelectFiles | Flags::canSelectMultipleItems, false },
        { 3, Flags::openMode | Flags::canSelectFiles | Flags::canSelectDirectories | Flags::canSelectMultipleItems, false },
        { 4, Flags::openMode | Flags::canSelectDirectories, false },
        { 5, Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting, true },
    };
    EXPECT_EQ (VelmorFileBrowser::flagsForMode (1), 5);
    EXPECT_EQ (VelmorFileBrowser::flagsForMode (5), 134);

    for (const auto& row : rows)
    {
        EXPECT_EQ (VelmorFileBrowser::flagsForMode (row.mode), row.flags) << row.mode;
        auto b = make (row.mode);
        EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (0, 0, 325, 454)) << row.mode;
        ASSERT_NE (b->getFileBrowser(), nullptr) << row.mode;
        EXPECT_EQ (b->getFileBrowser()->getBounds(), juce::Rectangle<int> (12, 59, 300, 275)) << row.mode;
        EXPECT_EQ (b->getOkButton()->getBounds(), juce::Rectangle<int> (179, 336, 132, 51)) << row.mode;
        EXPECT_EQ (b->getCancelButton()->getBounds(), juce::Rectangle<int> (179, 386, 132, 51)) << row.mode;
        EXPECT_EQ (b->getNewFolderButton() != nullptr, row.newFolder) << row.mode;
        EXPECT_EQ (b->getNewFolderComponent() != nullptr, row.newFolder) << row.mode;
        if (row.newFolder)
        {
            EXPECT_EQ (b->getNewFolderButton()->getBounds(), juce::Rectangle<int> (16, 336, 132, 51));
            EXPECT_EQ (b->getNewFolderButton()->getName(), "New Folder");
        }
        EXPECT_FALSE (b->isVisible());
    }

    for (int mode : { 0, 6, -1 })
    {
        auto b = make (mode);
        EXPECT_EQ (b->getNumChildComponents(), 0) << mode;
        EXPECT_EQ (b->getWidth(), 0) << mode;
        b->show();
        EXPECT_FALSE (b->isVisible()) << mode;
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << mode;
    }
}

TEST_F (FileBrowser, SaveModeOffersOkOnlyForANameThatIsNotAFolder)
{
    presetFile ("Bass").createDirectory();
    auto b = make (5);
    b->show();
    EXPECT_TRUE (b->isCurrentlyModal());
    EXPECT_TRUE (b->isTimerRunning());
    EXPECT_TRUE (b->getFileNameBox()->isEmpty());

    struct Row { const char* typed; bool offered; };
    const Row rows[] = { { "", false }, { "Lead", true }, { "Bass", false }, { "New/Name", true } };
    for (const auto& row : rows)
    {
        type (*b, row.typed);
        EXPECT_EQ (b->getOkButton()->isEnabled(), row.offered) << row.typed;
        EXPECT_NEAR (b->getOkButton()->getAlpha(), row.offered ? 1.0f : 0.5f, 0.01f) << row.typed;
    }
    b->hide();
}

TEST_F (FileBrowser, OpenOneFileOffersOkOnlyForAnExistingFile)
{
    writePresetText ("Lead.vqtp", "<velmorPatch/>");
    presetFile ("Bass").createDirectory();
    auto b = make (1, 2);
    b->show();

    struct Row { const char* typed; bool offered; };
    const Row rows[] = { { "", false }, { "Lead.vqtp", true }, { "Bass", false }, { "Missing.vqtp", false } };
    for (const auto& row : rows)
    {
        type (*b, row.typed);
        EXPECT_EQ (b->getOkButton()->isEnabled(), row.offered) << row.typed;
    }
    b->hide();
}

TEST_F (FileBrowser, ADoubleClickedFileClicksOkOnlyWhileOkIsOffered)
{
    writePresetText ("Lead.vqtp", "<velmorPatch/>");
    auto b = make (1);
    b->show();

    type (*b, "Missing.vqtp");
    b->fileDoubleClicked (presetFile ("Missing.vqtp"));
    drainMessages();
    EXPECT_TRUE (b->isVisible()) << "a disabled OK drops the click";

    type (*b, "Lead.vqtp");
    b->fileDoubleClicked (presetFile ("Lead.vqtp"));
    drainMessages();
    EXPECT_FALSE (b->isVisible());
    EXPECT_FALSE (b->isTimerRunning());
}

TEST_F (FileBrowser, TheNameBoxIsFoundByItsTypeWhateverTheChildOrder)
{
    auto b = make (5);
    b->show();
    auto* list = b->getFileBrowser();
    list->setFileName ("typed");
    // the framework may order its children differently (a look-and-feel change re-adds some)
    list->getChildComponent (2)->toBack();
    list->getChildComponent (4)->toBack();
    ASSERT_NE (b->getFileNameBox(), nullptr);
    EXPECT_EQ (b->getFileNameBox()->getText(), "typed");
    b->hide();
}

TEST_F (FileBrowser, NewFolderOpensOverTheBrowserAndCancelReturnsToIt)
{
    auto b = make (5);
    b->show();
    click (*b->getNewFolderButton());
    auto* dialog = b->getNewFolderComponent();
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), dialog);
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 325, 454));

    click (dialog->getCancelButton());
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), b.get());
    EXPECT_TRUE (b->isTimerRunning());

    // a current folder that is gone: NEW FOLDER does nothing
    const auto gone = presetFile ("Gone");
    gone.createDirectory();
    b->getFileBrowser()->setRoot (gone);
    gone.deleteRecursively();
    click (*b->getNewFolderButton());
    EXPECT_FALSE (dialog->isVisible());
    b->hide();
}

TEST_F (FileBrowser, ShowingAgainKeepsTheFolderAndEmptiesTheName)
{
    presetFile ("Sub").createDirectory();
    writePresetText ("Sub/In.vqtp", "<velmorPatch/>");
    auto b = make (5);
    b->show();
    b->getFileBrowser()->setRoot (presetFile ("Sub"));
    type (*b, "Lead");
    click (*b->getCancelButton());
    EXPECT_FALSE (b->isVisible());

    writePresetText ("Sub/Added.vqtp", "<velmorPatch/>");
    b->show();
    EXPECT_EQ (b->getFileBrowser()->getRoot(), presetFile ("Sub"));
    EXPECT_TRUE (b->getFileNameBox()->isEmpty());
    EXPECT_FALSE (b->getOkButton()->isEnabled());

    // the list is read again (on the framework's own thread)
    auto* list = dynamic_cast<juce::ListBox*> (b->getFileBrowser()->getDisplayComponent());
    ASSERT_NE (list, nullptr);
    EXPECT_TRUE (runUntil ([&] { return list->getModel()->getNumRows() == 2; }));
    b->hide();
}

TEST_F (FileBrowser, ThePathBoxShowsTheEndOfALongPathWhereTheFolderIsNamed)
{
    const auto deep = presetFile ("A Folder With A Rather Long Name/Another Folder With A Long Name/Slow Funk");
    deep.createDirectory();
    auto b = make (5);
    b->setVisible (true);
    b->getFileBrowser()->setRoot (deep);
    auto* pathBox = b->getPathBox();
    ASSERT_NE (pathBox, nullptr);
    ASSERT_EQ (pathBox->getText(), deep.getFullPathName());
    juce::Label* label = nullptr;
    for (auto* c : pathBox->getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (c))
            label = l;
    ASSERT_NE (label, nullptr);

    // whole folders go from the start of the path; the folder the player is in stays
    const auto font = label->getLookAndFeel().getLabelFont (*label);
    const auto area = VelmorTextFit::textArea (*label);
    const auto shown = VelmorTextFit::pathEnd (font, label->getText(), (float) area.getWidth(), 1.0f);
    EXPECT_TRUE (shown.startsWith (juce::String (VelmorTextFit::ellipsis) + "/")) << shown;
    EXPECT_TRUE (shown.endsWith ("/Another Folder With A Long Name/Slow Funk") || shown.endsWith ("/Slow Funk")) << shown;
    EXPECT_LT (font.getStringWidthFloat (shown), (float) area.getWidth());

    // and the box draws just that: the same pixels as a plain label showing it
    LookAndFeel_VelmorJ5 plainLook;
    juce::Label reference;
    reference.setLookAndFeel (&plainLook);
    reference.setBounds (label->getLocalBounds());
    reference.setFont (label->getFont());
    reference.setJustificationType (label->getJustificationType());
    reference.setBorderSize (label->getBorderSize());
    for (auto id : { juce::Label::backgroundColourId, juce::Label::textColourId, juce::Label::outlineColourId })
        reference.setColour (id, label->findColour (id));
    reference.setText (shown, juce::dontSendNotification);
    const auto drawn = label->createComponentSnapshot (label->getLocalBounds(), false, 1.0f);
    const auto expected = reference.createComponentSnapshot (reference.getLocalBounds(), false, 1.0f);
    int differing = 0;
    for (int y = 0; y < drawn.getHeight(); ++y)
        for (int x = 0; x < drawn.getWidth(); ++x)
            differing += drawn.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
    reference.setLookAndFeel (nullptr);
}

TEST_F (FileBrowser, ThePathBoxOffersTheStartFolderAndTheWayToTheCurrentOneOnly)
{
    const auto presets = temporaryHome.presets;
    presetFile ("Bass/Slow").createDirectory();
    auto b = make (5);
    auto* pathBox = b->getPathBox();
    ASSERT_NE (pathBox, nullptr);
    const auto offered = [pathBox]
    {
        juce::StringArray items;
        for (int i = 0; i < pathBox->getNumItems(); ++i)
            items.add (pathBox->getItemText (i));
        return items;
    };
    const auto pathsOf = [] (std::initializer_list<juce::File> folders)
    {
        juce::StringArray paths;
        for (const auto& f : folders)
            paths.add (f.getFullPathName());
        return paths;
    };

    // never "/", the home folder or the desktop, nor a folder the player only passed through
    struct Row { const char* name; juce::File current; juce::StringArray items; };
    const Row rows[] = {
        { "the start folder", presets, pathsOf ({ presets }) },
        { "two folders down", presetFile ("Bass/Slow"), pathsOf ({ presets, presetFile ("Bass"), presetFile ("Bass/Slow") }) },
        { "one folder up", presets.getParentDirectory(), pathsOf ({ presets.getParentDirectory(), presets }) },
        { "somewhere else", temporaryHome.outside(), pathsOf ({ presets, temporaryHome.outside() }) },
        { "back in a sub-folder", presetFile ("Bass"), pathsOf ({ presets, presetFile ("Bass") }) },
    };
    for (const auto& row : rows)
    {
        b->getFileBrowser()->setRoot (row.current);
        EXPECT_EQ (offered(), row.items) << row.name;
        EXPECT_EQ (pathBox->getText(), row.current.getFullPathName()) << row.name;
    }

    // choosing one goes there
    pathBox->setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (b->getFileBrowser()->getRoot(), presets);
}

#if JUCE_LINUX
namespace
{
// Points HOME at another folder for as long as it lives: the framework finds
// ~/.config/user-dirs.dirs through it.
struct ScopedHome
{
    explicit ScopedHome (const juce::File& home) : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
    {
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedHome() { ::setenv ("HOME", previous.toRawUTF8(), 1); }
    juce::String previous;
};

// What this process has read through read() so far, as the kernel counts it.
juce::int64 bytesReadSoFar()
{
    for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/io").loadFileAsString()))
        if (line.startsWith ("rchar:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return -1;
}
} // namespace

// Building the browser (as opening the plug-in window does) never waits on ~/.config/user-dirs.dirs
// and never reads a huge one.
TEST_F (FileBrowser, AStrangeUserDirsFileNeitherHangsNorFloodsTheWindow)
{
    // a home of its own, beside the preset folder's (the desktop's settings tools that the
    // framework may start write below HOME)
    const auto homeFolder = temporaryHome.outside().getChildFile ("home");
    const ScopedHome home (homeFolder);
    const auto config = homeFolder.getChildFile (".config/user-dirs.dirs");
    ASSERT_TRUE (config.getParentDirectory().createDirectory());

    ASSERT_TRUE (makeFifo (config));
    {
        FifoWatchdog watchdog (config);
        auto b = make (5);
        EXPECT_FALSE (watchdog.hadToUnblock()) << "building the browser waited for a writer";
        EXPECT_EQ (b->getFileBrowser()->getRoot(), temporaryHome.presets);
    }

    // 200 MB of lines (sparse on the disk)
    ASSERT_TRUE (config.deleteFile());
    {
        juce::FileOutputStream out (config);
        ASSERT_TRUE (out.openedOk());
        out.writeText ("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", false, false, "\n");
        out.flush();
    }
    ASSERT_EQ (::truncate (config.getFullPathName().toRawUTF8(), 200 * 1024 * 1024), 0);
    const auto before = bytesReadSoFar();
    ASSERT_GE (before, 0);
    {
        auto b = make (5);
        EXPECT_EQ (b->getFileBrowser()->getRoot(), temporaryHome.presets);
    }
    EXPECT_LT (bytesReadSoFar() - before, 1024 * 1024) << "building the browser read the huge file";
}
#endif

TEST_F (FileBrowser, TitlePictureByKindAndAlwaysTheGreyOutline)
{
    std::vector<juce::Image> snapshots;
    for (int kind : { 0, 1, 2 })
    {
        auto b = make (5, kind);
        b->setVisible (true);
        snapshots.push_back (b->createComponentSnapshot ({ 0, 0, 325, 60 }, true, 1.0f));
        EXPECT_EQ (snapshots.back().getPixelAt (0, 30), juce::Colour (0xff808080)) << kind;
        EXPECT_EQ (snapshots.back().getPixelAt (324, 30), juce::Colour (0xff808080)) << kind;
    }
    const auto differsInTitle = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 20; y < 38; ++y)
            for (int x = 100; x < 225; ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };
    EXPECT_TRUE (differsInTitle (snapshots[0], snapshots[1]));
    EXPECT_TRUE (differsInTitle (snapshots[1], snapshots[2]));
}
