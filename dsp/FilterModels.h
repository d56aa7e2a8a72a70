#pragma once

#include "dsp/FxBase.h"
#include <memory>

// The six models by filter type, in the order of the filter-type parameter: CB, AX, VG, MuLP,
// MuBP, MuHP. For tests, benchmarks and tools; the processor holds its six models by value.
namespace FilterModels
{
    constexpr int count = 6;

    // A type outside 0..5 gives the last model.
    std::unique_ptr<FxBase> create (int filterType);
}
