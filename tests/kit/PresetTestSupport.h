#pragma once

// What the preset-workflow tests share: a temporary home with its own documents and common-data
// roots, the user preset folder inside it, a real processor, and the check that after every case
// nothing was written outside the preset folder.

#include "processor/ProductFolders.h"
#include "processor/SonovraQT2914AudioProcessor.h"
#include "tools/messageloop/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PresetTest
{
// The bytes of a file, for before/after comparisons.
inline juce::MemoryBlock bytesOf (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    return m;
}

inline bool makeFifo (const juce::File& f)
{
    return ::mkfifo (f.getFullPathName().toRawUTF8(), 0600) == 0;
}

inline bool makeLink (const juce::File& link, const juce::String& target)
{
    return ::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

// Opens the FIFO for writing if a reader is still stuck on it after a generous while, so that a
// reader that blocks (the fault) makes the test fail instead of hanging it. Only an open that
// found a reader waiting counts: a slow machine that merely takes long does not.
class FifoWatchdog
{
public:
    explicit FifoWatchdog (juce::File f) : fifo (std::move (f)), thread ([this] { run(); }) {}

    ~FifoWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        wake.notify_all();
        thread.join();
    }

    bool hadToUnblock() const { return unblocked; }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (wake.wait_for (lock, std::chrono::seconds (60), [this] { return done; }))
            return;

        // a reader may be stuck: let every open for reading through until the test is done (a
        // non-blocking open for writing succeeds only while a reader has the FIFO open)
        while (! wake.wait_for (lock, std::chrono::milliseconds (50), [this] { return done; }))
        {
            const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
            {
                unblocked = true;
                ::close (fd);
            }
        }
    }

    juce::File fifo;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<bool> unblocked { false };
    std::thread thread;
};

// Runs every message posted so far (see deliverPostedMessages); a loop that never gets there fails
// the test.
inline void drainMessages()
{
    EXPECT_TRUE (deliverPostedMessages()) << "the message loop did not run what was posted";
}

// Clicks a button the way the framework does for a key or a double-click (asynchronously, and
// dropped while the button is disabled) and waits until the click has been handled.
inline void click (juce::Button& b)
{
    b.triggerClick();
    drainMessages();
}

// Lets a file grow to at most `bytes` while it lives, like a disk that fills up: writes beyond it
// fail (root is not exempt, unlike file permissions).
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = previous;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    struct rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

// A temporary home: documents and common-data roots inside it, pointed at through the folders
// seam; the working folder moved into it too, so that a stray relative path would land here.
class TemporaryHome
{
public:
    TemporaryHome()
        : home (juce::File::createTempFile ("qt2914-kit-home")),
          roots (home.getChildFile ("Documents"), home.getChildFile ("common"))
    {
        home.createDirectory();
        home.getChildFile ("cwd").createDirectory();
        previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
        home.getChildFile ("cwd").setAsCurrentWorkingDirectory();
        presets = ProductFolders::userPresetFolder();
        presets.createDirectory();
    }

    ~TemporaryHome()
    {
        previousWorkingFolder.setAsCurrentWorkingDirectory();
        home.deleteRecursively (false);
    }

    // Everything in the home that lies outside the preset folder, other than the folders leading
    // to it and the empty working and common-data folders.
    juce::StringArray strayEntries() const
    {
        juce::StringArray stray;
        for (const auto& f : entriesBelow (home))
        {
            const bool inPresets = f == presets || f.isAChildOf (presets);
            const bool leadsToPresets = presets.isAChildOf (f);
            const bool emptyRoot = (f == home.getChildFile ("cwd") || f == home.getChildFile ("common"))
                                   && f.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0;
            if (! inPresets && ! leadsToPresets && ! emptyRoot && f != home.getChildFile ("outside") && ! f.isAChildOf (home.getChildFile ("outside")))
                stray.add (f.getRelativePathFrom (home));
        }
        return stray;
    }

    // A folder beside the preset folder for files a test puts outside it on purpose; the stray
    // check ignores what lies there.
    juce::File outside() const
    {
        auto f = home.getChildFile ("outside");
        f.createDirectory();
        return f;
    }

    // Every file, folder and link below folder, never following a link (tests make link loops).
    static juce::Array<juce::File> entriesBelow (const juce::File& folder)
    {
        juce::Array<juce::File> all;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            const auto f = entry.getFile();
            all.add (f);
            if (entry.isDirectory() && ! f.isSymbolicLink())
                all.addArray (entriesBelow (f));
        }
        return all;
    }

    juce::File home;
    ProductFolders::ScopedRoots roots;
    juce::File presets;

private:
    juce::File previousWorkingFolder;
};

// A fixture with a temporary home and a processor; after every case, the home holds nothing
// outside the preset folder.
class PresetFolderTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        const auto stray = temporaryHome.strayEntries();
        EXPECT_TRUE (stray.isEmpty()) << "written outside the preset folder: " << stray.joinIntoString (", ");
    }

    juce::File presetFile (const juce::String& relativePath) const
    {
        return temporaryHome.presets.getChildFile (relativePath);
    }

    // Writes a file (and its folders) below the preset folder.
    juce::File writePresetText (const juce::String& relativePath, const juce::String& text) const
    {
        auto f = presetFile (relativePath);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text, false, false, "\n");
        return f;
    }

    TemporaryHome temporaryHome;
    SonovraQT2914AudioProcessor processor;
};

// Counts the processor's change reports to the host (updateHostDisplay).
struct HostDisplayCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++changes; }
    int changes = 0;
};
} // namespace PresetTest
