# JUCE configuration shared by every target that sees JUCE headers. The engine library
# compiles against the headers only; the JUCE implementation is compiled once into the
# plug-in's shared code, and once into zemblor_juce_runtime for tests and tools, always
# with these same definitions.

set(ZEMBLOR_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors juce_audio_utils
    juce_dsp)

add_library(zemblor_juce_config INTERFACE)
target_include_directories(zemblor_juce_config INTERFACE "${JUCE_MODULES_DIR}")
set(_zemblor_module_defs "")
foreach(module IN LISTS ZEMBLOR_JUCE_MODULES)
    list(APPEND _zemblor_module_defs JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_compile_definitions(zemblor_juce_config INTERFACE
    ${_zemblor_module_defs}
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    $<$<PLATFORM_ID:Linux>:JUCE_JACK=1 JUCE_ALSA=1>
    JucePlugin_Enable_ARA=0
    $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>
    $<$<PLATFORM_ID:Linux>:LINUX=1>)

# Debian's JUCE decodes images with the system's libpng and libjpeg. For Windows they are
# the static builds of scripts/windows-deps.sh; the plug-in's shared code and the runtime
# both compile JUCE, so the configuration carries them.
if(WIN32)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    target_link_libraries(zemblor_juce_config INTERFACE PNG::PNG JPEG::JPEG)
endif()

# JUCE implementation for executables that are not the plug-in (tests, bench, fuzzers),
# with the given compile definitions on top of the shared ones.
function(zemblor_add_juce_runtime name)
    add_library(${name} STATIC)
    foreach(module IN LISTS ZEMBLOR_JUCE_MODULES)
        target_link_libraries(${name} PRIVATE juce::${module})
    endforeach()
    target_link_libraries(${name} PUBLIC zemblor_juce_config)
    target_compile_definitions(${name} PUBLIC JUCE_STANDALONE_APPLICATION=1 ${ARGN})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)

    # Debian's JUCE decodes images with the system libpng and libjpeg.
    if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
        target_link_libraries(${name} PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    endif()
endfunction()

# Hosting VST3 lets the tests load the built bundle the way a DAW does.
zemblor_add_juce_runtime(zemblor_juce_runtime JUCE_PLUGINHOST_VST3=1)
