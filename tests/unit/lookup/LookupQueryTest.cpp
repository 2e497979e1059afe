// The statement operations of the lookups, run for real on a small table.

#include "lookup/LookupQuery.h"
#include "MemoryDriver.h"
#include "platform/db/AccentFold.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lirva;
using namespace lirva::lookup;

namespace {

// Wrapped by envolveConsulta, this text becomes the second entry of the statement list, between
// "SELECT * FROM (" and ")".
const char* const Clientes = "SELECT CODIGO, NOME FROM cliente";

// The fixture owns the database the lookup queries run against, so each test starts from the same
// ten rows.
class LookupQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rows cover the edge cases: a quote (3), the same word accented in lower and in upper
        // case (4, 5), a null name (6), a percent sign (9), and an underscore with a backslash
        // (10). The C++ "\\" is one backslash in the SQL literal, which SQLite keeps as written.
        m_db = testdb::memoryDatabase({
            "CREATE TABLE cliente (CODIGO INTEGER, NOME TEXT)",
            "INSERT INTO cliente VALUES (1, 'ALFA LTDA'), (2, 'BETA'), (3, 'D''AVILA'),"
            " (4, 'ação'), (5, 'AÇÃO'), (6, NULL), (7, 'alfa minúscula'), (8, 'BETA S/A'),"
            " (9, '50% OFF'), (10, 'X_Y\\Z')",
        });
    }

    // Codes of the rows, in the order the query yields them.
    static std::vector<long long> codigos(db::Query& q)
    {
        // Opening runs the statement as it stands, so the codes reflect whatever condition and
        // order entries were written into it before.
        std::vector<long long> out;
        q.open();
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.fieldByName("CODIGO").asInteger());
        return out;
    }

    // Holds the connection for the whole test; the queries below name no database of their own.
    std::unique_ptr<db::Database> m_db;
};

// The condition entry of a search that folds case and accents.
std::string dobrada(const char* caixa, const char* resto)
{
    // Expected condition entry when folding applies. Translate maps each accented letter to its
    // plain one, then Upper or Lower is applied, all on the server. For example, dobrada("Upper",
    // "LIKE ...") reads WHERE Upper(Translate("NOME", '<accented>', '<plain>')) LIKE ...
    return std::string("WHERE ") + caixa + "(Translate(\"NOME\", '" + db::accentedLetters() +
           "', '" + db::plainLetters() + "')) " + resto;
}

// One case of the table-driven test. operador, caixa and palavra are the inputs of
// escreveCondicao. entrada is the entry expected after the where marker, valor the pattern
// expected in the search parameter, and codigos the matching rows, sorted.
struct CasoCondicao
{
    const char* nome;
    const char* operador;
    OpcaoCaixa caixa;
    const char* palavra;
    std::string entrada;
    db::Variant valor;
    std::vector<long long> codigos;
};

