/*
 * Builds and edits the lookup's SQL as a list of text entries held by db::Query. A statement is
 * wrapped as a derived table followed by two marker entries, one before the filter and one before
 * the ordering. escreveCondicao replaces what lies between the markers with one WHERE entry and a
 * bound search parameter, and escreveOrdem replaces everything from the ordering marker on.
 * OrdenaPorColuna instead rewrites the whole statement text to toggle an ascending or descending
 * sort and reopens the query, going back to the old text when the open throws.
 */
#include "lookup/LookupQuery.h"

#include "platform/db/AccentFold.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Text.h"

#include <QString>

#include <stdexcept>
#include <utility>

namespace lirva::lookup {

namespace {

// Drops one trailing CRLF or LF, and only one: "a\n\n" becomes "a\n".
std::string tiraQuebraFinal(std::string texto)
{
    if (texto.ends_with("\r\n"))
        texto.resize(texto.size() - 2);
    else if (texto.ends_with('\n'))
        texto.resize(texto.size() - 1);
    return texto;
}

// A statement that somebody else built may lack the markers; add them at the
// end, as a title sort does, rather than writing into the caller's text.
void garanteMarcadores(db::Query& query)
{
    // localizaMarcador returns the last entry containing the marker, so markers appended after the
    // caller's text are the ones found.
    const auto w = localizaMarcador(query.sql(), MarcadorWhere);
    const auto o = localizaMarcador(query.sql(), MarcadorOrderBy);
    if (!w && !o) {
        query.addSql(MarcadorWhere);
        query.addSql(MarcadorOrderBy);
    } else if (!o) {
        query.addSql(MarcadorOrderBy);
    } else if (!w) {
        // With only the ordering marker present, the filter marker goes just before it, so the
        // WHERE entry always comes before the ORDER BY.
        query.insertSql(*o, MarcadorWhere);
    }
}

struct ValorParametro
{
    std::string nome;
    db::Variant valor;
};

// Parameters whose value is empty are left out, so restoring never writes an empty value back.
std::vector<ValorParametro> copiaParametros(const db::Query& query)
{
    std::vector<ValorParametro> copia;
    for (const std::string& nome : query.paramNames()) {
        db::Variant valor = query.param(nome);
        if (!valor.isEmpty())
            copia.push_back({nome, std::move(valor)});
    }
    return copia;
}

void devolveParametros(db::Query& query, const std::vector<ValorParametro>& copia)
{
    // Names that the new text no longer has are skipped.
    for (const ValorParametro& p : copia)
        if (query.hasParam(p.nome))
            query.setParam(p.nome, p.valor);
}

} // namespace

std::string identificadorEntreAspas(const std::string& nome)
{
    return lirva::text::quoteIdentifier(nome);
}

std::string maiusculasAscii(std::string texto)
{
    return lirva::text::upperAscii(texto);
}

std::string minusculasAscii(std::string texto)
{
    return lirva::text::lowerAscii(texto);
}

std::string aparaBrancos(const std::string& texto)
{
    // Every byte with code 32 or less counts as blank, control characters and line breaks
    // included; bytes of multibyte UTF-8 characters are above 127 and stay.
    std::size_t inicio = 0;
    std::size_t fim = texto.size();
    while (inicio < fim && static_cast<unsigned char>(texto[inicio]) <= 32)
        ++inicio;
    while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) <= 32)
        --fim;
    return texto.substr(inicio, fim - inicio);
}

std::vector<std::string> envolveConsulta(const std::string& sql, const std::string& orderField)
{
    // The caller's statement becomes a derived table, so the WHERE and ORDER BY added later refer
    // to its result columns by name; orderField " a " adds ORDER BY with the quoted a.
    std::vector<std::string> entradas{"SELECT * FROM (", sql, ")", MarcadorWhere, MarcadorOrderBy};
    const std::string ordem = aparaBrancos(orderField);
    if (!ordem.empty())
        entradas.push_back("ORDER BY " + identificadorEntreAspas(ordem));
    return entradas;
}

std::vector<std::string> envolveConsultaRelatorio(const std::string& sql)
{
    // The report variant names the derived table T and never adds an ORDER BY entry of its own.
    return {"SELECT T.*  FROM (", sql, ") T ", MarcadorWhere, MarcadorOrderBy};
}

