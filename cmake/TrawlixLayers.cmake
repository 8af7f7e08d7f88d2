# Each source folder is one library. Files whose names end in Form, Dialog,
# Widget, View or Model hold widgets and go to the GUI library of the folder;
# everything else is core code and may use Qt Core at most.

set(TRAWLIX_GUI_SUFFIX_REGEX "(Form|Dialog|Widget|View|Model)\\.(cpp|h)$")

# trawlix_core_sources(<out-var>): the folder's non-GUI sources.
function(trawlix_core_sources out)
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "${TRAWLIX_GUI_SUFFIX_REGEX}")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# trawlix_gui_sources(<out-var>): the folder's widget sources.
function(trawlix_gui_sources out)
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources INCLUDE REGEX "${TRAWLIX_GUI_SUFFIX_REGEX}")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A folder without .cpp files yet still gives an (interface) library, so that
# the layers above it configure while it is being written.
function(trawlix_add_layer_library name sources)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# trawlix_plain_library(<name> [LINKS ...]): a library that must stay free of Qt.
function(trawlix_plain_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  trawlix_core_sources(sources)
  trawlix_add_layer_library(${name} "${sources}" ${ARG_LINKS})
  # Fail the configure step if a Qt library ever reaches a plain layer.
  foreach(lib IN LISTS ARG_LINKS)
    if(lib MATCHES "^Qt")
      message(FATAL_ERROR "${name} is a plain C++ layer and must not link ${lib}")
    endif()
  endforeach()
endfunction()

# trawlix_core_library(<name> [LINKS ...]): core logic on Qt Core.
function(trawlix_core_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  trawlix_core_sources(sources)
  trawlix_add_layer_library(${name} "${sources}" Qt6::Core ${ARG_LINKS})
  foreach(lib IN LISTS ARG_LINKS)
    if(lib MATCHES "^Qt6::(Widgets|Gui)")
      message(FATAL_ERROR "${name} is core code and must not link ${lib}")
    endif()
  endforeach()
endfunction()

# trawlix_add_gtests(LINKS ...): one test program per *_test.cpp of the folder,
# so that one broken suite never keeps the others from building.
function(trawlix_add_gtests)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(test_source IN LISTS tests)
    get_filename_component(stem ${test_source} NAME_WE)
    set(target "${folder}_${stem}")
    add_executable(${target} ${test_source})
    target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${folder})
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
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(test_source IN LISTS tests)
    get_filename_component(stem ${test_source} NAME_WE)
    set(target "${folder}_${stem}")
    add_executable(${target} ${test_source})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE ${ARG_LINKS} Qt6::Test)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${target} PRIVATE
      TRAWLIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TRAWLIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      LABELS "${folder};gui" TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
