/*
 * Turns a drill key into an open query over the rows behind one printed figure. A fixed table
 * pairs each figure with its printed label and either the statement that lists its rows or, for a
 * total, the figures it adds with their signs. ChaveDetalhe converts keys to and from text, rotulo
 * and titulo name them, abre binds the run's period, codes and choices and opens the query, and
 * total adds the column VALOR of what abre opened. Every lookup goes through figuraDe, so a figure
 * missing from the table neither parses, labels nor opens.
 */
#include "reports/DetalheFigura.h"

#include "platform/db/DatabaseError.h"
#include "reports/FigurasDetalhe.h"
#include "reports/Statements.h"

#include <array>
#include <cmath>

namespace lirva::reports {

namespace {

// One part of a total: the figure it takes, by its name in the table below, and +1 or -1 for how
// it enters.
struct Componente
{
    const char* coluna;
    int sinal;
};

struct Figura
{
    const char* nome;
    const char* rotulo; // as the statement prints it
    // The statement of its rows; empty for a total made of other figures.
    const char* instrucao;
    std::vector<Componente> componentes;
};

// The statement block in printing order, then the expense total and the net
// profit. The totals list the figures they add, with the signs the
// statement gives them.
const std::vector<Figura>& figuras()
{
    // Each component's column must name a figure of this table, since abre reads the part's label
    // through that lookup, and a total may have at most Parcelas parts (the largest,
    // LUCRO_BRUTO_ATUALIZADO, has 11). Both stock lines share Dt_Estoque and the ten financial
    // lines share Dt_OutrosResultados; abre tells them apart by date and by the FIGURA parameter.
    static const std::vector<Figura> lista = {
        {"RECEITAS_VENDAS", "Receitas de Vendas", "Dt_ReceitasVendas", {}},
        {"DEVOLUCAO_VENDAS", "Devoluções", "Dt_DevolucaoVendas", {}},
        {"RECEITA_LIQUIDA",
         "RECEITA LIQUIDA",
         "",
         {{"RECEITAS_VENDAS", 1}, {"DEVOLUCAO_VENDAS", -1}}},
        {"ESTOQUE_INICIAL", "(+) Estoque Inicial", "Dt_Estoque", {}},
        {"COMPRAS", "(+) Compras", "Dt_Compras", {}},
        {"DEVOLUCAO_COMPRAS", "(-) Devoluções Compras", "Dt_DevolucaoCompras", {}},
        {"ESTOQUE_FINAL", "(-) Estoque Final", "Dt_Estoque", {}},
        {"CMV",
         "CMV",
         "",
         {{"ESTOQUE_INICIAL", 1},
          {"COMPRAS", 1},
          {"DEVOLUCAO_COMPRAS", -1},
          {"ESTOQUE_FINAL", -1}}},
        {"LUCRO_BRUTO", "LUCRO BRUTO", "", {{"RECEITA_LIQUIDA", 1}, {"CMV", -1}}},
        {"DESCONTOS_CONCEDIDOS", "Descontos Concedidos a Clientes", "Dt_OutrosResultados", {}},
        {"JUROS_COBRADOS", "Juros Cobrados de Clientes", "Dt_OutrosResultados", {}},
        {"ABATIMENTO_CONCEDIDO", "Abatimentos Concedidos", "Dt_OutrosResultados", {}},
        {"ABATIMENTO_ACORDO", "Abatimentos Acordo Comercial", "Dt_OutrosResultados", {}},
        {"DESCONTOS_OBTIDOS", "Descontos Obtidos de Fornecedores", "Dt_OutrosResultados", {}},
        {"JUROS_PAGOS", "Juros Pagos a Fornecedores", "Dt_OutrosResultados", {}},
        {"BAIXA_CANCELAMENTO", "Baixas de Títulos (Receber)", "Dt_OutrosResultados", {}},
        {"BAIXA_CANCELAMENTO_PAGAR", "Baixas de Títulos (Pagar)", "Dt_OutrosResultados", {}},
        {"RECEITAS_DIVERSAS", "Receitas Diversas", "Dt_OutrosResultados", {}},
        {"AJUSTES_CC", "Ajustes C/C", "Dt_OutrosResultados", {}},
        {"LUCRO_BRUTO_ATUALIZADO",
         "LUCRO BRUTO ATUALIZADO",
         "",
         {{"LUCRO_BRUTO", 1},
          {"DESCONTOS_CONCEDIDOS", -1},
          {"JUROS_COBRADOS", 1},
          {"ABATIMENTO_CONCEDIDO", -1},
          {"ABATIMENTO_ACORDO", -1},
          {"BAIXA_CANCELAMENTO", -1},
          {"BAIXA_CANCELAMENTO_PAGAR", 1},
          {"DESCONTOS_OBTIDOS", 1},
          {"JUROS_PAGOS", -1},
          {"RECEITAS_DIVERSAS", 1},
          {"AJUSTES_CC", 1}}},
        {"TOTAL_DESPESAS", "TOTAL DESPESAS", "Dt_Despesas", {}},
        {"LUCRO_LIQUIDO",
         "LUCRO LIQUIDO",
         "",
         {{"LUCRO_BRUTO_ATUALIZADO", 1}, {"TOTAL_DESPESAS", 1}}},
    };
    return lista;
}

// Linear search by exact name; nullptr for an unknown name, "DESPESA" included, which exists only
// as a key prefix.
const Figura* figuraDe(const QString& nome)
{
    for (const Figura& f : figuras())
        if (nome == QLatin1String(f.nome))
            return &f;
    return nullptr;
}

// The figures of the family and group list, one per block of columns.
bool abrePorGrupo(const QString& nome)
{
    return nome == QLatin1String("ESTOQUE_INICIAL") || nome == QLatin1String("COMPRAS") ||
           nome == QLatin1String("RECEITAS_VENDAS") || nome == QLatin1String("ESTOQUE_FINAL");
}

// Up to 15 significant digits without trailing zeros, so a code of 4101.0 reads "4101"; a null or
// empty code gives an empty string, which codigoDe reads back as null.
QString codigoTexto(const db::Variant& v)
{
    return v.isEmptyOrNull() ? QString() : QString::number(v.toDouble(), 'g', 15);
}

// An empty text is the null code, a finite number is that code, and anything that does not parse
// or is not finite gives nullopt, so le refuses the whole key.
std::optional<db::Variant> codigoDe(const QString& texto)
{
    if (texto.isEmpty())
        return db::Variant::null();
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return db::Variant::fromDouble(valor);
}

// A total must not have more parts than this, as abre binds only these slots.
constexpr int Parcelas = 12; // the slots of Dt_Composicao

} // namespace

QString ChaveDetalhe::texto() const
{
    // A list row always carries both codes, even when empty: an expense line without cost object
    // gives "DESPESA|4101|".
    if (!porGrupo && !porConta)
        return figura;
    return QStringList{figura, codigoTexto(codigo1), codigoTexto(codigo2)}.join(u'|');
}

std::optional<ChaveDetalhe> ChaveDetalhe::le(const QString& texto)
{
    // "CMV" gives one part and passes as a known figure; an empty text also gives one part, which
    // names no figure and fails. Two or four parts are refused.
    const QStringList partes = texto.split(u'|');
    ChaveDetalhe chave;
    chave.figura = partes.value(0);
    if (partes.size() == 1)
        return figuraDe(chave.figura) ? std::optional(chave) : std::nullopt;
    if (partes.size() != 3)
        return std::nullopt;
    // Only DESPESA and the four figures of the family and group list take codes, so "CMV|1|2" is
    // refused, while "COMPRAS||" passes with both codes null.
    if (chave.figura == QLatin1String("DESPESA"))
        chave.porConta = true;
    else if (abrePorGrupo(chave.figura))
        chave.porGrupo = true;
    else
        return std::nullopt;
    const auto c1 = codigoDe(partes[1]);
    const auto c2 = codigoDe(partes[2]);
    if (!c1 || !c2)
        return std::nullopt;
    chave.codigo1 = *c1;
    chave.codigo2 = *c2;
    return chave;
}

QStringList DetalheFigura::nomes()
{
    QStringList lista;
    for (const char* nome : NomesFiguras)
        lista << QString::fromLatin1(nome);
    return lista;
}

QString DetalheFigura::rotulo(const ChaveDetalhe& chave)
{
    // Every expense-list line shares one heading; an unknown figure falls back to its own name.
    if (chave.porConta)
        return QStringLiteral("DEMONSTRATIVO DE DESPESAS");
    const Figura* f = figuraDe(chave.figura);
    return f ? QString::fromUtf8(f->rotulo) : chave.figura;
}

QString DetalheFigura::titulo(const ChaveDetalhe& chave)
{
    if (chave.porConta)
        return chave.codigo2.isEmptyOrNull()
                   ? tr("Detalhe da despesa: conta %1").arg(codigoTexto(chave.codigo1))
                   : tr("Detalhe da despesa: conta %1, objeto de custo %2")
                         .arg(codigoTexto(chave.codigo1), codigoTexto(chave.codigo2));
    if (chave.porGrupo)
        return tr("Detalhe: %1 — família %2, grupo %3")
            .arg(rotulo(chave), codigoTexto(chave.codigo1), codigoTexto(chave.codigo2));
    return tr("Detalhe: %1").arg(rotulo(chave));
}

void DetalheFigura::abre(db::Query& q, const ChaveDetalhe& chave, const ExecucaoDetalhe& execucao)
{
    // Closed first so the new statement and parameters replace what the query held before.
    q.close();
    // An expense line opens through TOTAL_DESPESAS, whose statement FILTRA_CONTA below narrows to
    // the account.
    const QString nome = chave.porConta ? QStringLiteral("TOTAL_DESPESAS") : chave.figura;
    const Figura* f = figuraDe(nome);
    if (!f)
        throw db::DatabaseError("No detail for the figure " + chave.figura.toStdString());
    const std::string instrucao = f->instrucao;

    if (instrucao.empty()) {
        // A total: its parts, each as printed and with its sign.
        q.setSql(statementLines(QStringLiteral("Dt_Composicao")));
        // For RECEITA_LIQUIDA with printed figures 1000 and 50: slot 1 gets "Receitas de Vendas",
        // "(+)", 1000; slot 2 gets "Devoluções", "(-)", -50; slots 3 to 12 are null. The values
        // carry the sign, so they add up to 950, the total.
        for (int i = 0; i < Parcelas; ++i) {
            const std::string n = std::to_string(i + 1);
            if (std::size_t(i) < f->componentes.size()) {
                const Componente& c = f->componentes[std::size_t(i)];
                const Figura* parte = figuraDe(QString::fromLatin1(c.coluna));
                // Without a figure callback each part reads as 0.
                const double valor = execucao.figura ? execucao.figura(c.coluna) : 0.0;
                q.setParamString("linha" + n, QString::fromUtf8(parte->rotulo).toStdString());
                q.setParamString("sinal" + n, c.sinal > 0 ? "(+)" : "(-)");
                q.setParamFloat("valor" + n, c.sinal * valor);
            } else {
                q.setParamNull("linha" + n);
                q.setParamNull("sinal" + n);
                q.setParamNull("valor" + n);
            }
        }
        q.open();
        return;
    }

    q.setSql(statementLines(QString::fromStdString(instrucao)));
    auto temParam = [&q](const char* p) { return q.hasParam(p); };
    // The stock statement takes one date instead of the period: the run's end for the closing
    // stock.
    if (instrucao == "Dt_Estoque") {
        // The opening stock is the balance on the day before the start.
        q.setParamDateTime("DATA_ESTOQUE", nome == QLatin1String("ESTOQUE_INICIAL")
                                               ? execucao.inicio - 1
                                               : execucao.fim);
    } else {
        q.setParamDateTime("DATA_INICIAL", execucao.inicio);
        q.setParamDateTime("DATA_FINAL", execucao.fim);
    }
    // Figures that share a statement, as the ten of Dt_OutrosResultados, differ in nothing else
    // bound here.
    if (temParam("FIGURA"))
        q.setParamString("FIGURA", nome.toStdString());
    // A code that is missing (the untied titles' group, a line without cost
    // object) is bound as -1, which the statements compare it with: every
    // value keeps a number's type, as a server that types its parameters
    // from their values needs.
    auto codigo = [](bool usa, const db::Variant& v) {
        return usa && !v.isEmptyOrNull() ? v.toDouble() : -1.0;
    };
    // A plain figure binds FILTRA_GRUPO 0 with both codes -1; "COMPRAS|3|12" binds 1, 3 and 12.
    if (temParam("FILTRA_GRUPO")) {
        q.setParamInteger("FILTRA_GRUPO", chave.porGrupo ? 1 : 0);
        q.setParamFloat("CODIGO_FAMILIA", codigo(chave.porGrupo, chave.codigo1));
        q.setParamFloat("CODIGO_GRUPO", codigo(chave.porGrupo, chave.codigo2));
    }
    // "DESPESA|4101|" binds FILTRA_CONTA 1, CODIGO_CONTA 4101 and CODIGO_OBJETO_CUSTO -1; the
    // plain TOTAL_DESPESAS binds 0, -1, -1.
    if (temParam("FILTRA_CONTA")) {
        q.setParamInteger("LISTAR_OBJETO_CUSTO", execucao.quebrar ? 1 : 0);
        q.setParamInteger("FILTRA_CONTA", chave.porConta ? 1 : 0);
        q.setParamFloat("CODIGO_CONTA", codigo(chave.porConta, chave.codigo1));
        q.setParamFloat("CODIGO_OBJETO_CUSTO", codigo(chave.porConta, chave.codigo2));
    }
    q.open();
}

double DetalheFigura::total(const db::Query& q)
{
    // A query that is not open, or one without VALOR, totals 0.
    if (!q.active())
        return 0.0;
    int coluna = -1;
    // Should several fields be named VALOR, the last one is summed.
    for (const db::Field& f : q.fields())
        if (f.fieldName() == ColunaValor)
            coluna = f.index();
    if (coluna < 0)
        return 0.0;
    double soma = 0.0;
    for (int r = 0; r < q.recordCount(); ++r) {
        const db::Variant& v = q.valueAt(r, coluna);
        // Null and empty cells are skipped rather than read as numbers.
        if (!v.isEmptyOrNull())
            soma += v.toDouble();
    }
    return soma;
}

} // namespace lirva::reports
