# The install packaging's tests: one program for the Qt-free parts (utility library, archive,
# builder core, installer stub) and one for the builder's dialog.
velna_tests(velna_install_tests ${CMAKE_CURRENT_SOURCE_DIR}/install EXCLUDE packager/qt BATCHES
  DEPS velna_packager velna_installer velna_demo)
velna_tests(velna_packager_qt_tests ${CMAKE_CURRENT_SOURCE_DIR}/install/packager/qt BATCHES
  DEPS velna_packager_qt velna_test_support_qt)

# A shared library whose constructor aborts: reading its exports must never load it.
add_library(install_constructor_library SHARED ${CMAKE_CURRENT_SOURCE_DIR}/install/fixtures/constructor_library.c)
set_target_properties(install_constructor_library PROPERTIES OUTPUT_NAME "register_me" PREFIX "")
add_library(install_plain_library SHARED ${CMAKE_CURRENT_SOURCE_DIR}/install/fixtures/plain_library.c)
set_target_properties(install_plain_library PROPERTIES OUTPUT_NAME "plain" PREFIX "")

# Preloaded into the installer stub (built without sanitizers, as the stub is): file system
# faults and events where a test wants them.
add_library(install_file_system_faults MODULE ${CMAKE_CURRENT_SOURCE_DIR}/support_preload/file_system_faults.cpp)
target_link_libraries(install_file_system_faults PRIVATE ${CMAKE_DL_LIBS})
velna_without_sanitizers(install_file_system_faults)

# Stands in for the programs the installer starts, telling what they were started with.
add_executable(install_start_report ${CMAKE_CURRENT_SOURCE_DIR}/install/fixtures/start_report.c)
velna_without_sanitizers(install_start_report)

add_dependencies(velna_install_tests packager vlninst10 velnarun install_constructor_library
  install_plain_library install_file_system_faults install_start_report velna_files_at_exit)
target_compile_definitions(velna_install_tests PRIVATE
  VELNA_PACKAGER_PROGRAM="$<TARGET_FILE:packager>"
  VELNA_STUB_PROGRAM="$<TARGET_FILE:vlninst10>"
  VELNA_RUNTIME_PROGRAM="$<TARGET_FILE:velnarun>"
  VELNA_REGISTER_LIBRARY="$<TARGET_FILE:install_constructor_library>"
  VELNA_PLAIN_LIBRARY="$<TARGET_FILE:install_plain_library>"
  VELNA_FILE_SYSTEM_FAULTS="$<TARGET_FILE:install_file_system_faults>"
  VELNA_START_REPORT_PROGRAM="$<TARGET_FILE:install_start_report>"
  VELNA_FILES_AT_EXIT="$<TARGET_FILE:velna_files_at_exit>"
  VELNA_CMAKE_COMMAND="${CMAKE_COMMAND}"
  VELNA_STUB_BLOB_SCRIPT="${PROJECT_SOURCE_DIR}/install/installer/stub_blob.cmake"
  VELNA_READELF="${CMAKE_READELF}")
if(TARGET velna_packager_qt_tests)
  file(GLOB install_test_support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/install/support/*.cpp)
  target_sources(velna_packager_qt_tests PRIVATE ${install_test_support})
  target_compile_definitions(velna_packager_qt_tests PRIVATE
    VELNA_REGISTER_LIBRARY="$<TARGET_FILE:install_constructor_library>")
  add_dependencies(velna_packager_qt_tests install_constructor_library)
endif()
