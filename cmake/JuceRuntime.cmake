# JUCE modules are "interface" libraries whose sources compile into every target
# that links them. Compiling them once into one static library keeps the plug-in,
# the tests and the benchmarks on the very same JUCE objects and builds JUCE once.
add_library(juce_runtime STATIC)

target_link_libraries(juce_runtime
    PRIVATE
        juce::juce_audio_processors
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags)

target_compile_definitions(juce_runtime
    PUBLIC
        JUCE_USE_CURL=0
        JUCE_WEB_BROWSER=0
        # Debian strips JUCE's bundled codecs; we read no audio files anyway.
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_STANDALONE_APPLICATION=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# JUCE's number reader (CharacterFunctions::readDoubleValue in juce_CharacterFunctions.h)
# lets the digits of a long exponent ("1e9999999999", from a host's text or a saved
# state) overflow an int. The result is limited afterwards and harmless on our targets;
# the sanitizer builds, which stop at any report, leave that one check out for JUCE's
# own code and keep it for ours.
if(CORVANE_BUILD_FUZZERS OR CORVANE_SANITIZE STREQUAL "address")
    target_compile_options(juce_runtime PRIVATE -fno-sanitize=signed-integer-overflow)
endif()

# Debian's JUCE links the image codecs from the system instead of bundling them.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(juce_runtime PUBLIC PNG::PNG JPEG::JPEG)

# Let users of juce_runtime see the module headers and definitions without
# compiling the module sources a second time.
target_include_directories(juce_runtime SYSTEM
    INTERFACE $<TARGET_PROPERTY:juce_runtime,INCLUDE_DIRECTORIES>)
target_compile_definitions(juce_runtime
    INTERFACE $<TARGET_PROPERTY:juce_runtime,COMPILE_DEFINITIONS>)
