#pragma once

#include "ChildProcess.h"

#include <map>
#include <string>
#include <vector>

// corvane-render on the built Corvane.clap: options, then the input and the output file.
ChildProcess::Result runRenderer (const std::vector<std::string>& options, const std::string& input,
                                  const std::string& output,
                                  const std::map<std::string, std::string>& environment = {});
