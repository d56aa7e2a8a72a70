#pragma once

class ModelControls;
class OnOffCrossFade;

// Read-only views into any of the six models, for tests, benchmarks and tools: the control path,
// the on/off cross-fade, the double-precision filter history and the reuse of coefficients. Not part of the interface the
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

    // How many frames' filter coefficients the model has designed (the rest were reused); a stereo
    // frame's two channels count once.
    virtual long long getCoefficientDesigns() const = 0;
    // With reuse off, every frame's taper and coefficients are worked out again. The output is the
    // same either way; only tests and benchmarks turn it off, to compare.
    virtual void setReuseUnchanged (bool shouldReuse) = 0;

protected:
    ~ModelInspection() = default;
};