std::optional<std::size_t> localizaMarcador(const std::vector<std::string>& entradas,
                                            const std::string& marcador)
{
    // Scans every entry and keeps the last match; the result is empty when no entry contains the
    // marker.
    std::optional<std::size_t> posicao;
    for (std::size_t i = 0; i < entradas.size(); ++i)
        if (entradas[i].find(marcador) != std::string::npos)
            posicao = i;
    return posicao;
}

Comparacao Predicado(const std::string& operador, const std::string& valor)
{
    const std::string v = aparaBrancos(valor);
    const std::string parametro = std::string(":") + ParametroPesquisa;
    // The word is what the user looks for, never a pattern: its % and _
    // match themselves (escaped, with the escape character itself).
    std::string literal;
    // Example: "50%" becomes "50\%", and Contendo then binds "%50\%%".
    for (const char c : v) {
        if (c == '%' || c == '_' || c == '\\')
            literal += '\\';
        literal += c;
    }
    const std::string like = "LIKE " + parametro + " ESCAPE '\\'";
    if (operador == "Contendo")
        return {like, db::Variant::fromString("%" + literal + "%")};
    if (operador == "Iniciado")
        return {like, db::Variant::fromString(literal + "%")};
    if (operador == "Finalizado")
        return {like, db::Variant::fromString("%" + literal)};
    // An operator must match exactly; anything else, including the word operators spelled
    // differently, throws invalid_argument.
    static const char* const comparacoes[] = {"=", "<", "<=", ">", ">=", "<>"};
    for (const char* op : comparacoes)
        if (operador == op)
            // The server holds the empty text as null: nothing compares equal to it.
            return {operador + " " + parametro,
                    v.empty() ? db::Variant::null() : db::Variant::fromString(v)};
    throw std::invalid_argument("Operador de pesquisa desconhecido: " + operador);
}

void escreveCondicao(db::Query& query, const std::string& coluna, const std::string& operador,
                     OpcaoCaixa caixa, const std::string& palavra)
{
    std::string expressao;
    std::string valor;
    // Accents go before the case changes, so that a server whose UPPER
    // knows only ASCII letters still folds "ã" and "Ã" alike.
    const std::string semAcento = "Translate(" + identificadorEntreAspas(coluna) + ", '" +
                                  db::accentedLetters() + "', '" + db::plainLetters() + "')";
    switch (caixa) {
    case OpcaoCaixa::Maiusculas:
        expressao = "Upper(" + semAcento + ")";
        // The word is folded by Qt, which handles Unicode case, while the column is folded by the
        // server's Upper applied to the translated text.
        valor = QString::fromStdString(db::withoutAccents(palavra)).toUpper().toStdString();
        break;
    case OpcaoCaixa::Minusculas:
        expressao = "Lower(" + semAcento + ")";
        valor = QString::fromStdString(db::withoutAccents(palavra)).toLower().toStdString();
        break;
    // Identico compares the raw column with the raw word, with no accent or case folding on either
    // side.
    case OpcaoCaixa::Identico:
        expressao = identificadorEntreAspas(coluna);
        valor = palavra;
        break;
    }
    const Comparacao comparacao = Predicado(operador, valor);

    garanteMarcadores(query);
    // Both lookups find an entry because garanteMarcadores has just added any missing marker.
    const std::size_t w = *localizaMarcador(query.sql(), MarcadorWhere);
    const std::size_t o = *localizaMarcador(query.sql(), MarcadorOrderBy);
    // Removes the filter marker and any old WHERE entries up to the ordering marker; for example,
    // [W, WHERE x, O] with w = 3 loses two entries, then the marker and the new WHERE go back at 3
    // and 4, leaving O at 5.
    if (o > w)
        for (std::size_t i = w; i < o; ++i)
            query.removeSql(w);
    query.insertSql(w, MarcadorWhere);
    query.insertSql(w + 1, "WHERE " + expressao + " " + comparacao.texto);
    // The value is bound, not spliced into the text; a null value from Predicado makes any of the
    // comparison operators match no row.
    query.setParam(ParametroPesquisa, comparacao.valor);
}

void escreveOrdem(db::Query& query, const std::string& coluna)
{
    garanteMarcadores(query);
    const std::size_t o = *localizaMarcador(query.sql(), MarcadorOrderBy);
    // Everything from the ordering marker to the end is removed, so repeated calls leave a single
    // ORDER BY with nothing after it.
    while (query.sql().size() > o)
        query.removeSql(o);
    query.addSql(MarcadorOrderBy);
    query.addSql("ORDER BY " + identificadorEntreAspas(coluna));
}

