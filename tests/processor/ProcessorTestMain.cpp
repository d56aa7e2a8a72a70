// Runs a processor test executable with HOME in a temporary folder of its own. Program names, the
// preset folder and everything a later editor saves follow the Documents folder, which follows
// HOME; no test may read or write the real one. The folder is made when the tests start (not when
// the executable is only asked for its list of tests) and removed when they end.
#include <cstdlib>
#include <optional>
#include <string>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
class TemporaryHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (const char* home = std::getenv ("HOME"))
            previousHome = home;
        folder = juce::File::createTempFile ("qt2914-home");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        ASSERT_EQ (setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1), 0);
    }

    void TearDown() override
    {
        if (previousHome.has_value())
            setenv ("HOME", previousHome->c_str(), 1);
        else
            unsetenv ("HOME");
        folder.deleteRecursively();
    }

private:
    juce::File folder;
    std::optional<std::string> previousHome;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new TemporaryHome());
    return RUN_ALL_TESTS();
}
