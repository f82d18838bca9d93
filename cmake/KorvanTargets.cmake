# Helpers shared by every deliverable's CMakeLists.txt.

# korvan_shared_library(<target> EXPORTS <file> SOURCES ...)
# Builds a shared library whose dynamic symbol table holds exactly the names
# listed in <file> (one per line, '#' starts a comment). The list becomes a
# linker version script, so nothing else (not even inline C++ runtime code)
# leaks into the table.
#
# The list's path is kept in the target property KORVAN_EXPORTS.
# A ctest named <target>_export_list (label: LABEL, else OUTPUT_NAME, else
# the target) checks with nm that the built library defines exactly those
# names.
function(korvan_shared_library target)
  cmake_parse_arguments(ARG "" "EXPORTS;OUTPUT_NAME;LABEL" "SOURCES" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  file(STRINGS ${ARG_EXPORTS} lines)
  set(body "{\n  global:\n")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line)
      string(APPEND body "    ${line};\n")
    endif()
  endforeach()
  string(APPEND body "  local: *;\n};\n")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.version)
  file(WRITE ${script} "${body}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_EXPORTS})
  target_link_options(${target} PRIVATE "-Wl,--version-script=${script}" "-Wl,--no-undefined")
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${script} KORVAN_EXPORTS ${ARG_EXPORTS})

  set(label ${target})
  if(ARG_OUTPUT_NAME)
    set(label ${ARG_OUTPUT_NAME})
  endif()
  if(ARG_LABEL)
    set(label ${ARG_LABEL})
  endif()
  add_test(NAME ${target}_export_list
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:${target}> -DEXPORTS=${ARG_EXPORTS}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
  set_tests_properties(${target}_export_list PROPERTIES LABELS ${label})
endfunction()

# korvan_test(<target> LABELS <label>... SOURCES ... LIBS ... [ENVIRONMENT k=v...]
#             [FIXTURES <fixture>...])
# One GoogleTest executable, linked with the common test support; every test
# in it is registered with ctest under the given labels, after the setup of
# the given ctest fixtures.
function(korvan_test target)
  cmake_parse_arguments(ARG "" "" "LABELS;SOURCES;LIBS;ENVIRONMENT;FIXTURES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} korvan_test_support GTest::gtest GTest::gtest_main)
  # Test sources are mostly GoogleTest assertions around calls into the
  # libraries, whose own optimisation is unchanged: -Og compiles them about a
  # fifth faster than -O2 without making the tests noticeably slower.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Og>)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30)
  # The discovered tests get their properties from a file ctest reads after
  # the discovery's own: passed through the discovery, a property with several
  # values (two labels, two variables) loses all but its first, and the rest
  # shift onto the next property names.
  set(props "LABELS [==[${ARG_LABELS}]==]")
  if(ARG_ENVIRONMENT)
    string(APPEND props " ENVIRONMENT [==[${ARG_ENVIRONMENT}]==]")
  endif()
  if(ARG_FIXTURES)
    string(APPEND props " FIXTURES_REQUIRED [==[${ARG_FIXTURES}]==]")
  endif()
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${props_file}
    "if(DEFINED ${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES ${props})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
endfunction()

# cpp-httplib as Debian ships it: a compiled library beside its header. Tests
# use it to play web services.
find_library(KORVAN_HTTPLIB_LIBRARY NAMES cpp-httplib)
if(KORVAN_HTTPLIB_LIBRARY AND NOT TARGET korvan_httplib)
  add_library(korvan_httplib INTERFACE IMPORTED GLOBAL)
  target_link_libraries(korvan_httplib INTERFACE ${KORVAN_HTTPLIB_LIBRARY} Threads::Threads)
  # The library was built with these; its classes differ without them.
  target_compile_definitions(korvan_httplib INTERFACE
    CPPHTTPLIB_OPENSSL_SUPPORT CPPHTTPLIB_ZLIB_SUPPORT CPPHTTPLIB_BROTLI_SUPPORT)
endif()
