/*
 * Builds a fresh model from its filter-type index, in the parameter's order, and hands the caller
 * ownership.
 */
#include "dsp/FilterModels.h"

#include "dsp/CryBabyWah535Q.h"
#include "dsp/MuBP.h"
#include "dsp/MuHP.h"
#include "dsp/MuLP.h"
#include "dsp/VertexAxisWah.h"
#include "dsp/VoxGreyWah.h"

std::unique_ptr<FxBase> FilterModels::create (int filterType)
{
    switch (filterType)
    {
        case 0:  return std::make_unique<CryBabyWah535Q>();
        case 1:  return std::make_unique<VertexAxisWah>();
        case 2:  return std::make_unique<VoxGreyWah>();
        case 3:  return std::make_unique<MuLP>();
        case 4:  return std::make_unique<MuBP>();
        // Any index other than 0 to 4, negative ones included, gives MuHP.
        default: return std::make_unique<MuHP>();
    }
}