TEST_F(LookupQueryTest, SearchConditionForEachOperatorAndCaseOption)
{
    using V = db::Variant;
    // Worked example for "maior", compared byte-wise with "D". "D'AVILA" is longer, so it is
    // greater, and the lower-case names and 'X_Y\Z' also sort after D. 'BETA S/A' and 'AÇÃO' sort
    // before it. The result is 3, 4, 7 and 10. For "sublinhado literal", escaping turns B_TA into
    // B\_TA%, so BETA, which a bare underscore would match, is not found.
    const CasoCondicao casos[] = {
        // The column side is folded by the server, the word by us.
        {"contendo maiusculas",
         "Contendo",
         OpcaoCaixa::Maiusculas,
         "alfa",
         dobrada("Upper", "LIKE :PALAVRA_PESQUISA ESCAPE '\\'"),
         V::fromString("%ALFA%"),
         {1, 7}},
        // Blanks around the word are ignored.
        {"iniciado aparado",
         "Iniciado",
         OpcaoCaixa::Maiusculas,
         "  be ",
         dobrada("Upper", "LIKE :PALAVRA_PESQUISA ESCAPE '\\'"),
         V::fromString("BE%"),
         {2, 8}},
        {"finalizado minusculas",
         "Finalizado",
         OpcaoCaixa::Minusculas,
         "LTDA",
         dobrada("Lower", "LIKE :PALAVRA_PESQUISA ESCAPE '\\'"),
         V::fromString("%ltda"),
         {1}},
        // Blanks inside the word count.
        {"branco interno",
         "Contendo",
         OpcaoCaixa::Identico,
         "A L",
         "WHERE \"NOME\" LIKE :PALAVRA_PESQUISA ESCAPE '\\'",
         V::fromString("%A L%"),
         {1}},
        {"igual identico",
         "=",
         OpcaoCaixa::Identico,
         "BETA",
         "WHERE \"NOME\" = :PALAVRA_PESQUISA",
         V::fromString("BETA"),
         {2}},
        // 'AÇÃO' sorts before 'B' byte-wise, the lower-case names after it.
        {"menor",
         "<",
         OpcaoCaixa::Identico,
         "B",
         "WHERE \"NOME\" < :PALAVRA_PESQUISA",
         V::fromString("B"),
         {1, 5, 9}},
        {"menor ou igual",
         "<=",
         OpcaoCaixa::Identico,
         "BETA",
         "WHERE \"NOME\" <= :PALAVRA_PESQUISA",
         V::fromString("BETA"),
         {1, 2, 5, 9}},
        {"maior",
         ">",
         OpcaoCaixa::Identico,
         "D",
         "WHERE \"NOME\" > :PALAVRA_PESQUISA",
         V::fromString("D"),
         {3, 4, 7, 10}},
        {"maior ou igual",
         ">=",
         OpcaoCaixa::Identico,
         "ação",
         "WHERE \"NOME\" >= :PALAVRA_PESQUISA",
         V::fromString("ação"),
         {4}},
        {"diferente",
         "<>",
         OpcaoCaixa::Identico,
         "BETA",
         "WHERE \"NOME\" <> :PALAVRA_PESQUISA",
         V::fromString("BETA"),
         {1, 3, 4, 5, 7, 8, 9, 10}},
        // The empty text is null for the server: "=" finds nothing ...
        {"igual vazio",
         "=",
         OpcaoCaixa::Identico,
         "",
         "WHERE \"NOME\" = :PALAVRA_PESQUISA",
         V::null(),
         {}},
        // ... while "Contendo" lists every row whose column is not null.
        {"contendo vazio",
         "Contendo",
         OpcaoCaixa::Identico,
         "",
         "WHERE \"NOME\" LIKE :PALAVRA_PESQUISA ESCAPE '\\'",
         V::fromString("%%"),
         {1, 2, 3, 4, 5, 7, 8, 9, 10}},
        // Accented letters of either case fold to their plain capitals.
        {"maiusculas sem acento",
         "Contendo",
         OpcaoCaixa::Maiusculas,
         "ação",
         dobrada("Upper", "LIKE :PALAVRA_PESQUISA ESCAPE '\\'"),
         V::fromString("%ACAO%"),
         {4, 5}},
        {"minusculas sem acento",
         "Iniciado",
         OpcaoCaixa::Minusculas,
         "AÇA",
         dobrada("Lower", "LIKE :PALAVRA_PESQUISA ESCAPE '\\'"),
         V::fromString("aca%"),
         {4, 5}},
        {"identico acentos",
         "Contendo",
         OpcaoCaixa::Identico,
         "ação",
         "WHERE \"NOME\" LIKE :PALAVRA_PESQUISA ESCAPE '\\'",
         V::fromString("%ação%"),
         {4}},
        // A quote in the word neither ends the value nor changes the statement.
        {"aspa simples",
         "Contendo",
         OpcaoCaixa::Maiusculas,
         "d'av",
         dobrada("Upper", "LIKE :PALAVRA_PESQUISA ESCAPE '\\'"),
         V::fromString("%D'AV%"),
         {3}},
        // The word is looked for as typed: % and _ match only themselves,
        // and so does the escape character.
        {"sublinhado literal",
         "Iniciado",
         OpcaoCaixa::Identico,
         "B_TA",
         "WHERE \"NOME\" LIKE :PALAVRA_PESQUISA ESCAPE '\\'",
         V::fromString("B\\_TA%"),
         {}},
        {"sublinhado achado",
         "Contendo",
         OpcaoCaixa::Identico,
         "_",
         "WHERE \"NOME\" LIKE :PALAVRA_PESQUISA ESCAPE '\\'",
         V::fromString("%\\_%"),
         {10}},
        {"porcento",
         "Contendo",
         OpcaoCaixa::Maiusculas,
         "0%",
         dobrada("Upper", "LIKE :PALAVRA_PESQUISA ESCAPE '\\'"),
         V::fromString("%0\\%%"),
         {9}},
        {"barra invertida",
         "Finalizado",
         OpcaoCaixa::Identico,
         "\\Z",
         "WHERE \"NOME\" LIKE :PALAVRA_PESQUISA ESCAPE '\\'",
         V::fromString("%\\\\Z"),
         {10}},
    };
    for (const CasoCondicao& caso : casos) {
        // Tags each failure with the case name, since all cases share one loop.
        SCOPED_TRACE(caso.nome);
        // A fresh query per case, so no condition from an earlier case can remain.
        db::Query q;
        q.setSql(envolveConsulta(Clientes));
        // The condition fills its own entry right after MarcadorWhere, and the inner statement and
        // the order marker stay as they were. The word travels only in the parameter, never in the
        // statement text.
        escreveCondicao(q, "NOME", caso.operador, caso.caixa, caso.palavra);
        const std::vector<std::string> esperado{"SELECT * FROM (", Clientes,     ")",
                                                MarcadorWhere,     caso.entrada, MarcadorOrderBy};
        EXPECT_EQ(q.sql(), esperado);
        EXPECT_EQ(q.param(ParametroPesquisa), caso.valor);
        std::vector<long long> achados = codigos(q);
        // The query has no ORDER BY, so the rows are sorted before being compared.
        std::sort(achados.begin(), achados.end());
        EXPECT_EQ(achados, caso.codigos);
    }
}

