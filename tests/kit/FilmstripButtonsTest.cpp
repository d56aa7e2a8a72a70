// Frame selection of the filmstrip buttons, read back from real snapshots of each widget drawn
// over synthetic strips whose frames each have their own colour.

#include "kit/Velmor2StateButton.h"
#include "kit/Velmor2StateKickButton.h"
#include "kit/Velmor4StateButton.h"
#include "kit/Velmor4StateButton3PDT.h"
#include "kit/Velmor4StateButtonLed.h"
#include "tools/messageloop/MessageLoop.h"
#include "tests/kit/SyntheticStrip.h"

#include <gtest/gtest.h>

namespace
{
using State = juce::Button::ButtonState;
constexpr auto up = juce::Button::buttonNormal;
constexpr auto over = juce::Button::buttonOver;
constexpr auto down = juce::Button::buttonDown;

enum class Kind { twoState, kick, fourState, footswitch, ledLit, ledDark };

int framesOf (Kind kind) { return kind == Kind::twoState || kind == Kind::kick ? 2 : 4; }

std::unique_ptr<juce::Button> make (Kind kind, const juce::Image& strip)
{
    switch (kind)
    {
        case Kind::twoState:   { auto b = std::make_unique<Velmor2StateButton> ("b");     b->setImage (strip); return b; }
        case Kind::kick:       { auto b = std::make_unique<Velmor2StateKickButton> ("b"); b->setImage (strip); return b; }
        case Kind::fourState:  { auto b = std::make_unique<Velmor4StateButton> ("b");     b->setImage (strip); return b; }
        case Kind::footswitch: { auto b = std::make_unique<Velmor4StateButton3PDT> ("b"); b->setImage (strip); return b; }
        case Kind::ledLit:
        case Kind::ledDark:
        {
            auto b = std::make_unique<Velmor4StateButtonLed> ("b");
            b->setImage (strip);
            b->setLedLit (kind == Kind::ledLit);
            return b;
        }
    }
    return {};
}

struct FrameCase
{
    const char* name;
    Kind kind;
    bool toggling;
    bool on;
    State state;
    int frame;
};

// Every row is one widget state as the user meets it: over = under the mouse, down = held.
const FrameCase frameCases[] = {
    { "2state off",                     Kind::twoState, true,  false, up,   0 },
    { "2state off pressed shows 0",     Kind::twoState, true,  false, down, 0 },
    { "2state on",                      Kind::twoState, true,  true,  up,   1 },
    { "2state on hovered",              Kind::twoState, true,  true,  over, 1 },
    { "2state plain pressed",           Kind::twoState, false, false, down, 1 },
    { "2state plain on but up",         Kind::twoState, false, true,  up,   0 },
    { "kick up",                        Kind::kick,     false, false, up,   0 },
    { "kick hovered",                   Kind::kick,     false, false, over, 0 },
    { "kick pressed",                   Kind::kick,     false, false, down, 1 },
    { "kick toggle state ignored",      Kind::kick,     false, true,  up,   0 },
    { "kick made toggling, on, up",     Kind::kick,     true,  true,  over, 0 },
    { "kick made toggling, pressed",    Kind::kick,     true,  true,  down, 1 },
    { "4state off",                     Kind::fourState, true, false, up,   0 },
    { "4state off hovered",             Kind::fourState, true, false, over, 1 },
    { "4state off pressed",             Kind::fourState, true, false, down, 1 },
    { "4state on hovered",              Kind::fourState, true, true,  over, 2 },
    { "4state on pressed",              Kind::fourState, true, true,  down, 2 },
    { "4state on away from mouse",      Kind::fourState, true, true,  up,   3 },
    { "4state plain up",                Kind::fourState, false, true, up,   0 },
    { "4state plain hovered",           Kind::fourState, false, false, over, 1 },
    { "4state plain pressed",           Kind::fourState, false, false, down, 2 },
    { "footswitch off up",              Kind::footswitch, true, false, up,   0 },
    { "footswitch off hovered",         Kind::footswitch, true, false, over, 0 },
    { "footswitch off pressed",         Kind::footswitch, true, false, down, 1 },
    { "footswitch on up",               Kind::footswitch, true, true,  up,   2 },
    { "footswitch on hovered",          Kind::footswitch, true, true,  over, 2 },
    { "footswitch on pressed",          Kind::footswitch, true, true,  down, 3 },
    { "footswitch plain pressed",       Kind::footswitch, false, true, down, 0 },
    { "led lit on up",                  Kind::ledLit,   true,  true,  up,   2 },
    { "led dark on up",                 Kind::ledDark,  true,  true,  up,   0 },
    { "led on pressed",                 Kind::ledDark,  true,  true,  down, 3 },
    { "led off pressed",                Kind::ledLit,   true,  false, down, 1 },
    { "led plain pressed",              Kind::ledLit,   false, false, down, 2 },
    { "led plain up",                   Kind::ledLit,   false, true,  over, 0 },
};
} // namespace

TEST (FilmstripButtons, ShowTheFrameForEachState)
{
    for (const auto& c : frameCases)
    {
        SCOPED_TRACE (c.name);
        const auto frames = framesOf (c.kind);
        auto button = make (c.kind, kittest::makeStrip (20, 10, frames));
        button->setBounds (0, 0, 20, 10);
        button->setClickingTogglesState (c.toggling);
        button->setToggleState (c.on, juce::dontSendNotification);
        button->setState (c.state);

        const auto shown = kittest::frameShown (*button, frames);
        EXPECT_EQ (shown.frame, c.frame);
        EXPECT_EQ (shown.alpha, 255);
    }
}

