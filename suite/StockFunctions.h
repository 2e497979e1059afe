#pragma once
// The stock, average-cost and unit-conversion functions of the materials
// schema, served from tables of the same schema (suite/sql/report_schema.sql):
//
//   lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(empresa, almoxarifado, material, data)
//       table function, one column QUANTIDADE: the quantity of the stock
//       snapshot (lirva_mat.saldo_estoque) with the latest date on or before
//       `data` for that company, warehouse and material; no row when none.
//   lirva_mat.estoque_atual_almoxarifado(material, almoxarifado, data)
//       the PESO of that snapshot, whatever its company; null when none.
//   lirva_mat.custo_medio(material, data, empresa)
//       CUSTO_MEDIO of the latest lirva_mat.custo_medio_historico row on or
//       before `data`; null when none.
//   lirva_mat.pkg_conta_corrente_estoque.quantidade_convertida(material, quantidade, unidade)
//       quantidade times the FATOR of lirva_mat.unidade_conversao for that
//       material and unit, or quantidade unchanged when there is no such row.
//
// Each call is one indexed look-up through a statement prepared once per
// connection; the conversion factors found are also kept while the
// statement that asked for them runs, and forgotten when any other statement
// of the connection begins (its tracer, SQLITE_TRACE_STMT). A null argument
// gives a null result (no row for the table function).

#include "platform/db/sqlite/ServerExtension.h"

#include <vector>

struct sqlite3;

namespace lirva::suite {

// The names the translator must know.
std::vector<db::oracle::ServerObject> stockFunctionObjects();

// Registers the functions and the table function on a connection to a
// database's main.db, which holds the suite's schemas. The connection closes normally afterwards
// (sqlite3_close or sqlite3_close_v2): the look-up statements are released
// when it closes.
void installStockFunctions(sqlite3* db);

} // namespace lirva::suite
