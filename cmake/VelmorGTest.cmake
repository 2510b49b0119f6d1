# GoogleTest: the installed package, else (a cross build for Windows) built here from the
# sources that Debian's googletest package puts in /usr/src/googletest.
set(VELMOR_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources, used when no GoogleTest package is found for the target")
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  if(NOT EXISTS ${VELMOR_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest not found: install it, set VELMOR_GTEST_SOURCE_DIR, "
                        "or configure with -DVELMOR_BUILD_TESTS=OFF")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${VELMOR_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()
include(GoogleTest)
