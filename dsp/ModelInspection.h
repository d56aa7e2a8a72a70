#pragma once

class ModelControls;
class OnOffCrossFade;

// Read-only views into any of the six models, for tests, benchmarks and tools: the control path,
// the on/off cross-fade and the double-precision filter history. Not part of the interface the
// processor drives (FxBase); every model implements both.
class ModelInspection
{
public:
    // One channel's filter history: inputs, then outputs, newest first.
    struct History
    {
        const double* values;
        int size;
    };

    virtual const ModelControls& getControls() const = 0;
    virtual const OnOffCrossFade& getCrossFade() const = 0;
    virtual History getFilterHistory (int channel) const = 0;

protected:
    ~ModelInspection() = default;
};
