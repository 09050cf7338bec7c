# cmake -D TTL=<bundle>/dsp.ttl -P Lv2ScalePoints.cmake
#
# Gives the scale points of the LV2 description their plain values. JUCE 7.0.5's LV2 wrapper
# writes the named steps of a stepped parameter (the four "delayTime" divisions) with normalised
# values 0 … 1, while the parameter's minimum and maximum, and the values a host sends and the
# plug-in reads, are plain ones (0 … 3): a host that offers the steps by name would send "1/16"
# as 1, which the plug-in reads as "1/8 D". JUCE writes the steps in order and a parameter with
# named steps moves one unit per step, so step k is the parameter's minimum plus k. Runs after
# JUCE's helper has written the file, at every link of the bundle.

cmake_minimum_required(VERSION 3.22)

file(READ "${TTL}" unfixed)
set(fixed "")

while(TRUE)
    string(FIND "${unfixed}" "lv2:scalePoint" pointsAt)
    if(pointsAt EQUAL -1)
        break()
    endif()

    # The parameter's own minimum is the last one written before its scale points.
    string(SUBSTRING "${unfixed}" 0 ${pointsAt} description)
    string(REGEX MATCHALL "lv2:minimum [^ ;\t\n]+" minima "${description}")
    list(GET minima -1 minimum)
    string(REPLACE "lv2:minimum " "" minimum "${minimum}")
    if(NOT minimum MATCHES "^-?[0-9]+$")
        message(FATAL_ERROR "${TTL}: a parameter with named steps starts at ${minimum}, not at a whole number")
    endif()
    string(APPEND fixed "${description}")

    # Its scale points run to the closing bracket of the last one.
    string(SUBSTRING "${unfixed}" ${pointsAt} -1 unfixed)
    string(FIND "${unfixed}" "] ." pointsEnd)
    string(SUBSTRING "${unfixed}" 0 ${pointsEnd} points)
    string(SUBSTRING "${unfixed}" ${pointsEnd} -1 unfixed)

    set(step 0)
    while(TRUE)
        string(FIND "${points}" "rdf:value " valueAt)
        if(valueAt EQUAL -1)
            break()
        endif()
        math(EXPR valueStart "${valueAt} + 10")
        string(SUBSTRING "${points}" 0 ${valueStart} beforeValue)
        string(SUBSTRING "${points}" ${valueStart} -1 points)
        string(FIND "${points}" " ;" valueEnd)
        string(SUBSTRING "${points}" ${valueEnd} -1 points)
        math(EXPR plainValue "${minimum} + ${step}")
        string(APPEND fixed "${beforeValue}${plainValue}")
        math(EXPR step "${step} + 1")
    endwhile()
    string(APPEND fixed "${points}")
endwhile()

string(APPEND fixed "${unfixed}")
file(WRITE "${TTL}" "${fixed}")
