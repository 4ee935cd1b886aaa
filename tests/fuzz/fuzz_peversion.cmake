zolvane_add_fuzz_target(NAME fuzz_peversion SOURCES fuzz_peversion.cpp LIBS zolvane_platform Qt5::Core)
