# Each source folder is one library of one layer (see the README's Layout):
# platform and engine are plain C++, the core folders use Qt Core at most, and
# the gui folders hold every widget. tests/LayerIncludes_test.cpp keeps the
# #include lines to the allowed edges between folders.

# The folder's sources: every .cpp and .h beside its CMakeLists.txt, except
# the main.cpp of a program.
function(trawlix_folder_sources out)
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(trawlix_folder_library name)
  trawlix_folder_sources(sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# trawlix_plain_library(<name> [LINKS ...]): a library that must stay free of Qt.
function(trawlix_plain_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  foreach(lib IN LISTS ARG_LINKS)
    if(lib MATCHES "^Qt|^trawlix_(core|gui)")
      message(FATAL_ERROR "${name} is a plain C++ layer and must not link ${lib}")
    endif()
  endforeach()
  trawlix_folder_library(${name} ${ARG_LINKS})
endfunction()

# trawlix_core_library(<name> [LINKS ...]): core logic on Qt Core.
function(trawlix_core_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  foreach(lib IN LISTS ARG_LINKS)
    if(lib MATCHES "^Qt6::(Widgets|Gui)|^trawlix_gui")
      message(FATAL_ERROR "${name} is core code and must not link ${lib}")
    endif()
  endforeach()
  trawlix_folder_library(${name} Qt6::Core ${ARG_LINKS})
endfunction()

# trawlix_gui_library(<name> [LINKS ...]): widgets on Qt Widgets.
function(trawlix_gui_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  trawlix_folder_library(${name} Qt6::Widgets ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# How the test programs of this folder are named and labelled: by the folder's
# path below tests/ ("core/search" gives core_search_<stem>, label core/search).
function(trawlix_test_names prefix_out label_out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${folder}")
  if(prefix)
    string(APPEND prefix "_")
  else()
    set(folder "tests")
  endif()
  set(${prefix_out} "${prefix}" PARENT_SCOPE)
  set(${label_out} "${folder}" PARENT_SCOPE)
endfunction()

# The gtest filter naming each TEST, TEST_F or TEST_P of `source` whose body
# calls geteuid() (its parameterised instances included); empty when none does.
function(trawlix_unprivileged_filter source out)
  # Read when configuring, so an edit to the test must configure again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(STRINGS ${source} lines REGEX "^TEST(_F|_P)?\\(|geteuid")
  set(current "")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^TEST(_F|_P)?\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\)")
      set(current "${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
    elseif(current AND line MATCHES "geteuid")
      list(APPEND names "${current}" "*/${current}/*")
      set(current "")
    endif()
  endforeach()
  list(JOIN names ":" filter)
  set(${out} "${filter}" PARENT_SCOPE)
endfunction()

# trawlix_add_gtests(LINKS ...): one test program per *_test.cpp of the folder,
# so that one broken suite never keeps the others from building.
function(trawlix_add_gtests)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  trawlix_test_names(prefix label)
  foreach(test_source IN LISTS tests)
    get_filename_component(stem ${test_source} NAME_WE)
    set(target "${prefix}${stem}")
    add_executable(${target} ${test_source})
    target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${label}")
    # Tests that look at geteuid() need a user whom permissions stop; as root
    # they skip. A second copy labelled "unprivileged" is what scripts/test
    # runs again under such a user.
    trawlix_unprivileged_filter(${test_source} filter)
    if(filter)
      gtest_discover_tests(${target}
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "${filter}"
        TEST_PREFIX "unprivileged:"
        PROPERTIES LABELS "unprivileged")
    endif()
    # Compiled in rather than passed through the environment, so a test program
    # run by hand finds the source and build trees as well as under ctest.
    target_compile_definitions(${target} PRIVATE
      TRAWLIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TRAWLIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  endforeach()
endfunction()

# trawlix_add_qtests(LINKS ...): one Qt Test program per *_qtest.cpp of the
# folder, for widget wiring. They run on the offscreen platform, so no display
# is needed; the test file ends with `#include "<Name>_qtest.moc"`.
function(trawlix_add_qtests)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_qtest.cpp")
  trawlix_test_names(prefix label)
  foreach(test_source IN LISTS tests)
    get_filename_component(stem ${test_source} NAME_WE)
    set(target "${prefix}${stem}")
    add_executable(${target} ${test_source})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE ${ARG_LINKS} Qt6::Test)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${target} PRIVATE
      TRAWLIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TRAWLIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      LABELS "${label};gui" TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
