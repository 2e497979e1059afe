#pragma once
// Statement operations shared by the lookup dialogs. A lookup never parses
// its caller's SELECT: it wraps it as an inline view and keeps its own parts
// (the search condition, the sort order) in entries that two comment entries,
// the markers, locate. The markers stay in the statement and mean nothing to
// the server.
//
// The search word always reaches the server as a bound text parameter of the
// condition entry; only fixed texts, operators of a closed list and quoted
// result-column names are written into the statement.

#include "platform/db/Query.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lirva::lookup {

inline constexpr const char* MarcadorWhere = "/* Clausula WHERE */";
inline constexpr const char* MarcadorOrderBy = "/* Clausula ORDER BY */";
// The parameter that carries the search word in the condition entry.
inline constexpr const char* ParametroPesquisa = "PALAVRA_PESQUISA";

// How the search compares letters: "&Maiúsculas", "Mi&núsculas", "&Idêntico".
enum class OpcaoCaixa { Maiusculas, Minusculas, Identico };

// Mode of the word pattern of TF_PesquisaGlobal: "Conteúdo", "Iniciado por",
// "Finalizado por".
enum class ModoPesquisa { Conteudo, IniciadoPor, FinalizadoPor };

// A result-column name as a double-quoted identifier (inner quotes doubled).
std::string identificadorEntreAspas(const std::string& nome);

// Only the ASCII letters change: accented letters stay as typed.
std::string maiusculasAscii(std::string texto);
std::string minusculasAscii(std::string texto);
// Leading and trailing characters of code 32 or below removed.
std::string aparaBrancos(const std::string& texto);

// Wrapped statement of TF_PesquisaGlobal5 and TF_PesquisaGlobal2: the
// caller's statement as an inline view, the two markers and, with a
// non-empty order field, its ascending sort.
std::vector<std::string> envolveConsulta(const std::string& sql,
                                         const std::string& orderField = {});
// Wrapped statement of the multi-select dialog: aliased view T, no order.
std::vector<std::string> envolveConsultaRelatorio(const std::string& sql);

// Position of the last entry that holds the marker's text, if any.
std::optional<std::size_t> localizaMarcador(const std::vector<std::string>& entradas,
                                            const std::string& marcador);

// The comparison for an operator text and a word: the text to follow the
// column expression and the value to bind to ParametroPesquisa.
struct Comparacao
{
    std::string texto;
    db::Variant valor;
};
// "Contendo", "Iniciado", "Finalizado" become LIKE tests; "=", "<", "<=",
// ">", ">=", "<>" compare as written. Any other text is refused
// (std::invalid_argument): the operator is part of the statement's text.
Comparacao Predicado(const std::string& operador, const std::string& valor);

// Rewrites the WHERE region with one condition on the column and binds the
// search word. Except in Identico, letters compare without case and accents:
// the column is folded by the server (TRANSLATE, then UPPER or LOWER) and
// the word here alike, so "joao" finds "São João". The query is left closed;
// the caller re-runs it.
void escreveCondicao(db::Query& query, const std::string& coluna, const std::string& operador,
                     OpcaoCaixa caixa, const std::string& palavra);

// Replaces the ORDER BY region with an ascending order on the column,
// keeping the WHERE region. The query is left closed.
void escreveOrdem(db::Query& query, const std::string& coluna);

// The active-filter entry of the multi-select dialog, appended at the end.
void acrescentaFiltroAtivo(db::Query& query, const std::string& colunaAtivo, bool ativos,
                           bool inativos);

// Title sort of TF_PesquisaGlobal on a statement without markers: the new
// statement text for a click on the column (toggles ASC and DESC).
std::string ordenaPorColunaTexto(const std::string& textoAtual, const std::string& coluna);

// Applies ordenaPorColunaTexto to the query, keeping its parameter values,
// and re-runs it. When the server refuses the new statement, aoFalhar is
// called (it shows "Erro no filtro!"), the previous statement is put back
// and re-run, and false is returned; a failure of that re-run propagates.
bool OrdenaPorColuna(db::Query& query, const std::string& coluna,
                     const std::function<void()>& aoFalhar);

// Value of the :WordSearch parameter of TF_PesquisaGlobal.
std::string padraoPalavra(const std::string& palavra, ModoPesquisa modo);

} // namespace lirva::lookup
