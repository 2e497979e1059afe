#include "lookup/C_PesquisaGlobal2.h"

namespace lirva::lookup {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    setModal(true);
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

} // namespace lirva::lookup
