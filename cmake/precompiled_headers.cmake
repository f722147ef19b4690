# Precompiled headers: most of a translation unit's compile time is parsing the same standard,
# Qt, GoogleTest and kit headers again. A target shares another's PCH only where their flags
# match (position independence, Qt and SDL definitions), or GCC would refuse it.
# GCC only: the clang fuzz build goes without.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  return()
endif()

set(velna_pch_std <string> <string_view> <vector> <array> <map> <set> <deque> <unordered_map>
  <memory> <functional> <optional> <span> <algorithm> <utility> <filesystem> <system_error>
  <sstream> <cstdint> <cstring>)
set(velna_pch_qt <QApplication> <QWidget> <QLabel> <QLineEdit> <QPushButton> <QTreeWidget>
  <QGroupBox> <QTabBar> <QComboBox> <QFrame> <QToolBar> <QImage> <QPainter> <QMouseEvent>
  <QKeyEvent> <QPointer> <QAction> <QTimer> <QScrollBar> <QPlainTextEdit> <QCheckBox>)

# Reuses the PCH of `owner` in each of the targets that exist.
function(velna_reuse_pch owner)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
  endforeach()
endfunction()

# Each library defines its own export macro, and GCC refuses a PCH made with a macro its user
# lacks: the libraries' PCHs are made by targets of their own that define nothing.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch_owner.cpp CONTENT "")
add_library(velna_pch_lib OBJECT ${PROJECT_BINARY_DIR}/pch_owner.cpp)
set_target_properties(velna_pch_lib PROPERTIES POSITION_INDEPENDENT_CODE ${VELNA_SHARED_LIBS})
target_precompile_headers(velna_pch_lib PRIVATE ${velna_pch_std})
velna_reuse_pch(velna_pch_lib velna_platform velna_records velna_engine velna_gamedata velna_demo
  velna_packager)
# Nearly every runtime source includes the runtime context.
target_precompile_headers(velna_runtime PRIVATE ${velna_pch_std}
  ${PROJECT_SOURCE_DIR}/runtime/core/runtime_context.h)
# The Qt libraries go without: their PCH is nearly 200 MB, and mapping it into four compilers
# at once costs as much as it saves.

if(TARGET velna_test_support)
  target_precompile_headers(velna_test_support PRIVATE ${velna_pch_std} <gtest/gtest.h>)
  velna_reuse_pch(velna_test_support velna_platform_tests velna_records_tests velna_engine_tests
    velna_gamedata_tests velna_tools_tests velna_install_tests)
  # Nearly every runtime test includes the runtime harness.
  target_precompile_headers(velna_runtime_tests PRIVATE ${velna_pch_std} <gtest/gtest.h>
    ${PROJECT_SOURCE_DIR}/tests/runtime/core/runtime_harness.h)
  # SDL's definitions change the C library's headers.
  target_precompile_headers(velna_platform_sdl_tests PRIVATE ${velna_pch_std} <gtest/gtest.h>)
  target_precompile_headers(velna_test_support_qt PRIVATE ${velna_pch_std} ${velna_pch_qt}
    <gtest/gtest.h>)
  velna_reuse_pch(velna_test_support_qt velna_platform_qt_tests velna_editor_tests
    velna_packager_qt_tests)
endif()

if(VELNA_BENCH)
  # Benchmarks on the editor are position independent (Qt); those that present need SDL's
  # definitions and go without.
  get_property(benches DIRECTORY ${PROJECT_SOURCE_DIR}/bench PROPERTY BUILDSYSTEM_TARGETS)
  set(plain_owner "")
  set(qt_owner "")
  foreach(bench IN LISTS benches)
    get_target_property(libs ${bench} LINK_LIBRARIES)
    if("velna_platform_sdl" IN_LIST libs)
      continue()
    elseif("velna_editor" IN_LIST libs)
      set(kind qt)
    else()
      set(kind plain)
    endif()
    if(NOT ${kind}_owner)
      set(${kind}_owner ${bench})
      if(kind STREQUAL "qt")
        target_precompile_headers(${bench} PRIVATE ${velna_pch_std} ${velna_pch_qt}
          <benchmark/benchmark.h>)
      else()
        target_precompile_headers(${bench} PRIVATE ${velna_pch_std} <benchmark/benchmark.h>)
      endif()
    else()
      target_precompile_headers(${bench} REUSE_FROM ${${kind}_owner})
    endif()
  endforeach()
endif()
