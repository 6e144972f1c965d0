# Fails when a library holds an object at namespace scope that is built by code at
# start-up (a _GLOBAL__sub_I_ entry in its symbol table). The program's record is a
# static object that loads both settings files while the static objects are being
# built, in an order between files that no one defines; whatever the store uses
# then must be there already, so the store keeps no such object.
#   cmake -DNM=<nm> -DLIBRARY=<lib.a> -P NoDynamicInitialisers.cmake
execute_process(COMMAND ${NM} -A ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]*_GLOBAL__sub_I_[^\n]*" initialisers "${symbols}")
if(initialisers)
    string(REPLACE ";" "\n" lines "${initialisers}")
    message(FATAL_ERROR "${LIBRARY} builds objects at start-up:\n${lines}")
endif()
string(FIND "${symbols}" " T " anyCode)
if(anyCode EQUAL -1)
    message(FATAL_ERROR "${NM} listed no code in ${LIBRARY}: the check saw nothing")
endif()
message(STATUS "${LIBRARY}: no dynamic initialisers")
