// The translator's own results, apart from running them: statement kinds,
// parameter names, Oracle's column names, the role statement, the cache and
// the errors that name what is refused. What the translations compute is
// checked by the scripts in tests/sql.

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/OracleTranslator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace lirva::db;
using namespace lirva::db::oracle;
using namespace lirva::db::sqlite;

namespace {

// The catalog that package calls resolve against. Calls to anything outside it are refused (see
// LIRVA.PKG_NADA in RefusalsNameTheConstruct). The entries are lower case, yet the upper-case
// calls in these tests resolve.
std::vector<ServerObject> catalog()
{
    return {{"lirva.pkg_lirva.get_empresa", ObjectKind::ScalarFunction, {}},
            {"lirva.pkg_lirva.set_empresa", ObjectKind::Procedure, {}},
            {"lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual",
             ObjectKind::TableFunction,
             {"QUANTIDADE"}}};
}

using Names = std::vector<std::string>;

// Each case is translated without the cache. Kind, the number of generated statements, parameter
// names and column names are all checked together.
TEST(OracleTranslator, KindsParametersAndColumnNames)
{
    struct Case
    {
        const char* sql;
        Translation::Kind kind;
        std::size_t statements;
        Names parameters;
        Names columns;
    };
    // COMMIT and ROLLBACK translate to no statements. A block yields one statement per statement
    // inside it, so the call plus the DELETE gives two. A bare parameter column is named by the
    // parameter with its colon (":B"). A positional :1 keeps "1" as its name.
    const Case cases[] = {
        // Unaliased columns take the column name; quoted aliases keep their case.
        {"select codigo_empresa, razao_social nome, sysdate \"Data\" from lirva_fis.empresa",
         Translation::Kind::Query,
         1,
         {},
         {"CODIGO_EMPRESA", "NOME", "Data"}},
        // An expression is named by its text without blanks, upper case.
        {"select nvl(a, 'x') , count( * ) from t group by a",
         Translation::Kind::Query,
         1,
         {},
         {"NVL(A,'X')", "COUNT(*)"}},
        // A star over a table leaves the names to the server's expansion; over
        // a sub-query it takes the sub-query's names, quoted ones as written.
        {"select t.*, 1 um from t", Translation::Kind::Query, 1, {}, {}},
        {"SELECT * FROM (\nselect a, b \"Data\" from t\n)\n/* Clausula WHERE */",
         Translation::Kind::Query,
         1,
         {},
         {"A", "Data"}},
        {"SELECT T.*  FROM (select a, 2 b from t) T, u",
         Translation::Kind::Query,
         1,
         {},
         {"A", "B"}},
        {"SELECT * FROM (select a from t) x, u", Translation::Kind::Query, 1, {}, {}},
        // Parameters: upper case, once each, in order of appearance.
        {"select :b, :a from dual where :B = :Data_Inicial",
         Translation::Kind::Query,
         1,
         {"B", "A", "DATA_INICIAL"},
         {":B", ":A"}},
        {"select 1 from dual where :1 = 1", Translation::Kind::Query, 1, {"1"}, {"1"}},
        {"DELETE LIRVA.CLAUSULA_IN WHERE CHAVE = :Chave", Translation::Kind::Dml, 1, {"CHAVE"}, {}},
        {"INSERT INTO LIRVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )",
         Translation::Kind::Dml,
         1,
         {"CHAVE", "DADOS"},
         {}},
        {"update t x set x.a = :v where x.b = :w", Translation::Kind::Dml, 1, {"V", "W"}, {}},
        {"COMMIT", Translation::Kind::Commit, 0, {}, {}},
        {"rollback work", Translation::Kind::Rollback, 0, {}, {}},
        {"BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(:empresa); END;",
         Translation::Kind::Block,
         1,
         {"EMPRESA"},
         {}},
        {"BEGIN  LIRVA.PKG_LIRVA.set_empresa(1);  DELETE LIRVA_FIS.X;END;",
         Translation::Kind::Block,
         2,
         {},
         {}},
    };
    OracleTranslator translator(catalog());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Bypassing the cache makes sure each case is translated here, not returned from an
        // earlier translate call.
        const Translation t = translator.translateUncached(c.sql);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.statements.size(), c.statements);
        EXPECT_EQ(t.parameterNames, c.parameters);
        EXPECT_EQ(t.columnNames, c.columns);
    }
}

