#pragma once
// How the lookups present their rows to a person: readable column titles,
// the row count under the grid and the word when a search finds nothing.

#include <QString>

class QLineEdit;
class QWidget;

namespace lirva::lookup {

// A column's name as Portuguese words, with the accents its words lost
// ("DESCRICAO_OBJETO_CUSTO" reads "Descrição objeto custo"), untranslated.
QString nomeEmPalavras(const QString& nome);

// The title of a result column: the caller's own label when it wrote one
// (any lower-case letter or blank in the name), else the name as words,
// with the accents its words lost ("CODIGO_EMPRESA" reads "Código empresa"),
// in the user's language.
QString tituloDaColuna(const QString& nome);

// "1 registro", "12 registros".
QString textoContagem(int linhas);

// "Nenhum registro encontrado", said over the dialog; the focus goes back to
// the search box with its word selected, for the next try.
void avisaNenhumRegistro(QWidget* dialogo, QLineEdit* busca);

} // namespace lirva::lookup
