// The PostgreSQL translator's reading of a table reached by key as its rows
// of the chosen companies (CompanyLink), on a server that keeps the link:
// only where the block's own conditions lead from the table to a table
// chosen from the session's list, through equalities every kept row meets.

#include "platform/db/odbc/PostgresEmitter.h"

#include <gtest/gtest.h>

#include <string>

using lirva::db::odbc::CompanyLink;
using lirva::db::odbc::PostgresTranslator;

namespace {

const std::string kChosen = "(select numero from lirva.clausula_in c where c.chave = 1)";
const std::string kPayables = "(SELECT * FROM lirva_fin.titulo_pagar WHERE codigo_empresa = ANY "
                              "(lirva.clausula_in__numeros(1))) t";

std::string translated(const std::string& sql, bool linked)
{
    PostgresTranslator translator({}, {"lirva.clausula_in"});
    if (linked)
        translator.setCompanyLinks(
            {{"lirva_fin.titulo_pagar",
              {{"sequencial_nota_entrada", "lirva_mat.nota_entrada", "sequencial_nota_entrada"}}},
             {"lirva_mat.nota_entrada",
              {{"sequencial_nota_entrada", "lirva_mat.vencimentos_nota", "sequencial_nota_entrada"},
               {"sequencial_titulo_pagar", "lirva_fin.titulo_pagar", "sequencial_titulo_pagar"}}}});
    return translator.translateUncached(sql).statements.back();
}

} // namespace

TEST(PostgresCompanyLink, OnlyWhereTheBlocksConditionsLeadToTheChosenCompanies)
{
    struct Case
    {
        const char* what;
        std::string sql;
        bool restricted;
    };
    const std::string from = "select sum(t.valor) from lirva_mat.nota_entrada n, "
                             "lirva_fin.titulo_pagar t where ";
    const Case cases[] = {
        {"joined by the invoice's key, the invoice chosen",
         from + "t.sequencial_nota_entrada = n.sequencial_nota_entrada and n.codigo_empresa in " +
             kChosen,
         true},
        {"the payable outer-joined to the chosen invoice",
         from +
             "t.sequencial_nota_entrada(+) = n.sequencial_nota_entrada and n.codigo_empresa in " +
             kChosen,
         true},
        {"the link outer-joined to both: an invoice may be kept without a chosen payable",
         "select sum(n.valor_total) from lirva_mat.nota_entrada n, lirva_mat.vencimentos_nota vn, "
         "lirva_fin.titulo_pagar t where n.sequencial_nota_entrada = vn.sequencial_nota_entrada(+) "
         "and vn.sequencial_titulo_pagar(+) = t.sequencial_titulo_pagar and t.codigo_empresa in " +
             kChosen,
         false},
        {"the invoice not chosen from a list",
         from + "t.sequencial_nota_entrada = n.sequencial_nota_entrada and n.codigo_empresa = 2",
         false},
        {"the list's companies left out",
         from +
             "t.sequencial_nota_entrada = "
             "n.sequencial_nota_entrada and n.codigo_empresa "
             "not in " +
             kChosen,
         false},
        {"joined by another column",
         from + "t.sequencial_titulo_pagar = n.sequencial_nota_entrada and n.codigo_empresa in " +
             kChosen,
         false},
        {"the join under an OR",
         from +
             "(t.sequencial_nota_entrada = n.sequencial_nota_entrada or t.valor = 0) and "
             "n.codigo_empresa in " +
             kChosen,
         false},
    };
    for (const Case& c : cases) {
        const std::string text = translated(c.sql, true);
        EXPECT_EQ(text.find(c.restricted ? kPayables : "SELECT * FROM") != std::string::npos,
                  c.restricted)
            << c.what << "\n"
            << text;
        // A server that does not keep the link reads the table as written.
        EXPECT_EQ(translated(c.sql, false).find("SELECT * FROM"), std::string::npos) << c.what;
    }

    // Through equalities of other tables: the invoice reached by its due
    // dates' payable, chosen by its company through an advance.
    const std::string advances =
        translated("select sum(vn.valor_pago) from lirva_fin.titulo_pagar t, "
                   "lirva_fin.adiantamento_fornecedor adf, lirva_mat.vencimentos_nota vn, "
                   "lirva_mat.nota_entrada n where t.codigo_empresa in " +
                       kChosen +
                       " and t.sequencial_titulo_pagar = adf.sequencial_titulo_pagar and "
                       "adf.sequencial_titulo_pagar = vn.sequencial_titulo_pagar and "
                       "vn.sequencial_nota_entrada = n.sequencial_nota_entrada",
                   true);
    EXPECT_NE(advances.find("(SELECT * FROM lirva_mat.nota_entrada WHERE codigo_empresa = ANY "
                            "(lirva.clausula_in__numeros(1))) n"),
              std::string::npos)
        << advances;
    // The chosen table itself is read as written.
    EXPECT_EQ(advances.find("SELECT * FROM lirva_fin.titulo_pagar"), std::string::npos) << advances;
}
