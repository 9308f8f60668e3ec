# The fuzz targets in the sanitizer suite. They need clang's libFuzzer, so one test
# builds them with clang in a folder of their own (<build>/fuzz); then each runs for
# LUMORA_FUZZ_SECONDS next to the rest of the suite (label "fuzz"), from the seeds in
# tests/fuzz/corpus/<target> plus what earlier runs found (<build>/fuzz/work/<target>).
find_program(LUMORA_CLANG_C NAMES clang-14 clang)
find_program(LUMORA_CLANG_CXX NAMES clang++-14 clang++)
if(NOT LUMORA_CLANG_C OR NOT LUMORA_CLANG_CXX)
  message(WARNING "clang not found: the fuzz targets are left out of the suite "
                  "(scripts/setup.sh installs clang and libFuzzer)")
  return()
endif()

set(LUMORA_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs in the suite")
set(fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)

add_test(NAME fuzz.build
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBINARY_DIR=${fuzz_dir}
                 -DCC=${LUMORA_CLANG_C} -DCXX=${LUMORA_CLANG_CXX}
                 -P ${CMAKE_CURRENT_LIST_DIR}/build.cmake)
set_tests_properties(fuzz.build PROPERTIES FIXTURES_SETUP fuzz_targets LABELS fuzz TIMEOUT 1200)

foreach(target settings config cipher table_json table_moves saved_match)
  # -timeout: one input taking 10 s is a hang; -max_len leaves room for deep nesting.
  add_test(NAME fuzz.${target}
           COMMAND ${fuzz_dir}/fuzz_${target} -max_total_time=${LUMORA_FUZZ_SECONDS}
                   -timeout=10 -max_len=16384 -print_final_stats=1
                   -artifact_prefix=${fuzz_dir}/crash-${target}-
                   ${fuzz_dir}/work/${target} ${CMAKE_CURRENT_LIST_DIR}/corpus/${target})
  set_tests_properties(fuzz.${target} PROPERTIES FIXTURES_REQUIRED fuzz_targets LABELS fuzz
                       TIMEOUT 600)
endforeach()