// The procedure call becomes a SELECT of one function. Its name joins schema, package and
// procedure in lower case with double underscores, which is the name TranslatorTestServer::install
// registers. The bind name is upper-cased.
TEST(OracleTranslator, BlockCallsTheRegisteredProcedure)
{
    OracleTranslator translator(catalog());
    const Translation t =
        translator.translateUncached("BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(:empresa); END;");
    ASSERT_EQ(t.statements.size(), 1u);
    EXPECT_EQ(t.statements[0], "SELECT lirva__pkg_lirva__set_empresa(:EMPRESA)");
}

// translate returns shared pointers, so pointer equality shows whether a result came from the
// cache. SET ROLE gives a new object each time, while a plain query gives the same one twice.
TEST(OracleTranslator, RoleStatementIsParsedAndNeverCached)
{
    OracleTranslator translator(catalog());
    const auto first = translator.translate("SET ROLE LIRVA_USER IDENTIFIED BY 0A1B2C3D4E");
    EXPECT_EQ(first->kind, Translation::Kind::SetRole);
    EXPECT_EQ(first->role, "LIRVA_USER");
    EXPECT_EQ(first->rolePassword, "0A1B2C3D4E");
    const auto second = translator.translate("SET ROLE LIRVA_USER IDENTIFIED BY 0A1B2C3D4E");
    EXPECT_NE(first.get(), second.get()); // the password stays only with its caller

    const auto query = translator.translate("select 1 from dual");
    EXPECT_EQ(query.get(), translator.translate("select 1 from dual").get());
}

// "select 0" and "select 1" up to "select max-1" fill the cache exactly. "select 0" is then served
// from the cache and so is the most recently used entry. A least-recently-used eviction would
// therefore keep it when "select -1" overflows the cache. Getting a new object afterwards shows
// the whole cache was emptied.
TEST(OracleTranslator, TheCacheIsBoundedAndStartsAfreshWhenFull)
{
    OracleTranslator translator;
    const auto first = translator.translate("select 0 from dual");
    for (std::size_t i = 1; i < OracleTranslator::maxCachedTranslations; ++i)
        translator.translate("select " + std::to_string(i) + " from dual");
    EXPECT_EQ(first.get(), translator.translate("select 0 from dual").get());
    // -1 is outside 0 to max-1, so this is a key the cache does not hold.
    translator.translate("select -1 from dual"); // one more than the cache holds
    EXPECT_NE(first.get(), translator.translate("select 0 from dual").get());
}

// Joins times copies of piece, for example repeated("nvl(", 3) gives "nvl(nvl(nvl(". reserve sizes
// the output once.
std::string repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Whatever drives the depth (parentheses, calls, sub-queries, signs, NOT,
// CASE, operator chains), a statement deeper than the limit is refused with
// an error naming the limit instead of exhausting the stack; one well within
// it is taken.
TEST(OracleTranslator, NestingBeyondTheLimitIsRefusedNamingIt)
{
    struct Case
    {
        const char* what;
        std::function<std::string(std::size_t)> sql;
    };
    // Concatenation belongs here, not among the flat chains: 20000 '||' terms must hit the
    // 1000-level depth limit, unlike + or OR.
    const Case cases[] = {
        {"parentheses",
         [](std::size_t n) {
             return "select " + repeated("(", n) + "1" + repeated(")", n) + " from dual";
         }},
        {"calls",
         [](std::size_t n) {
             // For n = 2 this gives "select nvl(nvl(1, 2), 2) from dual": each call's first
             // argument is the next call.
             return "select " + repeated("nvl(", n) + "1" + repeated(", 2)", n) + " from dual";
         }},
        {"sub-queries",
         [](std::size_t n) {
             // For n = 2 this gives "select (select (select 1 from dual) from dual) from dual": a
             // scalar sub-query inside each selection list.
             return repeated("select (", n) + "select 1 from dual" + repeated(") from dual", n);
         }},
        {"from sub-queries",
         [](std::size_t n) {
             return repeated("select * from (", n) + "select 1 from dual" + repeated(")", n);
         }},
        {"signs", [](std::size_t n) { return "select " + repeated("- ", n) + "1 from dual"; }},
        {"not",
         [](std::size_t n) { return "select 1 from dual where " + repeated("not ", n) + "1 = 1"; }},
        {"case",
         [](std::size_t n) {
             // Each CASE holds the next one in its THEN branch, so n CASEs need n closing ENDs.
             return "select " + repeated("case when 1 = 1 then ", n) + "1" + repeated(" end", n) +
                    " from dual";
         }},
        {"concatenation",
         [](std::size_t n) { return "select 'a'" + repeated(" || 'a'", n) + " from dual"; }},
    };
    OracleTranslator translator(catalog());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 200 levels is well within the 1000-level limit the error names, and 20000 is far past
        // it, for every way of nesting.
        EXPECT_NO_THROW(translator.translateUncached(c.sql(200)));
        try {
            // If this returns, ADD_FAILURE records it. Otherwise the DatabaseError must carry both
            // ORA-00935 and the limit.
            translator.translateUncached(c.sql(20000));
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("ORA-00935"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("limit is 1000 levels"), std::string::npos)
                << e.what();
        }
    }
}

