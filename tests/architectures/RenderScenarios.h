#pragma once

#include "RenderScenario.h"

#include <vector>

// The renders that every processor Corvane is built for must reproduce bit for bit.
namespace RenderScenarios
{
    const std::vector<RenderScenario>& all();
}
