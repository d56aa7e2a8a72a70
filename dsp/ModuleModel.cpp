#include "dsp/ModuleModel.h"

#include <algorithm>

ModuleModel::~ModuleModel() = default;

void ModuleModel::processByChannelMode (float* left, float* right, int numSamples)
{
    switch (getChannelMode())
    {
        case 1:
            processMono (left, numSamples);
            if (numSamples > 0)
                std::copy (left, left + numSamples, right);
            break;
        case 2:
            processStereo (left, right, numSamples);
            break;
        default:
            break;
    }
}
