zolvane_add_fuzz_target(NAME fuzz_svg SOURCES fuzz_svg.cpp modelfuzz.h ${PROJECT_SOURCE_DIR}/tests/model/treedump.cpp
                        ${PROJECT_SOURCE_DIR}/tests/model/svgdomwalk.cpp ${PROJECT_SOURCE_DIR}/tests/support/documentdump.cpp LIBS zolvane_model)
if(TARGET fuzz_svg)
  target_include_directories(fuzz_svg PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
