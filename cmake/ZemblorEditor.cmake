# The editor (window, look, palette and board components) as one library compiled against
# JUCE headers only, like zemblor_engine; the Inter font files are compiled in as data.

juce_add_binary_data(zemblor_fonts
    HEADER_NAME ZemblorFonts.h
    NAMESPACE ZemblorFonts
    SOURCES
        "${CMAKE_SOURCE_DIR}/resources/Inter-Regular.otf"
        "${CMAKE_SOURCE_DIR}/resources/Inter-Bold.otf")
set_target_properties(zemblor_fonts PROPERTIES POSITION_INDEPENDENT_CODE ON)

file(GLOB_RECURSE ZEMBLOR_EDITOR_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/source/editor/*.cpp"
    "${CMAKE_SOURCE_DIR}/source/ui/*.cpp")

add_library(zemblor_editor STATIC ${ZEMBLOR_EDITOR_SOURCES})
target_link_libraries(zemblor_editor PUBLIC zemblor_engine PRIVATE zemblor_fonts)
target_compile_options(zemblor_editor PRIVATE -Wall -Wextra)
set_target_properties(zemblor_editor PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The processor's createEditor makes the editor, and the editor drives the processor: the
# two archives depend on each other, which CMake resolves by repeating them on link lines.
target_link_libraries(zemblor_engine PUBLIC zemblor_editor)
