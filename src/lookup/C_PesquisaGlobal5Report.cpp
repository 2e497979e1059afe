#include "lookup/C_PesquisaGlobal5Report.h"

namespace lirva::lookup {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    setModal(true);
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

} // namespace lirva::lookup
