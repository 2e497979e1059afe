#pragma once
// Single-pick lookup over a caller's statement, wrapped with the search and sort
// markers; its operator list starts with "Contendo".
// One instance lives from the library's load to LibExit and serves every call.

#include <QDialog>

namespace lirva::lookup {

class TF_PesquisaGlobal2 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal2() override;
};

// The library's one instance (created at load, destroyed by LibExit).
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

} // namespace lirva::lookup
