# Included by the top-level CMakeLists.txt before the folders are added, so
# that every library is built with the coverage libFuzzer needs.
#
# -DQUENVAR_FUZZ=ON with clang: every library, test and tool is compiled with
# -fsanitize=fuzzer-no-link and the sanitizers, and fuzz/ adds one libFuzzer
# program per reader and pass. Qt's own assertions (and ours) stay on whatever
# the build type: QT_NO_DEBUG and NDEBUG are removed from every compile line.
option(QUENVAR_FUZZ "Build the libFuzzer targets of fuzz/ (clang only; turns the sanitizers on)" OFF)
set(QUENVAR_FUZZ_ACTIVE OFF)
if(QUENVAR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "QUENVAR_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++); the fuzz targets are not built")
  else()
    set(QUENVAR_FUZZ_ACTIVE ON)
    # Options come after the definitions on the compile line, so -U wins over
    # the -DQT_NO_DEBUG that Qt adds for every build type but Debug.
    add_compile_options(-fsanitize=fuzzer-no-link -UQT_NO_DEBUG -UNDEBUG)
    if(NOT QUENVAR_SANITIZE)
      add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
      add_link_options(-fsanitize=address,undefined)
    endif()
  endif()
endif()
