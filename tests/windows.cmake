# The tests of the Windows build: those that need neither network namespaces, nor the
# simulator, nor Python's readers, built as Windows programs and run under Wine
# (scripts/wine-run.sh is the build's cross-compiling emulator). Paths of the build
# machine reach them through Wine's drive Z:, which is its root folder.
add_library(quenvo_testdisplays STATIC testdisplays.cpp testdisplays.h)
target_include_directories(quenvo_testdisplays PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quenvo_testdisplays PUBLIC quenvo_devicelist)

function(quenvo_add_test name)
    cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
    qt_add_executable(${name} ${name}.cpp ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Network ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        QUENVO_TESTS_DIR="Z:${CMAKE_CURRENT_SOURCE_DIR}"
        QUENVO_FILE_FORMATS_MODULE_FILE="Z:$<TARGET_FILE:quenvo-fileformats>")
    add_dependencies(${name} quenvo-fileformats)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        SKIP_REGULAR_EXPRESSION "SKIPPED:"
        TIMEOUT 300)
endfunction()

# Not here: the widget tests that wait for a window to be shown or activated, or for a fixed-pitch
# font (test_mainwindow, test_networkdialog, test_ipaddressedit, test_shortcuts,
# test_accessibility, test_browser, test_windowlanguage): Qt's offscreen platform under
# Wine never reports a window exposed or active, and finds no fixed-pitch font.
quenvo_add_test(test_deviceframe LIBS quenvo_devicelink)
quenvo_add_test(test_codepage936 LIBS quenvo_devicelink)
quenvo_add_test(test_searchreply LIBS quenvo_devicelist)
quenvo_add_test(test_udpendpoint LIBS quenvo_devicelink)
quenvo_add_test(test_datagramring LIBS quenvo_devicelink)
quenvo_add_test(test_devicewarnings LIBS quenvo_devicelist quenvo_testdisplays)
quenvo_add_test(test_ipaddress LIBS quenvo_ipaddress)
quenvo_add_test(test_addresschecks LIBS quenvo_ipaddress)
quenvo_add_test(test_devicewebpage LIBS quenvo_devicelist)
quenvo_add_test(test_reachability LIBS quenvo_devicelist quenvo_testdisplays)
quenvo_add_test(test_livelist LIBS quenvo_devicelist)
quenvo_add_test(test_sheettexts LIBS quenvo_export)
quenvo_add_test(test_commissioning LIBS quenvo_commissioning quenvo_language quenvo_testdisplays)
quenvo_add_test(test_batchaddresses LIBS quenvo_commissioning quenvo_testdisplays)
quenvo_add_test(test_copiedrow LIBS quenvo_devicelist)
quenvo_add_test(test_displaytext LIBS quenvo_devicelist)
quenvo_add_test(test_displayname LIBS quenvo_devicelist quenvo_language)
quenvo_add_test(test_framepacer LIBS quenvo_ui)
quenvo_add_test(test_windowplacement LIBS quenvo_ui)
quenvo_add_test(test_helpcommands LIBS quenvo_ui)
quenvo_add_test(test_qttranslations LIBS quenvo_ui)
