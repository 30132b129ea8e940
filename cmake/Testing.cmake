# GoogleTest, and how a test program's tests are registered with ctest.
# A native build takes Debian's libgtest-dev; a cross build compiles the
# sources of Debian's googletest package for its target.
if(CMAKE_CROSSCOMPILING)
  set(QORVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for the target of a cross build")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QORVANE_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest
    EXCLUDE_FROM_ALL SYSTEM) # it names its targets GTest::gtest and GTest::gtest_main
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# qorvane_add_gtest(TARGET [options of gtest_discover_tests]): each test
# case its own ctest test natively; in a cross build one ctest test for the
# whole program, since each start under Wine or QEMU costs a second or so,
# and discovery would have to run the program under it at build time.
function(qorvane_add_gtest target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
  else()
    gtest_discover_tests(${target} ${ARGN})
  endif()
endfunction()
