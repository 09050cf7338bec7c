/*
 * Starts the renderer as a child process, writing its output into a scratch folder, and lets a
 * test catch it in the middle of a render. The input is a 16-bit stereo test signal at 48 kHz, and
 * reverb is set to 50%. waitUntilWriting polls the folder until the renderer's temporary output
 * holds bytes.
 */
#include "RenderInProgress.h"

#include "AudioFiles.h"
#include "RenderPaths.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
} // namespace

RenderInProgress::RenderInProgress (const ScratchFolder& scratch, double inputSeconds,
                                    ChildProcess::ErrorStream errorStream)
    : folder (scratch), child ({RenderPaths::renderer, "--plugin", RenderPaths::plugin, "--set", "reverb=50%",
                                writeInput (scratch, inputSeconds), scratch / "output.wav"},
                               errorStream)
{
}

std::string RenderInProgress::writeInput (const ScratchFolder& folder, double seconds)
{
    const auto path = folder / "input.wav";
    writeAudioFile (path, FileFormat::wav, 16,
                    {sampleRate, testSignal (2, static_cast<size_t> (seconds * sampleRate), sampleRate)});
    return path;
}

bool RenderInProgress::waitUntilWriting()
{
    // The folder is polled every millisecond for at most 30 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        for (const auto& entry : std::filesystem::directory_iterator (folder.path()))
        {
            std::error_code gone; // the render may end and rename the file meanwhile
            const auto size = entry.file_size (gone);
            // The temporary file's name starts with ".output.wav."; an empty one is not yet
            // counted as writing.
            if (entry.path().filename().string().rfind (".output.wav.", 0) == 0 && !gone && size > 0)
                return true;
        }
        // The final output.wav appearing means the render finished before it could be caught.
        if (std::filesystem::exists (folder / "output.wav"))
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return false;
}
