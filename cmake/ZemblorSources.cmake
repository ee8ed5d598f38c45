# The pedal models and their catalogue need nothing but the standard library, so they
# build as their own library and their tests run without JUCE. The board processor
# (subsystem 2) builds on them as zemblor_engine, against JUCE headers only.

file(GLOB_RECURSE ZEMBLOR_DSP_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/source/dsp/*.cpp"
    "${CMAKE_SOURCE_DIR}/source/catalogue/*.cpp")
list(FILTER ZEMBLOR_DSP_SOURCES EXCLUDE REGEX "PedalDisplayName\\.cpp$")

add_library(zemblor_dsp STATIC ${ZEMBLOR_DSP_SOURCES})
target_include_directories(zemblor_dsp PUBLIC "${CMAKE_SOURCE_DIR}/source")
target_compile_options(zemblor_dsp PRIVATE -Wall -Wextra)
set_target_properties(zemblor_dsp PROPERTIES POSITION_INDEPENDENT_CODE ON)

file(GLOB_RECURSE ZEMBLOR_ENGINE_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/source/processor/*.cpp"
    "${CMAKE_SOURCE_DIR}/source/presets/*.cpp")
list(FILTER ZEMBLOR_ENGINE_SOURCES EXCLUDE REGEX "WindowlessEditor\\.cpp$")
list(APPEND ZEMBLOR_ENGINE_SOURCES "${CMAKE_SOURCE_DIR}/source/catalogue/PedalDisplayName.cpp")

add_library(zemblor_engine STATIC ${ZEMBLOR_ENGINE_SOURCES})
target_link_libraries(zemblor_engine PUBLIC zemblor_dsp zemblor_juce_config)
target_compile_options(zemblor_engine PRIVATE -Wall -Wextra)
set_target_properties(zemblor_engine PROPERTIES POSITION_INDEPENDENT_CODE ON)

# createEditor is defined by the editor library. Programs that run the processor without
# any window (core tests, benchmarks, fuzzers, the hosting tests) link this instead, so
# they never pull in the editor, its fonts or the UI code. An object library, so its one
# definition is always linked, whatever the order of the archives.
add_library(zemblor_windowless OBJECT "${CMAKE_SOURCE_DIR}/source/processor/WindowlessEditor.cpp")
target_link_libraries(zemblor_windowless PUBLIC zemblor_engine)
target_compile_options(zemblor_windowless PRIVATE -Wall -Wextra)
set_target_properties(zemblor_windowless PROPERTIES POSITION_INDEPENDENT_CODE ON)
