# corvane_add_plugin_module(<target> ADAPTER <library> SHARED_CODE <library>
#     SOURCES <source>... EXPORT_MAP <file> OUTPUT_DIRECTORY <folder>
#     [OUTPUT_NAME <name>] [SUFFIX <suffix>] [ENTRY_IN_ADAPTER <symbol>])
#
# The loadable module every plug-in format's adapter builds: the adapter's static library and
# the plug-in's shared code linked into one file that hosts dlopen(), from which only the format's
# entry points leave.
function(corvane_add_plugin_module target)
    set(oneValueArgs ADAPTER SHARED_CODE EXPORT_MAP OUTPUT_DIRECTORY OUTPUT_NAME SUFFIX ENTRY_IN_ADAPTER)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "${oneValueArgs}" "SOURCES")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "corvane_add_plugin_module: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()

    add_library(${target} MODULE ${ARG_SOURCES})
    # The adapter first: it calls createPluginFilter() in the shared code, and a static library
    # only resolves symbols for those linked before it.
    target_link_libraries(${target} PRIVATE ${ARG_ADAPTER} ${ARG_SHARED_CODE})
    corvane_enable_warnings(${target})

    # Only the entry points leave the module: hidden visibility alone still exports weak C++
    # library symbols and GNU-unique ones, which a host's own copies could bind to and which keep
    # dlclose() from unloading the module. An entry that nothing inside the module refers to is
    # taken from the adapter library by name.
    set(linkOptions "LINKER:--version-script=${ARG_EXPORT_MAP}" "LINKER:--no-undefined")
    if(ARG_ENTRY_IN_ADAPTER)
        list(APPEND linkOptions "LINKER:--undefined=${ARG_ENTRY_IN_ADAPTER}")
    endif()
    target_link_options(${target} PRIVATE ${linkOptions})

    # $<1:...> keeps multi-config generators from adding a per-configuration folder.
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY "$<1:${ARG_OUTPUT_DIRECTORY}>"
        LINK_DEPENDS "${ARG_EXPORT_MAP}")
    if(ARG_OUTPUT_NAME)
        set_target_properties(${target} PROPERTIES OUTPUT_NAME "${ARG_OUTPUT_NAME}")
    endif()
    if(ARG_SUFFIX)
        set_target_properties(${target} PROPERTIES SUFFIX "${ARG_SUFFIX}")
    endif()
endfunction()
