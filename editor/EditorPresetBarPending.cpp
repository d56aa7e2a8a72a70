#include "editor/SonovraQT2914AudioProcessorEditor.h"

// Placeholders for the preset menu and the dialogs until the kit's preset workflow is merged.
// (Removed by that merge.)

std::unique_ptr<juce::Component> SonovraQT2914AudioProcessorEditor::createPresetBarChild (const EditorLayout::ChildSpec&) { return {}; }
void SonovraQT2914AudioProcessorEditor::loadSelectedPreset() {}
void SonovraQT2914AudioProcessorEditor::selectNextPreset() {}
void SonovraQT2914AudioProcessorEditor::selectPreviousPreset() {}
void SonovraQT2914AudioProcessorEditor::showPresetName() {}
void SonovraQT2914AudioProcessorEditor::showPresetFile (const juce::String&) {}
void SonovraQT2914AudioProcessorEditor::markPresetModified() {}
void SonovraQT2914AudioProcessorEditor::showAlert (const juce::String&, int) {}
void SonovraQT2914AudioProcessorEditor::askOverwrite (const juce::File&, const juce::String&) {}
void SonovraQT2914AudioProcessorEditor::showSaveBrowser() {}
