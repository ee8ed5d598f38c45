# The two deliverables: the VST3 plug-in and the standalone program. JUCE's shared-code
# target "Zemblor" compiles the JUCE implementation once, with the definitions of
# zemblor_juce_config; the board code comes from zemblor_engine, which holds only our code.

juce_add_plugin(Zemblor
    PRODUCT_NAME "Zemblor"
    COMPANY_NAME "Orvo Lumet"
    COMPANY_WEBSITE "${ZEMBLOR_COMPANY_WEBSITE}"
    VERSION ${PROJECT_VERSION}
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

# Our code: the editor library (when it exists) on top of the engine.
set(_zemblor_board_libraries zemblor_windowless zemblor_engine)
if(TARGET zemblor_editor)
    set(_zemblor_board_libraries zemblor_editor_entry zemblor_editor zemblor_engine)
endif()

# The wrappers compile against the same JUCE configuration as the shared code.
target_link_libraries(Zemblor
    PUBLIC zemblor_juce_config
    PRIVATE ${_zemblor_board_libraries})

# The program's own application class takes the place of JUCE's default standalone one.
target_sources(Zemblor PRIVATE
    "${CMAKE_SOURCE_DIR}/source/standalone/DisplayWait.cpp"
    "${CMAKE_SOURCE_DIR}/source/standalone/SavedWindowPosition.cpp"
    "${CMAKE_SOURCE_DIR}/source/standalone/StandaloneApp.cpp"
    "${CMAKE_SOURCE_DIR}/source/standalone/StandaloneEntry.cpp")
target_include_directories(Zemblor PRIVATE "${CMAKE_SOURCE_DIR}/source")
target_compile_definitions(Zemblor PUBLIC JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)

get_target_property(_zemblor_wrappers Zemblor JUCE_ACTIVE_PLUGIN_TARGETS)
foreach(wrapper IN LISTS _zemblor_wrappers)
    # Our libraries call into JUCE, which lives in the shared-code archive listed before
    # them: list that archive once more after them so a single-pass linker finds every
    # JUCE symbol they need.
    target_link_libraries(${wrapper} PRIVATE ${_zemblor_board_libraries} "$<TARGET_FILE:Zemblor>")

    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # Only the wrapper's entry points leave the module; the board code and JUCE stay
        # private so they never bind to a host's own copies.
        target_link_options(${wrapper} PRIVATE "LINKER:--exclude-libs,ALL")
    endif()
endforeach()
