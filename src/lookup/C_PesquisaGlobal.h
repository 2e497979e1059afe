#pragma once
// Single-pick lookup whose caller writes the statement into the dialog's query
// and reads every column of the picked row back. The statement is used as
// written; it may compare a column with the text parameter :WordSearch,
// which the search box fills ("Conteúdo", "Iniciado por", "Finalizado por").
// One instance lives from the library's load to LibExit and serves every call.

#include "lookup/PesquisaBase.h"

#include <vector>

class QLabel;

namespace lirva::lookup {

class TF_PesquisaGlobal : public PesquisaBase
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // Set by the caller before Open: the column returned (1-based) and
    // whether the search panel shows.
    int ResultField = 1;
    bool WordSearch = false;

    // Runs the statement in Query while the window shows; returns the
    // ResultField-th column of the confirmed row, Null otherwise.
    db::Variant Open();
    // A column (1-based) of the row picked by the last confirmed Open.
    db::Variant GetResults(int index) const;

    void B_PesquisaClick();

    QWidget* Panel1 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "Conteúdo"
    QRadioButton* RadioButton2 = nullptr; // "Iniciado por"
    QRadioButton* RadioButton3 = nullptr; // "Finalizado por"
    QToolButton* B_Pesquisa = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QAction* Pesquisar2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;
    void DBGrid1TitleClick(const QString& coluna) override;

private:
    void FormShow();
    void Pesquisar2Click();
    void defineParametro();
    std::vector<db::Variant> Results;
};

// The library's one instance (created at load, destroyed by LibExit).
extern TF_PesquisaGlobal* F_PesquisaGlobal;

} // namespace lirva::lookup
