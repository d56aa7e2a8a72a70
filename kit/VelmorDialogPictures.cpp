#include "kit/VelmorDialogPictures.h"

#include "kit/EmbeddedPicture.h"

juce::Image getAlertIconImage (int iconType)
{
    switch (iconType)
    {
        case 1: return QT2914_EMBEDDED_PICTURE (alert_warning);
        case 3: return QT2914_EMBEDDED_PICTURE (alert_success);
        case 4: return QT2914_EMBEDDED_PICTURE (alert_error);
        default: return {};
    }
}

juce::Image getDialogButtonImage (int buttonKind)
{
    switch (buttonKind)
    {
        case 1: case 2: case 6: return QT2914_EMBEDDED_PICTURE (dialog_ok);
        case 3: case 4: return QT2914_EMBEDDED_PICTURE (dialog_cancel);
        case 5: return QT2914_EMBEDDED_PICTURE (dialog_save);
        case 8: return QT2914_EMBEDDED_PICTURE (dialog_new_folder);
        case 9: return QT2914_EMBEDDED_PICTURE (dialog_download);
        case 10: return QT2914_EMBEDDED_PICTURE (dialog_overwrite);
        default: return {};
    }
}

namespace VelmorDialogPictures
{
juce::Image dialogPanel()
{
    return QT2914_EMBEDDED_PICTURE (dialog_panel);
}

juce::Image browserPanel()
{
    return QT2914_EMBEDDED_PICTURE (browser_panel);
}

juce::Image browserTitle (int titleKind)
{
    switch (titleKind)
    {
        case 1: return QT2914_EMBEDDED_PICTURE (title_save_as);
        case 2: return QT2914_EMBEDDED_PICTURE (title_load);
        default: return {};
    }
}
void drawPanelOverVeil (juce::Graphics& g, const juce::Image& panel)
{
    // dark enough to set the dialog apart, light enough to keep the window recognisable
    g.fillAll (juce::Colour (0x8c000000));
    g.drawImageAt (panel, 0, 0);
}
} // namespace VelmorDialogPictures

