#pragma once

#include <optional>
#include <string>
#include <vector>

// One --set as typed: the parameter's id and the value text, both still to be read by the plug-in.
struct ParameterSetting
{
    std::string id;
    std::string value;
};

enum class SampleFormat
{
    float32,
    int24
};

// What the user asked for, checked for form only: whether the files, the plug-in and the
// values are any good is for the render to find out.
struct RenderOptions
{
    std::string inputPath;
    std::string outputPath;
    std::string pluginPath; // empty: the default search
    std::string pluginId;   // empty: the first plug-in of the file
    std::string statePath;  // empty: the plug-in's own defaults
    std::string preset;     // empty: none; a preset file, or the name of one the plug-in has
    std::vector<ParameterSetting> settings;
    double tempo = 120.0;
    std::optional<double> tailSeconds; // empty: the plug-in's own tail
    SampleFormat format = SampleFormat::float32;
    bool force = false;
    bool printTimings = false;
    bool listPresets = false;
    bool showHelp = false;
};

// Throws UsageError. Options take their value as the next argument or after '=' ("--tempo=90");
// "--" ends the options, for file names that start with '-'.
RenderOptions parseCommandLine (const std::vector<std::string>& arguments);

const char* usageText();
