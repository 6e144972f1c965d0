# The three input dialogs, the key capture window and the key window's labels (Windows
# only; included by input/CMakeLists.txt).
add_library(qv_input_dialogs STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DlgInputAssign.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DlgKBKeyGet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DlgKeyConfig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DlgPadConfig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogGeometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Joystick.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyRowLabel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LitLabels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LiveCheckTimer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemPads.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ToolTips.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TriedKeys.cpp)
quorvel_target(qv_input_dialogs)
target_link_libraries(qv_input_dialogs PUBLIC qv_ui qv_config qv_keynames qv_pad_press)
