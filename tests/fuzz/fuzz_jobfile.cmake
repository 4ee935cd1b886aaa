zolvane_add_fuzz_target(NAME fuzz_jobfile SOURCES fuzz_jobfile.cpp modelfuzz.h ${PROJECT_SOURCE_DIR}/tests/model/treedump.cpp
                        ${PROJECT_SOURCE_DIR}/tests/support/documentdump.cpp LIBS zolvane_model)
if(TARGET fuzz_jobfile)
  target_include_directories(fuzz_jobfile PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
