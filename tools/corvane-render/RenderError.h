#pragma once

#include <stdexcept>

// Why a render cannot go on, as one line for the person who asked for it. Everything that
// throws one does so before the output exists, or while it is still a temporary file that is
// removed on the way out, so a failed render never leaves a file behind or changes one.
class RenderError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A command line that --help would have talked the user out of: a different exit status, so
// that scripts can tell a mistake in their own call from a file or plug-in that let them down.
class UsageError : public RenderError
{
public:
    using RenderError::RenderError;
};