void acrescentaFiltroAtivo(db::Query& query, const std::string& colunaAtivo, bool ativos,
                           bool inativos)
{
    // One entry is added on every call, an empty one when both boxes or neither box is ticked; the
    // entry starts with AND, so it only reads as SQL after a condition already in the text.
    if (ativos && !inativos)
        query.addSql(" AND " + colunaAtivo + " = 1 ");
    else if (inativos && !ativos)
        query.addSql(" AND " + colunaAtivo + " = 0 ");
    else
        query.addSql("");
}

std::string ordenaPorColunaTexto(const std::string& textoAtual, const std::string& coluna)
{
    // The keywords are found in a lower-case copy, and the positions are applied to the original,
    // which ASCII lowering keeps aligned; the first where and the first order by are the ones
    // taken.
    const std::string minusculas = minusculasAscii(textoAtual);
    const std::size_t w = minusculas.find("where");
    const std::size_t o = minusculas.find("order by");
    const bool temWhere = w != std::string::npos;
    const bool temOrder = o != std::string::npos;

    std::string cabeca = textoAtual;
    std::string condicao;
    std::string ordem;
    // The keyword and one blank are skipped: "where " is 6 characters, "order by " 9.
    auto trecho = [&](std::size_t inicio, std::size_t fim) {
        return inicio < fim && inicio <= textoAtual.size() ? textoAtual.substr(inicio, fim - inicio)
                                                           : std::string();
    };
    // Example: "select * from t where a=1\n" with no order by gives condicao "a=1" and cabeca
    // "select * from t ".
    if (temWhere && !temOrder) {
        condicao = tiraQuebraFinal(trecho(w + 6, textoAtual.size()));
        cabeca = textoAtual.substr(0, w);
    } else if (temOrder && !temWhere) {
        ordem = tiraQuebraFinal(trecho(o + 9, textoAtual.size()));
        cabeca = textoAtual.substr(0, o);
    } else if (temWhere && temOrder) {
        // Between the two keywords the condition keeps its line break; aparaBrancos below removes
        // it.
        condicao = trecho(w + 6, o);
        ordem = tiraQuebraFinal(trecho(o + 9, textoAtual.size()));
        cabeca = textoAtual.substr(0, w);
    }

    std::string novo = cabeca;
    const std::string condicaoAparada = aparaBrancos(condicao);
    if (!condicaoAparada.empty())
        novo += " where " + condicaoAparada;

    const std::string nome = identificadorEntreAspas(coluna);
    // The sort toggles: text already ordered ascending by this column, with its marker comment,
    // gets DESC; any other text, one already ordered DESC included, gets ASC.
    const bool jaAscendente =
        textoAtual.find(" order by " + nome + " ASC /* ORDER ASC */") != std::string::npos;
    const std::string direcao = jaAscendente ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */";
    // When the old ORDER BY text is exactly the quoted column with no direction, the new text has
    // no ORDER BY at all.
    if (ordem != nome)
        novo += " order by " + nome + direcao;
    return novo;
}

bool OrdenaPorColuna(db::Query& query, const std::string& coluna,
                     const std::function<void()>& aoFalhar)
{
    const std::string anterior = query.sqlText();
    // Parameter values are copied before the text changes and put back by name right after it.
    const std::vector<ValorParametro> parametros = copiaParametros(query);

    query.setSqlText(ordenaPorColunaTexto(anterior, coluna));
    devolveParametros(query, parametros);
    try {
        query.close();
        query.open();
        return true;
    } catch (const std::exception&) {
        if (aoFalhar)
            aoFalhar();
    }
    // The old text goes back without its trailing break; if this reopen throws, the exception
    // leaves the function.
    query.setSqlText(tiraQuebraFinal(anterior));
    devolveParametros(query, parametros);
    query.close();
    query.open();
    return false;
}

std::string padraoPalavra(const std::string& palavra, ModoPesquisa modo)
{
    // The word is upper-cased in ASCII only and then trimmed, so "  ab " gives "AB" and Conteudo
    // returns "%AB%".
    const std::string valor = aparaBrancos(maiusculasAscii(palavra));
    switch (modo) {
    case ModoPesquisa::Conteudo:
        return "%" + valor + "%";
    case ModoPesquisa::IniciadoPor:
        return valor + "%";
    case ModoPesquisa::FinalizadoPor:
        // FinalizadoPor, like any value the switch does not name, ends after it with only the
        // leading wildcard.
        break;
    }
    return "%" + valor;
}

} // namespace lirva::lookup