// What a person types for "São João": in every mode but Identico, case and
// accents on either side do not matter.
TEST_F(LookupQueryTest, AccentsAndCaseAreIgnoredButInIdentico)
{
    // Two more names ending in João: one accented and mixed-case, one plain.
    db::Query insere;
    insere.setSqlText("INSERT INTO cliente VALUES (11, 'DISTRIBUIDORA São João'), (12, 'Joao')");
    insere.execSql();
    struct Caso
    {
        const char* palavra;
        OpcaoCaixa caixa;
        std::vector<long long> codigos;
    };
    const Caso casos[] = {
        {"joao", OpcaoCaixa::Maiusculas, {11, 12}},
        {"JOÃO", OpcaoCaixa::Maiusculas, {11, 12}},
        {"João", OpcaoCaixa::Minusculas, {11, 12}},
        {"sao joão", OpcaoCaixa::Minusculas, {11}},
        {"SÃO JOAO", OpcaoCaixa::Maiusculas, {11}},
        // Identico compares what was typed, accents and case included.
        {"joao", OpcaoCaixa::Identico, {}},
        {"João", OpcaoCaixa::Identico, {11}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.palavra);
        db::Query q;
        q.setSql(envolveConsulta(Clientes));
        // Finalizado anchors the pattern at the end of the name. With Minusculas, "sao joão"
        // becomes '%sao joao', and only row 11, whose name folds to 'distribuidora sao joao', ends
        // that way.
        escreveCondicao(q, "NOME", "Finalizado", caso.caixa, caso.palavra);
        EXPECT_EQ(codigos(q), caso.codigos);
    }
}

TEST_F(LookupQueryTest, UnknownOperatorIsRefused)
{
    db::Query q;
    q.setSql(envolveConsulta(Clientes));
    // The operator text is matched against the known operators instead of being pasted into the
    // statement. Anything else throws before the statement list is touched.
    EXPECT_THROW(escreveCondicao(q, "NOME", "= 1 OR 1 =", OpcaoCaixa::Identico, "x"),
                 std::invalid_argument);
    EXPECT_EQ(q.sql(), envolveConsulta(Clientes));
}

TEST_F(LookupQueryTest, SecondSearchReplacesTheFirst)
{
    db::Query q;
    q.setSql(envolveConsulta(Clientes));
    escreveCondicao(q, "NOME", "Contendo", OpcaoCaixa::Maiusculas, "ALFA");
    // The word "3" is bound as text. Compared with the INTEGER column, it takes the column's
    // numeric affinity in SQLite, so row 3 is found.
    escreveCondicao(q, "CODIGO", "=", OpcaoCaixa::Identico, "3");
    // Still six entries: the second condition overwrote the entry after the where marker rather
    // than adding another.
    ASSERT_EQ(q.sql().size(), 6u);
    EXPECT_EQ(q.sql()[4], "WHERE \"CODIGO\" = :PALAVRA_PESQUISA");
    EXPECT_EQ(codigos(q), (std::vector<long long>{3}));
}

