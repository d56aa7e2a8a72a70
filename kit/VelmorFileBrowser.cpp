#include "kit/VelmorFileBrowser.h"

#include "kit/VelmorDialogButton.h"
#include "kit/VelmorDialogPictures.h"
#include "kit/LookAndFeel_VelmorJ5.h"
#include "kit/VelmorModalHandOver.h"
#include "kit/VelmorTextFit.h"

namespace
{
using Flags = juce::FileBrowserComponent::FileChooserFlags;

const juce::Rectangle<int> titleBounds { 0, 0, 300, 37 };
const juce::Rectangle<int> listBounds { 12, 59, 300, 275 };
const juce::Rectangle<int> okBounds { 179, 336, 132, 51 };
const juce::Rectangle<int> cancelBounds { 179, 386, 132, 51 };
const juce::Rectangle<int> newFolderBounds { 16, 336, 132, 51 };

constexpr int saveMode = 5;
constexpr int openOneFileMode = 1;
constexpr int okCheckPeriodMs = 200;
const juce::Colour outlineColour { 0xff808080 };

// The kit's look, with the path box's text cut at its start rather than its end: the end of the
// path names the folder the player is in. Its list does the same, in the box's width: the paths
// there differ only at their ends.
struct PathBoxLook : LookAndFeel_VelmorJ5
{
    void drawLabel (juce::Graphics& g, juce::Label& label) override
    {
        VelmorTextFit::drawLabel (g, label, VelmorTextFit::pathEnd (getLabelFont (label), label.getText(),
                                                                    (float) VelmorTextFit::textArea (label).getWidth(), 1.0f));
    }

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardItemHeight,
                                    int& idealWidth, int& idealHeight) override
    {
        LookAndFeel_VelmorJ5::getIdealPopupMenuItemSize (text, isSeparator, standardItemHeight, idealWidth, idealHeight);
        // narrower than the box, so that the list takes the box's width however long a path is
        idealWidth = juce::jmin (idealWidth, narrowestList);
    }

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override
    {
        // the text's room as the framework's item lays it out: the tick's square on the left, a
        // small margin on the right, in the menu font no taller than the item allows
        auto font = getPopupMenuFont();
        font.setHeight (juce::jmin (font.getHeight(), (float) area.getHeight() / 1.3f));
        const auto inner = area.reduced (1);
        const auto room = (float) (inner.getWidth() - inner.getHeight() * 5 / 4 - 3);
        LookAndFeel_VelmorJ5::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                                 isSeparator ? text : VelmorTextFit::pathEnd (font, text, room, 1.0f),
                                                 shortcutKeyText, icon, textColour);
    }

    static constexpr int narrowestList = 60;
};

// The framework browser's parts, found by their types: their order among its children may change.
template <typename Part>
Part* firstChildOfType (const juce::Component* parent)
{
    if (parent != nullptr)
        for (auto* child : parent->getChildren())
            if (auto* part = dynamic_cast<Part*> (child))
                return part;
    return nullptr;
}

// The folders from one folder to another, top down, both included: the way down when one holds
// the other, else just the two.
juce::Array<juce::File> foldersBetween (const juce::File& a, const juce::File& b)
{
    const auto& upper = b.isAChildOf (a) ? a : b;
    const auto& lower = b.isAChildOf (a) ? b : a;
    if (! lower.isAChildOf (upper))
        return a == b ? juce::Array<juce::File> { a } : juce::Array<juce::File> { a, b };

    juce::Array<juce::File> way;
    for (auto f = lower; f != upper; f = f.getParentDirectory())
        way.insert (0, f);
    way.insert (0, upper);
    return way;
}

// The framework's browser with roots of its own in the path box: the folder the dialog is for and
// the folders on the way from it to the current one. The framework's own roots ("/", the home
// folder and the desktop on Linux) lead where the dialog can do nothing.
class FolderBrowser : public juce::FileBrowserComponent
{
public:
    FolderBrowser (int modeFlags, const juce::File& initial, const juce::FileFilter* filter)
        : juce::FileBrowserComponent (modeFlags, initial, filter, nullptr),
          // a start folder that does not exist yet still names the folder the dialog is for
          startFolder (initial.existsAsFile() ? initial.getParentDirectory() : initial)
    {
        // the framework's constructor filled the path box from its own roots
        showRoots();
    }

