zolvane_add_fuzz_target(NAME fuzz_transfertext SOURCES fuzz_transfertext.cpp modelfuzz.h ${PROJECT_SOURCE_DIR}/tests/model/treedump.cpp LIBS zolvane_model)
