// GoogleTest main for the editor's headless tests: the window is built, clicked and refreshed in
// process, without a display (components need the framework's GUI singletons, not an X server;
// tools/test.sh names a display that does not exist).

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
