#pragma once
// Multi-select lookup: ticks any number of rows of a caller's statement and
// returns their keys, optionally restricted to active or inactive records.
// One instance lives from the library's load to LibExit and serves every call.

#include <QDialog>

namespace lirva::lookup {

class TF_PesquisaGlobal5Report : public QDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;
};

// The library's one instance (created at load, destroyed by LibExit).
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

} // namespace lirva::lookup
