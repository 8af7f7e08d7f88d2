# Headers that most files of a layer include: each library and test program
# parses them once, into its precompiled header, instead of once per file.
set(TRAWLIX_STD_PCH <algorithm> <functional> <map> <memory> <optional> <set> <string> <vector>)
set(TRAWLIX_QTCORE_PCH ${TRAWLIX_STD_PCH} <QByteArray> <QDir> <QFile> <QFileInfo> <QString>
    <QStringList>)
# Not the whole QtWidgets module: a header that large costs every file more to
# load than it saves.
set(TRAWLIX_QTWIDGETS_PCH <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog>
    <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPushButton> <QStyle> <QToolButton>
    <QVBoxLayout> <QWidget>)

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
  target_precompile_headers(${name} PRIVATE ${TRAWLIX_QTCORE_PCH})
endfunction()

# trawlix_gui_library(<name> [LINKS ...]): widgets on Qt Widgets.
function(trawlix_gui_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  trawlix_folder_library(${name} Qt6::Widgets ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_precompile_headers(${name} PRIVATE ${TRAWLIX_QTCORE_PCH} ${TRAWLIX_QTWIDGETS_PCH})
endfunction()

# How the test programs of this folder are named and labelled: by the folder's
# path below tests/ ("core/search" gives the prefix core_search_ and the label
# core/search; tests/ itself gives trawlix_ and tests).
function(trawlix_test_names prefix_out label_out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${folder}")
  if(prefix)
    string(APPEND prefix "_")
  else()
    set(prefix "trawlix_")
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

# What every test program of the folder is compiled with.
function(trawlix_test_program target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The code under test is optimised in its libraries; optimising the tests
  # themselves, compiled again in every build, cost more than they ran.
  target_compile_options(${target} PRIVATE -O0)
  # Compiled in rather than passed through the environment, so a test program
  # run by hand finds the source and build trees as well as under ctest.
  target_compile_definitions(${target} PRIVATE
    TRAWLIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TRAWLIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# trawlix_add_gtests(LINKS ...): one GoogleTest program per folder,
# <prefix>tests, holding every *_test.cpp of the folder: each program links Qt
# and the libraries, so one per file cost more to link than to compile. Each
# TEST stays its own ctest entry, named as GoogleTest names it.
function(trawlix_add_gtests)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  if(NOT tests)
    return()
  endif()
  trawlix_test_names(prefix label)
  set(target "${prefix}tests")
  add_executable(${target} ${tests})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
  trawlix_test_program(${target})
  set(pch ${TRAWLIX_GTEST_PCH})
  if(ARG_LINKS MATCHES "^trawlix_(core|gui|cli)|;trawlix_(core|gui|cli)")
    list(APPEND pch ${TRAWLIX_QTCORE_PCH} <QTemporaryDir>)
  endif()
  list(REMOVE_DUPLICATES pch)
  target_precompile_headers(${target} PRIVATE ${pch})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${label}")
  # Tests that look at geteuid() need a user whom permissions stop; as root
  # they skip. A second copy labelled "unprivileged" is what scripts/test
  # runs again under such a user.
  set(filters "")
  foreach(test_source IN LISTS tests)
    trawlix_unprivileged_filter(${test_source} filter)
    if(filter)
      list(APPEND filters "${filter}")
    endif()
  endforeach()
  list(JOIN filters ":" filter)
  if(filter)
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${filter}"
      TEST_PREFIX "unprivileged:"
      PROPERTIES LABELS "unprivileged")
  endif()
endfunction()

# trawlix_add_qtests(LINKS ... [PCH headers...]): one Qt Test program per folder,
# <prefix>qtests, for widget wiring, holding every *_qtest.cpp of the folder
# (each ends with `QTEST_MAIN(<Class>)` and `#include "<Name>_qtest.moc"`).
# tests/QtTestRegistry.h, included ahead of each file, makes QTEST_MAIN
# register the class; each file keeps its ctest entry <prefix><Name>_qtest,
# which runs that class alone. They run on the offscreen platform, so no
# display is needed.
function(trawlix_add_qtests)
  cmake_parse_arguments(ARG "" "" "LINKS;PCH" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_qtest.cpp")
  if(NOT tests)
    return()
  endif()
  trawlix_test_names(prefix label)
  set(target "${prefix}qtests")
  add_executable(${target} ${tests} ${PROJECT_SOURCE_DIR}/tests/QtTestMain.cpp)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} Qt6::Test)
  trawlix_test_program(${target})
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/tests/QtTestMain.cpp TARGET_DIRECTORY ${target}
    APPEND PROPERTY COMPILE_DEFINITIONS TRAWLIX_QTEST_PREFIX="${prefix}")
  # Nearly all of a file's compile time went into parsing QtTest (which pulls
  # in the whole of QtCore) and the widgets: they are parsed once, into the
  # precompiled header, which also brings QtTestRegistry.h ahead of each file.
  # The files are not joined into a unity build: each keeps its own helpers.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  set(pch ${TRAWLIX_QTCORE_PCH} <QSignalSpy> <QTemporaryDir> <QtTest>)
  if(ARG_LINKS MATCHES "trawlix_gui")
    list(APPEND pch ${TRAWLIX_QTWIDGETS_PCH})
  endif()
  target_precompile_headers(${target} PRIVATE
    ${pch} ${PROJECT_SOURCE_DIR}/tests/QtTestRegistry.h ${ARG_PCH})
  foreach(test_source IN LISTS tests)
    get_filename_component(stem ${test_source} NAME_WE)
    add_test(NAME ${prefix}${stem} COMMAND ${target} ${stem})
    set_tests_properties(${prefix}${stem} PROPERTIES
      LABELS "${label};gui" TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
