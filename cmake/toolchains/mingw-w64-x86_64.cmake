# Cross-builds the Windows x64 deliverables and tests on Debian with MinGW-w64 (posix
# threads), and runs the tests under Wine. The image libraries and GoogleTest for the
# target come from scripts/windows-deps.sh, installed under ZEMBLOR_WINDOWS_DEPS.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_zemblor_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_zemblor_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_zemblor_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_zemblor_triple}-windres)

if(NOT ZEMBLOR_WINDOWS_DEPS)
    set(ZEMBLOR_WINDOWS_DEPS "${CMAKE_BINARY_DIR}/deps")
endif()
set(CMAKE_FIND_ROOT_PATH "/usr/${_zemblor_triple}" "${ZEMBLOR_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# MinGW's zlib comes as a DLL import library too; link the archive.
set(ZLIB_USE_STATIC_LIBS ON)

# JUCE's CMake package is the host's: its modules are plain source, and its juceaide runs
# on the build machine as it is.
set(JUCE_DIR "/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5" CACHE PATH "")

# Everything static, so the program, the plug-in and the tests need no MinGW DLLs beside them.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
endforeach()

find_program(ZEMBLOR_WINE wine)
find_program(ZEMBLOR_SETARCH setarch)
if(ZEMBLOR_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${ZEMBLOR_WINE}")

    # Wine 8 fails about one process start in a thousand ("failed to map the shared user
    # data") when address-space randomisation has put something where Windows' shared page
    # must go. Test processes started without randomisation get the same layout every time.
    if(ZEMBLOR_SETARCH)
        execute_process(COMMAND "${ZEMBLOR_SETARCH}" "${CMAKE_HOST_SYSTEM_PROCESSOR}" -R true
                        RESULT_VARIABLE _zemblor_fixed_layout OUTPUT_QUIET ERROR_QUIET)
        if(_zemblor_fixed_layout EQUAL 0)
            set(CMAKE_CROSSCOMPILING_EMULATOR "${ZEMBLOR_SETARCH};${CMAKE_HOST_SYSTEM_PROCESSOR};-R;${ZEMBLOR_WINE}")
        endif()
    endif()
endif()
