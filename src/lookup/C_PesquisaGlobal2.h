#pragma once
// Single-pick lookup over a caller's statement, wrapped with the search and sort
// markers; its operator list starts with "Contendo". Unlike TF_PesquisaGlobal5
// it has no initial order, shows and offers a ROWID column like any other,
// and stays open when a search finds one row.
// One instance lives from the library's load to LibExit and serves every call.

#include "lookup/PesquisaBase.h"

namespace lirva::lookup {

class TF_PesquisaGlobal2 : public PesquisaMarcadores
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    db::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                     pgStyle Style);

    void B_PesquisaClick() { B_LocalizaClick(); }

    QToolButton* B_Pesquisa = nullptr;
};

// The library's one instance (created at load, destroyed by LibExit).
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

} // namespace lirva::lookup