TEST (FilmstripButtons, ConstructorsSetTheirClickBehaviour)
{
    EXPECT_TRUE (Velmor2StateButton ("x").getClickingTogglesState());
    EXPECT_FALSE (Velmor2StateKickButton ("x").getClickingTogglesState());
    EXPECT_TRUE (Velmor4StateButton ("x").getClickingTogglesState());
    EXPECT_TRUE (Velmor4StateButton3PDT ("x").getClickingTogglesState());
    EXPECT_EQ (Velmor4StateButton3PDT ("bypassButton_").getName(), "bypassButton_");
    EXPECT_FALSE (Velmor2StateKickButton ("x").getTriggeredOnMouseDown());
}

TEST (FilmstripButtons, FramesAreStretchedOverTheWidgetAndRemainderRowsNeverShow)
{
    // 76 x 56 two-frame picture: frames of 76 x 28; frame 1 is the rectangle (0, 28, 76, 28).
    // A spare white row at the bottom (57 rows in all) must never show.
    Velmor2StateKickButton kick ("abCopyButton_");
    kick.setImage (kittest::makeStrip (76, 28, 2, 1));
    kick.setBounds (0, 0, 76, 28);
    kick.setState (down);

    EXPECT_EQ (kittest::frameShownAt (kick, 2, { 0, 0 }).frame, 1);
    EXPECT_EQ (kittest::frameShownAt (kick, 2, { 75, 27 }).frame, 1);
    EXPECT_FALSE (kittest::frameShownAt (kick, 2, { 40, 27 }).white);

    // drawn into a widget twice the frame's size, the frame covers all of it
    kick.setBounds (0, 0, 152, 56);
    EXPECT_EQ (kittest::frameShownAt (kick, 2, { 0, 0 }).frame, 1);
    EXPECT_EQ (kittest::frameShownAt (kick, 2, { 150, 50 }).frame, 1);
}

TEST (FilmstripButtons, DisabledFootswitchFadesButTwoFrameButtonsDoNot)
{
    Velmor4StateButton3PDT footswitch ("bypassButton_");
    footswitch.setImage (kittest::makeStrip (20, 20, 4));
    footswitch.setBounds (0, 0, 20, 20);
    footswitch.setToggleState (true, juce::dontSendNotification);
    footswitch.setEnabled (false);

    const auto faded = kittest::frameShown (footswitch, 4);
    EXPECT_EQ (faded.frame, 2);
    EXPECT_NEAR (faded.alpha, 0.4 * 255, 1.5);

    Velmor4StateButton fourState ("x");
    fourState.setImage (kittest::makeStrip (20, 20, 4));
    fourState.setBounds (0, 0, 20, 20);
    fourState.setEnabled (false);
    EXPECT_NEAR (kittest::frameShown (fourState, 4).alpha, 0.4 * 255, 1.5);

    Velmor2StateButton key ("sweepTypeButton_");
    key.setImage (kittest::makeStrip (20, 10, 2));
    key.setBounds (0, 0, 20, 10);
    key.setToggleState (true, juce::dontSendNotification);
    key.setEnabled (false);

    const auto full = kittest::frameShown (key, 2);
    EXPECT_EQ (full.frame, 1);
    EXPECT_EQ (full.alpha, 255);
}

TEST (FilmstripButtons, MissingOrTooShortPicturesDrawNothingAndStillClick)
{
    // A kick button without a picture is an invisible hot spot that still fires.
    Velmor2StateKickButton hotSpot ("aboutShowButton_");
    hotSpot.setBounds (0, 0, 18, 9);
    int clicks = 0;
    hotSpot.onClick = [&] { ++clicks; };
    EXPECT_EQ (kittest::frameShown (hotSpot, 2).frame, -1);
    hotSpot.triggerClick();
    EXPECT_TRUE (deliverPostedMessages());
    EXPECT_EQ (clicks, 1);

    // Three rows cannot hold four frames: frame height 0, nothing drawn, no crash.
    Velmor4StateButton3PDT shortStrip ("x");
    shortStrip.setImage (kittest::makeStrip (20, 1, 3));
    shortStrip.setBounds (0, 0, 20, 20);
    EXPECT_EQ (kittest::frameShown (shortStrip, 4).frame, -1);
    EXPECT_EQ (shortStrip.getFrameHeight(), 0);
    EXPECT_EQ (shortStrip.getFrameWidth(), 20);

    // A null picture keeps the old frame sizes and draws nothing; a valid one restores drawing.
    Velmor2StateButton key ("x");
    key.setBounds (0, 0, 20, 10);
    key.setToggleState (true, juce::dontSendNotification);
    key.setImage (kittest::makeStrip (20, 10, 2));
    key.setImage ({});
    EXPECT_EQ (kittest::frameShown (key, 2).frame, -1);
    key.setImage (kittest::makeStrip (20, 10, 2));
    EXPECT_EQ (kittest::frameShown (key, 2).frame, 1);

    Velmor4StateButton noPicture ("x");
    EXPECT_EQ (noPicture.getFrameHeight(), 0);
    EXPECT_EQ (noPicture.getFrameWidth(), 0);
}
