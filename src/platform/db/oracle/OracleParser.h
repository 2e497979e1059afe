#pragma once
// Recursive-descent parser of the Oracle statements the system sends: queries
// (old-style joins with (+), ANSI joins, sub-queries, set operators, analytic
// functions), INSERT, UPDATE, DELETE, COMMIT, ROLLBACK, anonymous blocks of
// procedure calls and changes, and SET ROLE. Throws lirva::db::DatabaseError
// with an Oracle-style text naming what it could not take.

#include "platform/db/oracle/OracleAst.h"

#include <string_view>

namespace lirva::db::oracle {

ast::Statement parseOracle(std::string_view sql);

} // namespace lirva::db::oracle