TEST_F(LookupQueryTest, SearchAndSortCombineInEitherOrder)
{
    // Search, then sort: the condition stays.
    db::Query a;
    a.setSql(envolveConsulta(Clientes));
    escreveCondicao(a, "NOME", "Contendo", OpcaoCaixa::Maiusculas, "A");
    escreveOrdem(a, "NOME");
    EXPECT_EQ(a.sql().back(), "ORDER BY \"NOME\"");
    // These are the rows containing A after folding, listed in the raw byte order of NOME. The
    // upper-case names come first (ALFA LTDA, AÇÃO, BETA, BETA S/A, D'AVILA), then 'alfa
    // minúscula' and 'ação', because the sort does not fold.
    EXPECT_EQ(codigos(a), (std::vector<long long>{1, 5, 2, 8, 3, 7, 4}));

    // Sort, then search: the order stays.
    db::Query b;
    b.setSql(envolveConsulta(Clientes));
    escreveOrdem(b, "NOME");
    escreveCondicao(b, "NOME", "Contendo", OpcaoCaixa::Maiusculas, "A");
    EXPECT_EQ(codigos(b), (std::vector<long long>{1, 5, 2, 8, 3, 7, 4}));
    // Both orders of calls end in the very same statement list.
    EXPECT_EQ(a.sql(), b.sql());

    // Sorting again replaces the order and keeps the one condition.
    escreveOrdem(b, "CODIGO");
    // Seven entries: the six of the wrapped search plus one ORDER BY line after the order marker,
    // replaced rather than repeated.
    ASSERT_EQ(b.sql().size(), 7u);
    EXPECT_EQ(std::count(b.sql().begin(), b.sql().end(), std::string(MarcadorOrderBy)), 1);
    EXPECT_EQ(codigos(b), (std::vector<long long>{1, 2, 3, 4, 5, 7, 8}));
}

TEST_F(LookupQueryTest, WrappingWithInitialOrderAndQuotedNames)
{
    // The order field is trimmed; a title sort afterwards replaces it.
    db::Query q;
    const std::string comNome = std::string(Clientes) + " WHERE NOME IS NOT NULL";
    // The inner WHERE stays inside the view, so it does not clash with the outer where marker. The
    // initial order field is trimmed before it is quoted.
    q.setSql(envolveConsulta(comNome, "  NOME "));
    EXPECT_EQ(q.sql().back(), "ORDER BY \"NOME\"");
    EXPECT_EQ(codigos(q).front(), 9); // '50% OFF': digits sort before letters
    escreveOrdem(q, "CODIGO");
    // Six entries because no condition was written: the view's three, both markers and the single
    // order line.
    EXPECT_EQ(q.sql().size(), 6u);
    EXPECT_EQ(q.sql().back(), "ORDER BY \"CODIGO\"");

    // Embedded double quotes are doubled, the SQL rule for quoted identifiers.
    EXPECT_EQ(identificadorEntreAspas("A\"B"), "\"A\"\"B\"");
    // The report wrapper aliases the view as T and ends with the two markers, with no order line.
    EXPECT_EQ(envolveConsultaRelatorio("x"),
              (std::vector<std::string>{"SELECT T.*  FROM (", "x", ") T ", MarcadorWhere,
                                        MarcadorOrderBy}));
}

TEST_F(LookupQueryTest, ActiveFilterEntry)
{
    const struct
    {
        bool ativos, inativos;
        const char* entrada;
    } casos[] = {{true, false, " AND ATIVO = 1 "},
                 {false, true, " AND ATIVO = 0 "},
                 {true, true, ""},
                 {false, false, ""}};
    for (const auto& caso : casos) {
        db::Query q;
        q.setSql(envolveConsultaRelatorio(Clientes));
        // A filter is chosen only when exactly one flag is set. With both or neither, an empty
        // entry is still appended, as the size of six shows.
        acrescentaFiltroAtivo(q, "ATIVO", caso.ativos, caso.inativos);
        ASSERT_EQ(q.sql().size(), 6u);
        EXPECT_EQ(q.sql().back(), caso.entrada);
    }
}

