#pragma once
// Single-pick lookup over a caller's statement with a search panel; the income
// statement window picks its companies with it. The statement is wrapped
// with the search and sort markers; a ROWID column is hidden and not offered
// for the search, and a search that finds exactly one row confirms it.
// One instance lives from the library's load to LibExit and serves every call.

#include "lookup/PesquisaBase.h"

namespace lirva::lookup {

class TF_PesquisaGlobal5 : public PesquisaMarcadores
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Shows the rows of SQL and returns the ResultField-th column (1-based,
    // a ROWID column counted) of the row the user confirms; Null when the
    // dialog is cancelled or the value is null or there is no row. A
    // statement the server refuses raises before the window shows.
    db::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                     pgStyle Style, const std::string& OrderField = {});

    QToolButton* B_Localiza = nullptr;
};

// The library's one instance (created at load, destroyed by LibExit).
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

} // namespace lirva::lookup
