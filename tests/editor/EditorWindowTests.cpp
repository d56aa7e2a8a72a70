// The window as a player meets it: its size, the 28 children in order with their names, bounds and
// visibility, the pictures they start with, the about box, and each window's own look.

#include "EditorTestSupport.h"

#include "ProductIdentity.h"

#include "kit/EmbeddedPicture.h"
#include "kit/Velmor2StateButton.h"
#include "kit/Velmor2StateKickButton.h"
#include "kit/VelmorKnob.h"
#include "kit/VelmorSplashScreen.h"

namespace
{
using namespace EditorTest;

struct ExpectedChild
{
    const char* name;
    juce::Rectangle<int> bounds;
    bool visible;
};

// The window's children as the product defines them: creation order (= z-order), component names,
// bounds, visible at start. Written out here on purpose, as the guard of the layout table.
const ExpectedChild expectedChildren[] = {
    { "fileButton_", { 5, 3, 61, 29 }, true },
    { "presetDecButton_", { 261, 3, 30, 28 }, true },
    { "presetIncButton_", { 291, 3, 31, 28 }, true },
    { "presetMenu_", { 67, 3, 192, 26 }, true },
    { "abButton_", { 92, 35, 62, 23 }, true },
    { "abCopyButton_", { 162, 30, 76, 28 }, true },
    { "bypassButton_", { 217, 352, 102, 102 }, true },
    { "sweepTypeButton_", { 7, 62, 54, 22 }, true },
    { "linkOnButton_", { 264, 62, 54, 22 }, true },
    { "pedalPosKnob_", { 16, 122, 90, 91 }, true },
    { "rangeKnob_", { 111, 122, 60, 60 }, true },
    { "qKnob_", { 177, 122, 60, 60 }, true },
    { "envAmountKnob_", { 158, 236, 39, 39 }, true },
    { "envAttackKnob_", { 203, 236, 39, 39 }, true },
    { "envReleaseKnob_", { 248, 236, 39, 39 }, true },
    { "levelKnob_", { 243, 122, 60, 60 }, true },
    { "filterTypeKnob_", { 6, 256, 140, 100 }, true },
    { "type1ShortcutButton_", { 114, 270, 18, 9 }, true },
    { "type2ShortcutButton_", { 114, 285, 18, 9 }, true },
    { "type3ShortcutButton_", { 114, 300, 18, 9 }, true },
    { "type4ShortcutButton_", { 114, 315, 32, 9 }, true },
    { "type5ShortcutButton_", { 114, 330, 32, 9 }, true },
    { "type6ShortcutButton_", { 114, 345, 32, 9 }, true },
    { "aboutShowButton_", { 15, 379, 109, 58 }, true },
    { "aboutContainer_", { 0, 0, 325, 454 }, false },
    { "savePresetBrowser_", { 0, 0, 325, 454 }, false },
    { "overwritePresetComponent_", { 0, 0, 325, 454 }, false },
    { "alert_", { 0, 0, 325, 454 }, false },
};

// true when the widget, drawn on its own, shows exactly frame `frame` of the strip
bool showsFrame (juce::Component& widget, const juce::Image& strip, int numFrames, int frame)
{
    const auto w = widget.getWidth(), h = widget.getHeight();
    juce::Image expected (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (expected);
        const auto frameHeight = strip.getHeight() / numFrames;
        g.drawImage (strip, 0, 0, w, h, 0, frame * frameHeight, strip.getWidth(), frameHeight, false);
    }
    const auto shown = widget.createComponentSnapshot (widget.getLocalBounds(), false, 1.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shown.getPixelAt (x, y) != expected.getPixelAt (x, y))
                return false;
    return true;
}

using EditorWindow = EditorFixture;

TEST_F (EditorWindow, HasAFixedSizeAndItsChildrenInOrderWithTheirNamesBoundsAndVisibility)
{
    openEditor();
    EXPECT_EQ (editor->getWidth(), 325);
    EXPECT_EQ (editor->getHeight(), 454);
    EXPECT_FALSE (editor->isResizable());

    const auto& shown = editor->getChildren();
    ASSERT_EQ (shown.size(), (int) std::size (expectedChildren));
    for (int i = 0; i < shown.size(); ++i)
    {
        const auto& e = expectedChildren[i];
        SCOPED_TRACE (e.name);
        EXPECT_EQ (shown[i]->getName(), e.name);
        EXPECT_EQ (shown[i]->getBounds(), e.bounds);
        EXPECT_EQ (shown[i]->isVisible(), e.visible);
        EXPECT_EQ (editor->getChild ((Child) i), shown[i]);
    }

    // a host that forces another size moves nothing
    editor->setSize (500, 300);
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_EQ (shown[i]->getBounds(), expectedChildren[i].bounds) << expectedChildren[i].name;
}

TEST_F (EditorWindow, PaintsTheBackgroundAtItsOwnSize)
{
    openEditor();
    juce::Image drawn (juce::Image::ARGB, 325, 454, true);
    {
        juce::Graphics g (drawn);
        editor->paint (g);
    }
    const auto background = QT2914_EMBEDDED_PICTURE (background);
    for (auto [x, y] : { std::pair { 0, 0 }, { 162, 227 }, { 324, 453 }, { 100, 40 }, { 60, 400 } })
        EXPECT_EQ (drawn.getPixelAt (x, y), background.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (EditorWindow, ShowsEachControlWithTheFrameOfItsParameter)
{
    // a program on channel B with a few values off their defaults
    processor->presets[0].activeChannel.store (1);
    for (auto [name, value] : { std::pair { "onBypass", 0.0f }, { "sweepDownOn", 1.0f }, { "q", 0.83f },
                                { "envAttack", 0.0f }, { "pedalPos", 1.0f }, { "filterType", 0.6f } })
        parameter (name).setValueNotifyingHost (value);
    openEditor();

    const auto footswitch = QT2914_EMBEDDED_PICTURE (footswitch);
    const auto medium = QT2914_EMBEDDED_PICTURE (knob_medium);
    const auto small = QT2914_EMBEDDED_PICTURE (knob_small);
    const auto large = QT2914_EMBEDDED_PICTURE (knob_large);
    const auto type = QT2914_EMBEDDED_PICTURE (knob_type);
    const auto ab = QT2914_EMBEDDED_PICTURE (switch_ab);
    const auto copyBA = QT2914_EMBEDDED_PICTURE (button_copy_ba);
    const auto sweep = QT2914_EMBEDDED_PICTURE (key_sweep);
    const auto link = QT2914_EMBEDDED_PICTURE (key_link);

    struct Row { Child child; const juce::Image& strip; int frames; int frame; };
    const Row rows[] = {
        { Child::bypassButton_, footswitch, 4, 0 },  // LED off, up
        { Child::sweepTypeButton_, sweep, 2, 1 },
        { Child::linkOnButton_, link, 2, 0 },
        { Child::qKnob_, medium, 101, 83 },
        { Child::rangeKnob_, medium, 101, 50 },
        { Child::envAttackKnob_, small, 101, 0 },
        { Child::envReleaseKnob_, small, 101, 50 },
        { Child::pedalPosKnob_, large, 101, 100 },
        { Child::filterTypeKnob_, type, 6, 3 },
        { Child::abButton_, ab, 2, 1 },              // channel B
        { Child::abCopyButton_, copyBA, 2, 0 },      // B -> A while B is active
    };
    for (const auto& r : rows)
        EXPECT_TRUE (showsFrame (child (r.child), r.strip, r.frames, r.frame)) << child (r.child).getName();
}

TEST_F (EditorWindow, TheAboutHotSpotShowsTheAboutBoxWithTheVersionAndAClickClosesIt)
{
    openEditor();
    auto& about = childAs<VelmorSplashScreen> (Child::aboutContainer_);
    childAs<juce::Button> (Child::aboutShowButton_).onClick();
    EXPECT_TRUE (about.isVisible());
    EXPECT_TRUE (about.isCurrentlyModal (false));
    EXPECT_EQ (about.getVersionLabel().getText(), juce::String (ProductIdentity::version) + " (64bit)");

    about.hide();
    EXPECT_FALSE (about.isVisible());
    EXPECT_FALSE (about.isCurrentlyModal (false));
}

TEST_F (EditorWindow, EachWindowKeepsItsOwnLookWhicheverOtherWindowCloses)
{
    // every component in a window, down to the file browser's own parts
    const auto everyComponentOf = [] (juce::Component& top)
    {
        std::vector<juce::Component*> all { &top };
        for (size_t i = 0; i < all.size(); ++i)
            for (auto* c : all[i]->getChildren())
                all.push_back (c);
        return all;
    };
    const auto hasTheProductsLook = [&] (juce::Component& window)
    {
        for (auto* c : everyComponentOf (window))
            if (dynamic_cast<LookAndFeel_VelmorJ5*> (&c->getLookAndFeel()) == nullptr)
                return ::testing::AssertionFailure() << c->getName() << " has another look";
        return ::testing::AssertionSuccess();
    };
    auto* const frameworkDefault = &juce::LookAndFeel::getDefaultLookAndFeel();

    // two instances of the plug-in, each with its window
    openEditor();
    SonovraQT2914AudioProcessor other;
    auto otherEditor = std::make_unique<SonovraQT2914AudioProcessorEditor> (other);
    otherEditor->stopTimer();
    EXPECT_TRUE (hasTheProductsLook (*editor));
    EXPECT_TRUE (hasTheProductsLook (*otherEditor));

    otherEditor.reset();
    EXPECT_TRUE (hasTheProductsLook (*editor)) << "after the other window closed";
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), frameworkDefault) << "the framework's default is never touched";

    otherEditor = std::make_unique<SonovraQT2914AudioProcessorEditor> (other);
    otherEditor->stopTimer();
    closeEditor();
    EXPECT_TRUE (hasTheProductsLook (*otherEditor)) << "after the first window closed";
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), frameworkDefault);
}

TEST_F (EditorWindow, ReadsEverythingItShowsAgainEachTimeItOpens)
{
    openEditor();
    closeEditor();
    automate ("level", 0.9f);
    processor->presets[0].activeChannel.store (1);
    openEditor();
    EXPECT_NEAR (childAs<VelmorKnob> (Child::levelKnob_).getValue(), 0.9, 1e-6);
    EXPECT_TRUE (childAs<juce::Button> (Child::abButton_).getToggleState());
    EXPECT_TRUE (processor->parametersChanged.load() && processor->channelChanged.load() && processor->presetChanged.load());
}
} // namespace
