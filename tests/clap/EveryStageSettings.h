#pragma once

#include "CorvaneHost.h"
#include "HostValues.h"
#include "ParameterIds.h"

#include <initializer_list>

// Every stage in circuit, so that every parameter is heard: the filter off its centre and
// resonant, echoes, reverb and the level below 0 dB.
inline const std::initializer_list<CorvaneHost::ParamChange> everyStageSettings = {
    {ParamId::filter, HostValue::filter (-0.3)}, {ParamId::resonance, 0.6}, {ParamId::delay, 0.5},
    {ParamId::delayTime, HostValue::sixteenth},  {ParamId::reverb, 0.4},    {ParamId::output, HostValue::output (-3.0)},
};
