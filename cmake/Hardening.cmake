# The hardening Debian builds its packages with (dpkg-buildflags with hardening=+all on Debian
# 12): a stack protector, fortified C library calls, format-string checks as errors, and a
# relocation table that is read-only once loaded (full RELRO: relro with immediate binding).
# Executables are position-independent already (Debian's compiler default, and every target
# here is built as PIC). For every build in which the compiler optimises, so that the tests and
# the benchmarks run the very binaries tools/build-deb.sh packages. None of it changes what the
# code computes. The sanitizer and fuzzing builds bring checks of their own, with which the
# fortified calls would only interfere.
if(CORVANE_SANITIZE STREQUAL "" AND NOT CORVANE_BUILD_FUZZERS)
    set(optimised "$<NOT:$<CONFIG:Debug>>")
    foreach(option -fstack-protector-strong -Wformat -Werror=format-security)
        add_compile_options("$<${optimised}:${option}>")
    endforeach()
    add_compile_definitions("$<${optimised}:_FORTIFY_SOURCE=2>")
    add_link_options("$<${optimised}:LINKER:-z,relro>" "$<${optimised}:LINKER:-z,now>")
endif()
