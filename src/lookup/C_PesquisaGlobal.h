#pragma once
// Single-pick lookup whose caller writes the statement into the dialog's query
// and reads every column of the picked row back.
// One instance lives from the library's load to LibExit and serves every call.

#include <QDialog>

namespace lirva::lookup {

class TF_PesquisaGlobal : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;
};

// The library's one instance (created at load, destroyed by LibExit).
extern TF_PesquisaGlobal* F_PesquisaGlobal;

} // namespace lirva::lookup
