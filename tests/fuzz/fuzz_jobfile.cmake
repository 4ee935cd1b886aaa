zolvane_add_fuzz_target(NAME fuzz_jobfile SOURCES fuzz_jobfile.cpp modelfuzz.h ${PROJECT_SOURCE_DIR}/tests/model/treedump.cpp LIBS zolvane_model)
