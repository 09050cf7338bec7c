# CORVANE_SANITIZE builds everything, JUCE included, under a sanitizer:
#   address  AddressSanitizer with UndefinedBehaviorSanitizer (and LeakSanitizer)
#   thread   ThreadSanitizer
# Included before any target exists, so every target and the JUCE runtime get the flags.
set(CORVANE_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")
set_property(CACHE CORVANE_SANITIZE PROPERTY STRINGS "" address thread)

if(CORVANE_SANITIZE STREQUAL "address")
    # Any report ends the program, so a test can't pass over one.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(CORVANE_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT CORVANE_SANITIZE STREQUAL "")
    message(FATAL_ERROR "CORVANE_SANITIZE must be empty, address or thread, not ${CORVANE_SANITIZE}")
endif()
