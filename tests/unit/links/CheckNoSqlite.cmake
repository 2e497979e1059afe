# cmake -DPROBE=<shared object> -P CheckNoSqlite.cmake
# Fails when the probe needs SQLite or the embedded server's library
# (liblirva_suite.so, which links SQLite), or holds or wants a sqlite3_
# symbol. It must hold the PostgreSQL path's code, so that an empty probe
# cannot pass.
execute_process(COMMAND ldd ${PROBE} OUTPUT_VARIABLE libraries ERROR_VARIABLE errors
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ldd ${PROBE}: ${errors}")
endif()
execute_process(COMMAND nm -C ${PROBE} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm ${PROBE} failed")
endif()
execute_process(COMMAND nm -D ${PROBE} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm -D ${PROBE} failed")
endif()

foreach(expected "lirva::suite::postgres::loadDemo" "lirva::suite::postgres::createSuite"
                 "lirva::db::odbc::OdbcDriver::" "lirva::suite::generateDemo"
                 "lirva::suite::suiteObjects")
  string(FIND "${symbols}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The probe lacks ${expected}: it does not hold the PostgreSQL path")
  endif()
endforeach()

set(found "")
string(REGEX MATCHALL "[^\n]*(libsqlite3|liblirva_suite\\.so|liblirva_sqlite)[^\n]*" needed
       "${libraries}")
list(APPEND found ${needed})
string(REGEX MATCHALL "[^\n]*[ \t]sqlite3_[A-Za-z0-9_]*" wanted "${symbols}\n${dynamic}")
list(APPEND found ${wanted})
if(found)
  list(REMOVE_DUPLICATES found)
  list(JOIN found "\n  " shown)
  message(FATAL_ERROR "The PostgreSQL path reaches SQLite:\n  ${shown}")
endif()
message(STATUS "The PostgreSQL path links no SQLite")
