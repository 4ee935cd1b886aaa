zolvane_add_fuzz_target(NAME fuzz_jobfile SOURCES fuzz_jobfile.cpp modelfuzz.h
                        LIBS zolvane_model_test_support zolvane_test_support)
