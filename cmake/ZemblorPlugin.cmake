# The two deliverables: the VST3 plug-in and the standalone program. JUCE's shared-code
# target "Zemblor" compiles the JUCE implementation once, with the definitions of
# zemblor_juce_config; the board code comes from zemblor_engine, which holds only our code.

juce_add_plugin(Zemblor
    PRODUCT_NAME "Zemblor"
    COMPANY_NAME "Orvo Lumet"
    VERSION 1.0.0
    PLUGIN_MANUFACTURER_CODE Orvo
    PLUGIN_CODE Zmbr
    FORMATS VST3 Standalone
    VST3_CATEGORIES Fx Distortion
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE)

foreach(module IN LISTS ZEMBLOR_JUCE_MODULES)
    target_link_libraries(Zemblor PRIVATE juce::${module})
endforeach()

# The wrappers compile against the same JUCE configuration as the shared code.
target_link_libraries(Zemblor
    PUBLIC zemblor_juce_config
    PRIVATE zemblor_engine)

get_target_property(_zemblor_wrappers Zemblor JUCE_ACTIVE_PLUGIN_TARGETS)
foreach(wrapper IN LISTS _zemblor_wrappers)
    # zemblor_engine calls into JUCE, which lives in the shared-code archive listed before
    # it: list that archive once more after the engine so a single-pass linker finds
    # every JUCE symbol the engine needs.
    target_link_libraries(${wrapper} PRIVATE zemblor_engine "$<TARGET_FILE:Zemblor>")

    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # Only the wrapper's entry points leave the module; the board code and JUCE stay
        # private so they never bind to a host's own copies.
        target_link_options(${wrapper} PRIVATE "LINKER:--exclude-libs,ALL")
    endif()
endforeach()

# Debian's JUCE decodes images with the system libpng and libjpeg. juce_add_plugin links
# them into the deliverables; the runtime library for tests and tools needs them too.
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(zemblor_juce_runtime PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()
