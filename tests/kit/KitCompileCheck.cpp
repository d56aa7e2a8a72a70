// Compiled (never linked) with modal loops off, as in a plug-in: every kit header and source must
// build without JUCE_MODAL_LOOPS_PERMITTED.

#include "kit/LookAndFeel_VelmorJ5.h"
#include "kit/Velmor2StateButton.h"
#include "kit/Velmor2StateKickButton.h"
#include "kit/Velmor4StateButton.h"
#include "kit/Velmor4StateButton3PDT.h"
#include "kit/Velmor4StateButton3PDTMidiLearn.h"
#include "kit/Velmor4StateButtonLed.h"
#include "kit/VelmorAlertComponent.h"
#include "kit/VelmorFileBrowser.h"
#include "processor/ProductFolders.h"
#include "kit/VelmorKnob.h"
#include "kit/VelmorKnobMidiLearn.h"
#include "kit/VelmorLearnMenu.h"
#include "kit/VelmorNewFolderComponent.h"
#include "kit/VelmorOptionMenuTree.h"
#include "kit/VelmorOverwriteComponent.h"
#include "kit/VelmorPresetBrowser.h"
#include "kit/VelmorPresetMenu.h"

#if JUCE_MODAL_LOOPS_PERMITTED
 #error "this check must be compiled with modal loops off"
#endif
