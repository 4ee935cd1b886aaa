# ASan + UBSan for every target. GCC's "undefined" group leaves out
# float-cast-overflow, and double -> int conversions are where this code can go wrong.
if(ZOLVANE_SANITIZE)
  set(_zv_san -fsanitize=address,undefined,float-cast-overflow
              -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_zv_san})
  add_link_options(${_zv_san})
endif()

# libFuzzer build: every library gets coverage instrumentation and ASan + UBSan; only the fuzz
# executables link the fuzzer runtime (see tests/fuzz/).
if(ZOLVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZOLVANE_FUZZ needs Clang (configure with CMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