// A chain of one operator family is flat, not nesting: thousands of terms
// translate; past the chain limit the refusal names it.
TEST(OracleTranslator, FlatChainsAreNotNesting)
{
    struct Case
    {
        const char* what;
        std::function<std::string(std::size_t)> sql;
    };
    const Case cases[] = {
        {"sum", [](std::size_t n) { return "select 1" + repeated(" + 1", n) + " from dual"; }},
        {"difference",
         [](std::size_t n) { return "select 1" + repeated(" - 1", n) + " from dual"; }},
        {"or chain",
         [](std::size_t n) { return "select 1 from dual where 1 = 0" + repeated(" or 1 = 0", n); }},
        {"and chain",
         [](std::size_t n) {
             return "select 1 from dual where 1 = 1" + repeated(" and 1 = 1", n);
         }},
        // A chain inside a call, inside a chain: each chain is flat.
        {"chain in a call in a chain",
         [](std::size_t n) {
             // For n = 2 this gives "select 1 + nvl(1 + 1 + 1, 0) + 1 + 1 from dual": the inner
             // and outer chains hold n + 1 terms each and are counted apart, so 10000 per chain
             // passes.
             return "select 1 + nvl(1" + repeated(" + 1", n) + ", 0)" + repeated(" + 1", n) +
                    " from dual";
         }},
    };
    OracleTranslator translator(catalog());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 10000 terms pass and 20000 fail, with the message quoting the count.
        EXPECT_NO_THROW(translator.translateUncached(c.sql(10000)));
        try {
            translator.translateUncached(c.sql(20000));
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("ORA-00935"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("20000 terms in one chain"), std::string::npos)
                << e.what();
        }
    }
}

// Each statement must throw a DatabaseError whose text contains the fragment. The fragment is an
// Oracle error code for malformed SQL, or the construct's name for features the translator
// refuses.
TEST(OracleTranslator, RefusalsNameTheConstruct)
{
    struct Case
    {
        const char* sql;
        const char* fragment;
    };
    const Case cases[] = {
        {"", "ORA-00900"},
        {"selec 1 from dual", "ORA-00900"},
        {"select 1 from", "ORA-00903"},
        {"select (1 from dual", "ORA-00907"},
        {"select 1 from dual where", "ORA-00936"},
        {"select 'abc from dual", "ORA-01756"},
        {"select 1 from dual;", "ORA-00911"},
        {"select 1 from dual /* open", "ORA-01742"},
        {"select 1 from dual dual2 extra", "ORA-00933"},
        {"select level from dual connect by level < 3", "CONNECT BY"},
        {"select rownum from t", "ROWNUM"},
        {"select cast(a as number) from t", "CAST"},
        {"with x as (select 1 from dual) select * from x", "WITH"},
        {"select * from t for update", "FOR UPDATE"},
        {"select foo(a) from t", "ORA-00904: \"FOO\": invalid identifier"},
        {"select lirva.pkg_nada.fn(1) from dual", "LIRVA.PKG_NADA.FN"},
        {"select row_number() from t", "ORA-30484"},
        {"select decode(a, 1) from t", "ORA-00938"},
        {"BEGIN LIRVA.PKG_NADA.FAZ; END;", "PLS-00201: identifier 'LIRVA.PKG_NADA.FAZ'"},
        {"BEGIN x := 1; END;", "assignment"},
        {"DECLARE n number; BEGIN null; END;", "DECLARE"},
        {"select * from a, b where a.x(+) = b.y and b.z(+) = a.w", "ORA-01416"},
        {"select * from a, b, c where a.x(+) = b.y + c.y(+)", "ORA-01468"},
        {"select * from a, b where a.x(+) = b.y or a.z = 1", "ORA-01719"},
        {"select * from a join b on a.x = b.x, c where c.y(+) = a.y", "ORA-25156"},
        {"select * from a, b where x(+) = b.y", "unqualified"},
        {"select * from table(lirva.pkg_lirva.get_empresa)", "ORA-22905"},
    };
    OracleTranslator translator(catalog());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            translator.translateUncached(c.sql);
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& e) {
            // Only the fragment is checked, so the wording around it may change.
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

} // namespace
