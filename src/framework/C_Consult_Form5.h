#pragma once
// The consult window of the framework (form F_Consult_Form5): the dialog
// window with a search button (B_Localiza), a details, a print and a hidden
// chart button for derived windows to bind, and the re-sorting of a grid's
// query by a clicked column title.
//
// B_LocalizaClick leaves the focused control first, so an edit being typed
// is committed before the derived window's search or save reads it; a
// derived window overrides it, calls this one first and then does its work.

#include "framework/C_Form5.h"

#include <string>

class QToolButton;

namespace lirva::db {
class Query;
}

class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QAction* ToolButton1 = nullptr; // the divider after B_Sair
    QToolButton* B_Localiza = nullptr;
    QToolButton* b_detalhe = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* b_grafico = nullptr;

    // Published handlers.
    virtual void B_LocalizaClick(QObject* Sender);
    // Re-sorts a grid's query by the clicked column's field: the statement's
    // part from its ORDER BY marker on is replaced (the WHERE marker is
    // added first when the statement has none) and the query is opened
    // again. The cursor waits meanwhile; a rejected statement leaves the
    // query closed and its error goes on.
    void CliqueTitulo(lirva::db::Query& DataSet, const std::string& FieldName);

    // The tool-bar action of a button, to show or hide it.
    QAction* acaoDe(QToolButton* botao) const;

private:
    QToolButton* criaBotao(const char* nome, const char* legenda, const char* dica);
};
