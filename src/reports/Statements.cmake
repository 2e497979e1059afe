# The income statement's statements, one Oracle-dialect file per statement.
# Include this file and add ${LIRVA_REPORT_STATEMENTS_QRC} to the sources of a
# target built with AUTORCC: the files are then read as ":/reports/<name>.sql".
# LIRVA_REPORT_STATEMENTS lists the files themselves (tests and benchmarks read
# them from the source tree).
set(LIRVA_REPORT_STATEMENTS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(LIRVA_REPORT_STATEMENTS
    ${CMAKE_CURRENT_LIST_DIR}/Q_Empresa.sql
    ${CMAKE_CURRENT_LIST_DIR}/Q_ParamEmpresa.sql
    ${CMAKE_CURRENT_LIST_DIR}/Qr_Relatorio.sql
    ${CMAKE_CURRENT_LIST_DIR}/Qr_DespesaContabil.sql
    ${CMAKE_CURRENT_LIST_DIR}/Qr_LucroBrutoAtualizado.sql
    ${CMAKE_CURRENT_LIST_DIR}/Qr_LucroLiquido.sql
    ${CMAKE_CURRENT_LIST_DIR}/Dt_ReceitasVendas.sql
    ${CMAKE_CURRENT_LIST_DIR}/Dt_DevolucaoVendas.sql
    ${CMAKE_CURRENT_LIST_DIR}/Dt_Estoque.sql
    ${CMAKE_CURRENT_LIST_DIR}/Dt_Compras.sql
    ${CMAKE_CURRENT_LIST_DIR}/Dt_DevolucaoCompras.sql
    ${CMAKE_CURRENT_LIST_DIR}/Dt_OutrosResultados.sql
    ${CMAKE_CURRENT_LIST_DIR}/Dt_Despesas.sql
    ${CMAKE_CURRENT_LIST_DIR}/Dt_Composicao.sql)
set(LIRVA_REPORT_STATEMENTS_QRC ${CMAKE_CURRENT_LIST_DIR}/statements.qrc)