    // The path box's list anew for the current folder, and the current folder in it.
    void showRoots()
    {
        resetRecentPaths();
        if (auto* box = firstChildOfType<juce::ComboBox> (this))
            box->setText (getRoot().getFullPathName(), juce::dontSendNotification);
    }

    void getRoots (juce::StringArray& names, juce::StringArray& paths) override
    {
        for (const auto& folder : foldersBetween (startFolder, getRoot()))
        {
            names.add (folder.getFullPathName());
            paths.add (folder.getFullPathName());
        }
    }

private:
    const juce::File startFolder;
};

// The browser's default focus is its file-name box.
struct NameBoxFirst : juce::KeyboardFocusTraverser
{
    explicit NameBoxFirst (const VelmorFileBrowser& b) : browser (b) {}

    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        if (auto* box = browser.getFileNameBox(); box != nullptr && box->isShowing() && box->isEnabled())
            return box;
        return juce::KeyboardFocusTraverser::getDefaultComponent (parent);
    }

    const VelmorFileBrowser& browser;
};
} // namespace

VelmorFileBrowser::VelmorFileBrowser (const juce::String& name, const juce::String& text, const juce::File& initial,
                                      const juce::String& pattern, int mode, int title, int ok)
    : juce::Component (name),
      wildcard (pattern.trim().isEmpty() ? juce::String ("*") : pattern),
      initialFile (initial),
      browserMode (mode),
      titleKind (title),
      okKind (ok)
{
    juce::ignoreUnused (text);  // a caption the browser does not show

    if (const int modeFlags = flagsForMode (browserMode); modeFlags != 0)
        buildContent (modeFlags);

    setVisible (false);
}

VelmorFileBrowser::~VelmorFileBrowser()
{
    stopTimer();
    if (fileBrowser != nullptr)
        fileBrowser->removeListener (this);

    titleText_.reset();
    okButton.reset();
    cancelButton.reset();
    newFolderButton.reset();
    // the new-folder dialog points at the browser: it goes first
    newFolderComponent_.reset();
    if (auto* pathBox = getPathBox())
        pathBox->setLookAndFeel (nullptr);
    fileBrowser.reset();
    fileFilter.reset();
}

int VelmorFileBrowser::flagsForMode (int mode)
{
    switch (mode)
    {
        case 1: return Flags::openMode | Flags::canSelectFiles;
        case 2: return Flags::openMode | Flags::canSelectFiles | Flags::canSelectMultipleItems;
        case 3: return Flags::openMode | Flags::canSelectFiles | Flags::canSelectDirectories | Flags::canSelectMultipleItems;
        case 4: return Flags::openMode | Flags::canSelectDirectories;
        case 5: return Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting;
        default: return 0;
    }
}

void VelmorFileBrowser::buildContent (int modeFlags)
{
    fileFilter = std::make_unique<juce::WildcardFileFilter> ((modeFlags & Flags::canSelectFiles) != 0 ? wildcard : juce::String(),
                                                             (modeFlags & Flags::canSelectDirectories) != 0 ? "*" : "",
                                                             juce::String());

    backgroundImage = VelmorDialogPictures::browserPanel();
    setBounds (getX(), getY(), backgroundImage.getWidth(), backgroundImage.getHeight());
    titleImage = VelmorDialogPictures::browserTitle (titleKind);

    titleText_ = std::make_unique<juce::Label> ("titleText_", juce::String());
    titleText_->setJustificationType (juce::Justification::centred);
    titleText_->setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (*titleText_);

    fileBrowser = std::make_unique<FolderBrowser> (modeFlags, initialFile, fileFilter.get());
    fileBrowser->setBounds (listBounds);
    fileBrowser->setColour (juce::Label::textColourId, juce::Colours::white);
    fileBrowser->addListener (this);
    addAndMakeVisible (*fileBrowser);
    if (auto* pathBox = getPathBox())
    {
        pathBoxLook = std::make_unique<PathBoxLook>();
        pathBox->setLookAndFeel (pathBoxLook.get());
    }

    okButton = std::make_unique<Velmor2StateKickButton> ("OK");
    okButton->setImage (getDialogButtonImage (okKind));
    okButton->setBounds (okBounds);
    okButton->onClick = [this] { okClicked(); };
    addAndMakeVisible (*okButton);

    cancelButton = std::make_unique<Velmor2StateKickButton> ("CANCEL");
    cancelButton->setImage (getDialogButtonImage (cancelKind));
    cancelButton->setBounds (cancelBounds);
    cancelButton->onClick = [this] { cancelClicked(); };
    addAndMakeVisible (*cancelButton);

    if (browserMode == saveMode)
    {
        newFolderButton = std::make_unique<Velmor2StateKickButton> ("New Folder");
        newFolderButton->setImage (getDialogButtonImage (newFolderKind));
        newFolderButton->setBounds (newFolderBounds);
        addAndMakeVisible (*newFolderButton);

        newFolderComponent_ = std::make_unique<VelmorNewFolderComponent> ("newFolderComponent_", fileBrowser.get(),
                                                                          "Please enter the name of the new folder:");
        addChildComponent (*newFolderComponent_);
        newFolderComponent_->setParentModal (true);
        newFolderButton->onClick = [this] { newFolderClicked(); };
    }
}

