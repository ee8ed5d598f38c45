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
list(FILTER ZEMBLOR_EDITOR_SOURCES EXCLUDE REGEX "CreateEditor\\.cpp$")

add_library(zemblor_editor STATIC ${ZEMBLOR_EDITOR_SOURCES})
target_link_libraries(zemblor_editor PUBLIC zemblor_engine PRIVATE zemblor_fonts)
target_compile_options(zemblor_editor PRIVATE -Wall -Wextra)
set_target_properties(zemblor_editor PROPERTIES POSITION_INDEPENDENT_CODE ON)
# The options menu names the version and links to the maker's site.
target_compile_definitions(zemblor_editor PRIVATE
    ZEMBLOR_VERSION="${PROJECT_VERSION}"
    ZEMBLOR_COMPANY_WEBSITE="${ZEMBLOR_COMPANY_WEBSITE}")

# The processor's createEditor, which makes this editor. An object library that programs
# with a window link next to zemblor_editor: an object file is always linked, so the
# engine's reference to it resolves whatever the order of the archives (the windowless
# programs link zemblor_windowless in its place).
add_library(zemblor_editor_entry OBJECT "${CMAKE_SOURCE_DIR}/source/editor/CreateEditor.cpp")
target_link_libraries(zemblor_editor_entry PUBLIC zemblor_editor)
target_compile_options(zemblor_editor_entry PRIVATE -Wall -Wextra)
set_target_properties(zemblor_editor_entry PROPERTIES POSITION_INDEPENDENT_CODE ON)
