zolvane_add_fuzz_target(NAME fuzz_svg SOURCES fuzz_svg.cpp modelfuzz.h
                        LIBS zolvane_model_test_support zolvane_test_support)
