// Draws every picture of the plug-in and writes them as PNG files, or, with --check, compares
// them byte for byte with files written before. Run by hand; see resources/PICTURES.md.

#include "tools/artgen/Picture.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// The font ships with the generator's sources; the build tells us where they are.
const char* const defaultFontFile = QT2914_ARTGEN_FONT_FILE;

// Encodes the image into memory with JUCE's PNG writer, so the same bytes can be written to disk
// or, in check mode, compared with the file already there.
juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// Compares frame a with frame b row by row, where frame k starts at pixel row k * frameHeight.
// Only pixelStride * width bytes of each row are compared, so padding at the end of a line never
// counts. Example: frameHeight 20, a 1, b 3 compares rows 20..39 with rows 60..79.
bool sameFrame (const juce::Image& image, int frameHeight, int a, int b)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < frameHeight; ++y)
        if (std::memcmp (pixels.getLinePointer (a * frameHeight + y), pixels.getLinePointer (b * frameHeight + y),
                         (size_t) (pixels.pixelStride * image.getWidth()))
            != 0)
            return false;
    return true;
}

/** A strip whose frames cannot be told apart is a drawing mistake. */
bool framesAllDiffer (const artgen::Picture& picture, const juce::Image& image)
{
    // Tries each unordered pair once and stops at the first identical pair, so at most one pair is
    // reported per picture. A strip of one frame always passes.
    for (int a = 0; a < picture.frames; ++a)
        for (int b = a + 1; b < picture.frames; ++b)
            if (sameFrame (image, picture.frameHeight, a, b))
            {
                std::cerr << picture.file << ": frames " << a << " and " << b << " are identical\n";
                return false;
            }
    return true;
}

// Bad arguments exit with 2, which keeps them apart from the 1 used for drawing, writing or
// comparison failures.
int usage()
{
    std::cerr << "usage: qt2914_artgen OUTPUT_FOLDER\n"
                 "       qt2914_artgen --check FOLDER   (compare with the files in FOLDER)\n";
    return 2;
}
} // namespace

int main (int argc, char* argv[])
{
    // Keeps JUCE's GUI side initialised for the whole run, since the image, font and drawing
    // classes below rely on it.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // --check may stand anywhere among the arguments. removeString drops every copy of it, and
    // exactly one argument, the folder, must remain.
    const bool check = args.contains ("--check");
    args.removeString ("--check");
    if (args.size() != 1)
        return usage();

    // A relative folder is resolved against the working directory, and an absolute one is used as
    // given.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    // Only write mode needs the folder. createDirectory also succeeds when the folder already
    // exists.
    if (! check && ! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const artgen::Lettering lettering { juce::File (defaultFontFile) };
    if (! lettering.isValid())
    {
        std::cerr << "cannot load the font " << defaultFontFile << "\n";
        return 1;
    }

    // The order of these calls is the order in which the pictures are rendered, checked and
    // listed.
    artgen::PictureList pictures;
    artgen::addPanelPictures (pictures, lettering);
    artgen::addSwitchPictures (pictures, lettering);
    artgen::addKnobPictures (pictures, lettering);
    artgen::addDialogPictures (pictures, lettering);
    artgen::addAboutPicture (pictures, lettering);

    int failures = 0;
    size_t totalBytes = 0;
    for (const auto& picture : pictures)
    {
        const auto image = artgen::render (picture);
        // A strip with repeated frames counts as a failure, but its file is still written or
        // compared.
        if (! framesAllDiffer (picture, image))
            ++failures;

        const auto png = encodePng (image);
        totalBytes += png.getSize();
        const auto file = folder.getChildFile (picture.file);

        if (check)
        {
            juce::MemoryBlock committed;
            // A missing or unreadable file fails in the same way as one whose bytes differ.
            if (! file.loadFileAsData (committed) || committed != png)
            {
                std::cerr << picture.file << ": differs from " << file.getFullPathName() << "\n";
                ++failures;
            }
        }
        else if (! file.replaceWithData (png.getData(), png.getSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            ++failures;
        }

        // The height printed is that of the whole strip, frameHeight times frames.
        std::cout << picture.file << "  " << picture.width << " x " << picture.frameHeight * picture.frames
                  << "  frames " << picture.frames << "  " << png.getSize() << " bytes\n";
    }

    std::cout << pictures.size() << " pictures, " << totalBytes << " bytes"
              << (check ? (failures == 0 ? ", all equal to the committed files\n" : "\n") : "\n");

    // This advice is printed only when check mode found a failure. The exit code is then 1.
    if (check && failures != 0)
        std::cerr << "\nThe committed pictures are not what tools/artgen draws. If the drawing was changed on\n"
                     "purpose, regenerate them from the repository root and commit resources/:\n"
                     "    cmake --build build --target qt2914_artgen\n"
                     "    build/tools/artgen/qt2914_artgen resources\n"
                     "(see resources/PICTURES.md). Otherwise a drawing changed by accident: undo that change.\n";
    return failures == 0 ? 0 : 1;
}
