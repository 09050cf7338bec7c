// "Open presets folder" starts xdg-open from inside a host's process: without forking the host,
// in a session of its own, holding none of the host's open files.

#include "gui/FolderOpener.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace
{
    // fork() runs the handlers registered with pthread_atfork; posix_spawn does not.
    std::atomic<int> forks{0};

    void countFork() { ++forks; }

    // A descriptor number no test framework uses, opened without close-on-exec, as a host's
    // files often are.
    constexpr int hostDescriptor = 100;
} // namespace

TEST (FolderOpener, StartsXdgOpenWithoutForkingTheHostInASessionOfItsOwnWithNoneOfItsFiles)
{
    const auto scratch = juce::File::createTempFile ("corvane-opener");
    const auto bin = scratch.getChildFile ("bin");
    bin.createDirectory();
    const auto report = scratch.getChildFile ("report");
    const auto opener = bin.getChildFile ("xdg-open");
    // Writes its session, whether the host's descriptor is open in it, and its argument.
    opener.replaceWithText ("#!/bin/sh\nsid=$(cut -d' ' -f6 /proc/$$/stat)\n"
                            "if [ -e /proc/$$/fd/" +
                                juce::String (hostDescriptor) +
                                " ]; then held=held; else held=closed; fi\n"
                                "printf '%s %s %s' \"$sid\" \"$held\" \"$1\" > '" +
                                report.getFullPathName() + ".part'\n/bin/mv '" + report.getFullPathName() + ".part' '" +
                                report.getFullPathName() + "'\n",
                            false, false, "\n");
    opener.setExecutePermission (true);

    const auto* path = std::getenv ("PATH");
    const juce::String savedPath (path != nullptr ? path : "");
    setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
    const FolderOpener folderOpener;
    setenv ("PATH", savedPath.toRawUTF8(), 1);
    ASSERT_TRUE (folderOpener.available());

    const auto hostFile = open ("/dev/null", O_RDONLY);
    ASSERT_GE (hostFile, 0);
    ASSERT_EQ (dup2 (hostFile, hostDescriptor), hostDescriptor);
    close (hostFile);
    static const auto registered = pthread_atfork (countFork, nullptr, nullptr);
    ASSERT_EQ (registered, 0);
    const auto forksBefore = forks.load();

    const auto folder = scratch.getChildFile ("a folder with spaces; and $(no shell)");
    EXPECT_TRUE (folderOpener.open (folder));
    EXPECT_EQ (forks.load(), forksBefore) << "the host was forked";
    close (hostDescriptor);

    for (int wait = 0; wait < 500 && !report.existsAsFile(); ++wait)
        juce::Thread::sleep (10);
    juce::StringArray words;
    words.addTokens (report.loadFileAsString().upToFirstOccurrenceOf (" /", false, false), " ", "");
    ASSERT_EQ (words.size(), 2) << report.loadFileAsString();
    EXPECT_NE (words[0].getIntValue(), static_cast<int> (getsid (0))) << "the opener is in the host's session";
    EXPECT_EQ (words[1], "closed") << "the opener holds a descriptor of the host";
    EXPECT_TRUE (report.loadFileAsString().endsWith (folder.getFullPathName()));
    scratch.deleteRecursively();
}