TEST(OrdenaPorColunaTexto, RewritesWhereAndOrder)
{
    const struct
    {
        const char* nome;
        const char* antes;
        const char* coluna;
        const char* depois;
    } casos[] = {
        {"sem where nem order", "select * from t\n", "NOME",
         "select * from t\n order by \"NOME\" ASC /* ORDER ASC */"},
        {"com where", "select * from t where a = 1\n", "NOME",
         "select * from t  where a = 1 order by \"NOME\" ASC /* ORDER ASC */"},
        {"ascendente vira descendente",
         "select * from t where a = 1  order by \"NOME\" ASC /* ORDER ASC */\n", "NOME",
         "select * from t  where a = 1 order by \"NOME\" DESC /* ORDER DESC */"},
        {"descendente vira ascendente", "select * from t order by \"NOME\" DESC /* ORDER DESC */\n",
         "NOME", "select * from t  order by \"NOME\" ASC /* ORDER ASC */"},
        {"outra coluna ascendente", "select * from t order by \"NOME\" ASC /* ORDER ASC */\n",
         "CODIGO", "select * from t  order by \"CODIGO\" ASC /* ORDER ASC */"},
        // An order by exactly the clicked column, nothing after it, is dropped.
        {"ordem igual a coluna", "select * from t order by \"NOME\"\n", "NOME", "select * from t "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(ordenaPorColunaTexto(caso.antes, caso.coluna), caso.depois);
    }
}

TEST_F(LookupQueryTest, OrdenaPorColunaTogglesAndKeepsParameters)
{
    db::Query q;
    q.setSqlText("select CODIGO, NOME from cliente where CODIGO < :LIMITE");
    q.setParamInteger("LIMITE", 4);
    bool falhou = false;
    // The first call sorts ascending by NOME among the rows under the limit 4 (ALFA LTDA, BETA,
    // D'AVILA). The callback runs only on failure.
    EXPECT_TRUE(OrdenaPorColuna(q, "NOME", [&] { falhou = true; }));
    EXPECT_EQ(codigos(q), (std::vector<long long>{1, 2, 3}));
    // Sorting by the same column again flips the marked direction to descending.
    EXPECT_TRUE(OrdenaPorColuna(q, "NOME", [&] { falhou = true; }));
    EXPECT_EQ(codigos(q), (std::vector<long long>{3, 2, 1}));
    EXPECT_FALSE(falhou);
    // Rewriting the text keeps the value already bound to LIMITE.
    EXPECT_EQ(q.param("LIMITE"), db::Variant::fromInt(4));
}

TEST_F(LookupQueryTest, OrdenaPorColunaRestoresARefusedStatement)
{
    db::Query q;
    q.setSqlText("select CODIGO, NOME from cliente where CODIGO < :LIMITE");
    q.setParamInteger("LIMITE", 3);
    const std::string antes = q.sqlText();
    int avisos = 0;
    // SEM_COLUNA is no column of the table, so reopening fails: the call returns false and fires
    // the callback once.
    EXPECT_FALSE(OrdenaPorColuna(q, "SEM_COLUNA", [&] { ++avisos; }));
    EXPECT_EQ(avisos, 1);
    // The original text is put back and reopened, so the query still lists the two rows under the
    // limit 3 (codes 1 and 2).
    EXPECT_EQ(q.sqlText(), antes);
    EXPECT_TRUE(q.active());
    EXPECT_EQ(q.recordCount(), 2);
}

TEST(PadraoPalavra, ModesAndCase)
{
    // Blanks are trimmed and only plain letters are upper-cased. Accented bytes pass unchanged, so
    // 'ação' gives '%AçãO%', and this step does no accent folding.
    EXPECT_EQ(padraoPalavra(" ação ", ModoPesquisa::Conteudo), "%AçãO%");
    EXPECT_EQ(padraoPalavra("be", ModoPesquisa::IniciadoPor), "BE%");
    EXPECT_EQ(padraoPalavra("ltda ", ModoPesquisa::FinalizadoPor), "%LTDA");
    // An empty word still yields both wildcards, which match every non-null value.
    EXPECT_EQ(padraoPalavra("", ModoPesquisa::Conteudo), "%%");
}

} // namespace
