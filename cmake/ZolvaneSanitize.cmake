# ASan + UBSan for every target. GCC's "undefined" group leaves out
# float-cast-overflow, and double -> int conversions are where this code can go wrong.
if(ZOLVANE_SANITIZE)
  set(_zv_san -fsanitize=address,undefined,float-cast-overflow
              -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_zv_san})
  add_link_options(${_zv_san})
endif()