void VelmorFileBrowser::show()
{
    if (fileBrowser == nullptr)
        return;

    VelmorModalHandOver::takeFromParent (*this, parentModal);
    VelmorModalHandOver::enter (*this);
    titleText_->setBounds (titleBounds);
    fileBrowser->refresh();
    fileBrowser->setFileName ({});
    if (newFolderComponent_ != nullptr)
        newFolderComponent_->setBounds (getLocalBounds());
    setVisible (true);

    if (auto* nameBox = getFileNameBox())
        nameBox->grabKeyboardFocus();

    timerCallback();
    startTimer (okCheckPeriodMs);
    VelmorModalHandOver::shieldOpening (*this, clickShield);
}

void VelmorFileBrowser::hide()
{
    VelmorModalHandOver::leave (*this);
    VelmorModalHandOver::giveBackToParent (*this, parentModal);
    setVisible (false);
    stopTimer();
    VelmorModalHandOver::shieldClosing (*this, clickShield);
}

void VelmorFileBrowser::okClicked()
{
    hide();
}

void VelmorFileBrowser::cancelClicked()
{
    hide();
}

void VelmorFileBrowser::newFolderClicked()
{
    if (newFolderComponent_ != nullptr && fileBrowser != nullptr && fileBrowser->getRoot().isDirectory())
        newFolderComponent_->show();
}

void VelmorFileBrowser::setParentModal (bool shouldTakeParentsModalState)
{
    parentModal = shouldTakeParentsModalState;
}

void VelmorFileBrowser::paint (juce::Graphics& g)
{
    g.drawImageAt (backgroundImage, 0, 0);
    if (titleImage.isValid())
        g.drawImageAt (titleImage, 0, 0);
    g.setColour (outlineColour);
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
}

void VelmorFileBrowser::selectionChanged() {}
void VelmorFileBrowser::fileClicked (const juce::File&, const juce::MouseEvent&) {}
void VelmorFileBrowser::browserRootChanged (const juce::File&)
{
    // the way to the new folder
    if (auto* browser = dynamic_cast<FolderBrowser*> (fileBrowser.get()))
        browser->showRoots();
}

void VelmorFileBrowser::fileDoubleClicked (const juce::File&)
{
    // arrives later, and is dropped while OK is disabled
    if (okButton != nullptr)
        okButton->triggerClick();
}

void VelmorFileBrowser::timerCallback()
{
    if (fileBrowser == nullptr)
        return;

    if (browserMode == saveMode)
        VelmorDialogButton::setOffered (*okButton, fileBrowser->currentFileIsValid());
    else if (browserMode == openOneFileMode)
        VelmorDialogButton::setOffered (*okButton, fileBrowser->getSelectedFile (0).existsAsFile());
}

juce::TextEditor* VelmorFileBrowser::getFileNameBox() const
{
    return firstChildOfType<juce::TextEditor> (fileBrowser.get());
}

juce::ComboBox* VelmorFileBrowser::getPathBox() const
{
    return firstChildOfType<juce::ComboBox> (fileBrowser.get());
}

std::unique_ptr<juce::ComponentTraverser> VelmorFileBrowser::createKeyboardFocusTraverser()
{
    return std::make_unique<NameBoxFirst> (*this);
}
