#pragma once
// Single-pick lookup over a caller's statement with a search panel; the income
// statement window picks its companies with it.
// One instance lives from the library's load to LibExit and serves every call.

#include <QDialog>

namespace lirva::lookup {

class TF_PesquisaGlobal5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;
};

// The library's one instance (created at load, destroyed by LibExit).
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

} // namespace lirva::lookup
