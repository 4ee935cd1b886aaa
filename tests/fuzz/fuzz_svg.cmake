zolvane_add_fuzz_target(NAME fuzz_svg SOURCES fuzz_svg.cpp modelfuzz.h ${PROJECT_SOURCE_DIR}/tests/model/treedump.cpp LIBS zolvane_model)
