#pragma once

#include "dsp/ModelControls.h"
#include "dsp/ModelParameters.h"
#include "dsp/OnOffCrossFade.h"
#include <array>

// What every filter model has around its circuit, whichever base it derives from (the wah models
// from ModuleModel, the envelope filters from FxBase): the stored parameter values, the mapped
// controls, the on/off cross-fade, and the interface operations that only forward to them.
template <typename Base>
class ModelCommon : public Base
{
public:
    // The engine stores and maps the defaults itself once its own members exist.
    explicit ModelCommon (const char* modelName)
    {
        this->name = modelName;
        this->paramValues = values.data();
        this->numParams = ModelParameters::count;
    }

    float getDefaultValue (int index) override { return ModelParameters::defaultValue (index); }
    const char* getParameterName (int index) override { return ModelParameters::name (index); }

    void setMaxBlockSize (int numSamples, bool reallocate) override
    {
        this->maxBlockSize = numSamples;
        allocateBuffers (numSamples, reallocate);
    }

    void allocateBuffers (int numSamples, bool reallocate) override { fade.allocate (numSamples, reallocate); }

    // Direct setters of already mapped values; the stored normalised values stay.
    void setOnBypass (bool v) { controls.onBypass.store (v); }
    void setSweepDownOn (bool v) { controls.sweepDownOn.store (v); }
    void setLinkOn (bool v) { controls.linkOn.store (v); }
    void setPedalPos (float v) { controls.pedalPos.store (v); }
    void setRange (float v) { controls.range.store (v); }
    void setQ (float v) { controls.q.store (v); }
    void setEnvAmount (float v) { controls.setEnvAmount (v); }
    void setAttackMs (float v) { controls.setAttackMs (v); }
    void setReleaseMs (float v) { controls.setReleaseMs (v); }
    void setLevel (float v) { controls.level.store (v); }

    // Read-only views for tests and measurements.
    const ModelControls& getControls() const { return controls; }
    const OnOffCrossFade& getCrossFade() const { return fade; }

protected:
    void noteBlockSize (int numSamples)
    {
        if (numSamples > this->maxBlockSize)
            this->maxBlockSize = numSamples; // reported; the buffers are not grown here (see OnOffCrossFade)
    }

    std::array<float, ModelParameters::count> values {};
    ModelControls controls;
    OnOffCrossFade fade;
};
