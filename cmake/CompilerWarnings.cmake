# Warnings for our own targets only; JUCE's sources are compiled in juce_runtime
# and keep their own warning level.
function(corvane_enable_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion
                                             -Wno-sign-conversion -Wnon-virtual-dtor)
endfunction()
